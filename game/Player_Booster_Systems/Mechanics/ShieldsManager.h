#pragma once
#include "engine/core/Runtime.h"

namespace Player_Booster_Systems::Mechanics {

// Filled in by its own feature; the wave loop needs the type now.
class ShieldsManager : public engine::Component {
public:
    void RestoreAllShields(int) {}
};

}  // namespace Player_Booster_Systems::Mechanics
