#pragma once
// One upgrade's numbers and the level the player owns.
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeType.h"

namespace Player_Booster_Systems::Ship_Systems {

// The coins a cost takes: rounded to the nearest integer, halves to even (137.5 -> 138,
// 162.5 -> 162). -1 when the cost is no payable amount (negative, not a number, past int).
// The affordability check, the charge and the price text all go through this one rule.
int PriceOf(float cost);

struct UpgradeConfig {
    ShipUpgradeType type = ShipUpgradeType::AimSpeed;
    float baseCost = 0;   // the step from level 1 to 2
    float baseValue = 0;  // the value at level 1
    float maxValue = 0;   // the value at displayMaxLevel
    int displayMaxLevel = 100;
    int currentLevel = 1;

    // baseValue + (maxValue - baseValue) * clamp01((L - 1) / (M - 1)).
    float GetActualValue() const;
    // ((L - 1) * 0.1 + 1) * baseCost below the maximum; the largest float at it.
    float GetNextLevelCost() const;
    // PriceOf the next cost; -1 at the maximum.
    int GetNextLevelPrice() const;
    // Below the maximum and the balance covers the price.
    bool CanAfford(int balance) const;
    bool IsMaxLevel() const { return currentLevel >= displayMaxLevel; }
    int GetDisplayLevel() const { return currentLevel; }
};

}  // namespace Player_Booster_Systems::Ship_Systems
