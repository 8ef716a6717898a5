#pragma once
// Settings shared by every physics world (engine-internal; Physics2D is the public face).
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::physics_detail {

struct Settings {
    Vector2 gravity{0.0f, -9.81f};
    std::array<std::uint32_t, 32> matrix;  // bit b of matrix[a]: layers a and b collide
    std::uint32_t revision = 1;            // bumped on every matrix change
    bool queriesHitTriggers = true;
    Settings() { matrix.fill(0xffffffffu); }
};

Settings& GetSettings();

inline bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace engine::physics_detail
