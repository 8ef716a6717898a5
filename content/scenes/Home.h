#pragma once
#include "engine/core/Runtime.h"

namespace content {

// The home screen: city view, level strip, wallets, rank, the bottom menu with its panels.
void BuildHome(engine::Runtime& rt);
// The loading screen: a simulated progress bar, then the home screen.
void BuildLoading(engine::Runtime& rt);

}  // namespace content
