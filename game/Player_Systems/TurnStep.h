#pragma once
// The per-frame turn shared by the gun mounts and the tilting models: a normalised lerp of the
// world rotation toward an angle about z, by rate x frame time clamped to [0, 1].
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Player_Systems {

inline float TurnFactor(float rate, float frameTime) {
    const float f = rate * frameTime;
    return std::isnan(f) ? 0.0f : engine::Mathf::Clamp01(f);  // a NaN rate turns nothing
}

inline void TurnToward(engine::Transform& t, float zDegrees, float factor) {
    t.SetRotation(engine::Lerp(t.rotation(), engine::Euler(0.0f, 0.0f, zDegrees), factor));
}

}  // namespace Player_Systems
