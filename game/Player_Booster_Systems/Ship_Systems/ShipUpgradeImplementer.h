#pragma once
#include "engine/core/Runtime.h"

namespace Player_Booster_Systems::Ship_Systems {

// The ship's current values, read by the guns, the enemies, the shields and the boosters.
// Filled in by the upgrades feature; the defaults here are the level-1 values.
class ShipUpgradeImplementer : public engine::Component {
public:
    float currentAimSpeed = 5.0f;
    int currentDamageRate = 1;
    float currentFireRate = 1.0f;
    float currentHealFactor = 1.0f;
};

}  // namespace Player_Booster_Systems::Ship_Systems
