#pragma once
// What every scene starts from.
#include "engine/core/Runtime.h"

namespace content {

// The main camera (orthographic, 18 units high) and the starry background behind everything.
void BuildCameraAndSky(engine::Runtime& rt);

}  // namespace content
