#pragma once
// The z angle that points an object's local up along a direction, in degrees.
#include <cmath>

#include "engine/core/Math.h"

namespace Player_Booster_Systems::Mechanics {

inline float NoseAngle(engine::Vector2 direction) {
    // Too short to have a direction: counts as zero, which atan2 reads as 0.
    if (engine::Magnitude(direction) < 1e-5f) direction = {0, 0};
    const engine::Vector2 n = engine::Normalized(direction);
    return std::atan2(n.y, n.x) * engine::Mathf::Rad2Deg - 90.0f;
}

}  // namespace Player_Booster_Systems::Mechanics
