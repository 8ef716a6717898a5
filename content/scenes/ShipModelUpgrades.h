#pragma once
#include "engine/core/Runtime.h"

namespace content {

// "Ship Model Upgrades": the 3D ship model under a perspective camera with its entry glide and
// view ring, the gem bar, the power texts and bars, the buy button, the no-gems warning and
// the way home.
void BuildShipModelUpgrades(engine::Runtime& rt);

}  // namespace content
