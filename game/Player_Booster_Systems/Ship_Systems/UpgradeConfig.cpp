#include "game/Player_Booster_Systems/Ship_Systems/UpgradeConfig.h"

#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Math.h"

namespace Player_Booster_Systems::Ship_Systems {

int PriceOf(float cost) {
    // 2^31 as a float; anything at or above it does not fit an int.
    if (!(cost >= 0.0f && cost < 2147483648.0f)) return -1;
    return engine::RoundToInt(cost);
}

float UpgradeConfig::GetActualValue() const {
    // A single-level config is refused by the data check; here it just reads as the top value.
    if (displayMaxLevel <= 1) return maxValue;
    const float t = static_cast<float>(currentLevel - 1) / static_cast<float>(displayMaxLevel - 1);
    return baseValue + (maxValue - baseValue) * engine::Mathf::Clamp01(t);
}

float UpgradeConfig::GetNextLevelCost() const {
    if (currentLevel >= displayMaxLevel) return std::numeric_limits<float>::max();
    return (static_cast<float>(currentLevel - 1) * 0.1f + 1.0f) * baseCost;
}

int UpgradeConfig::GetNextLevelPrice() const { return IsMaxLevel() ? -1 : PriceOf(GetNextLevelCost()); }

bool UpgradeConfig::CanAfford(int balance) const {
    const int price = GetNextLevelPrice();
    return price >= 0 && price <= balance;
}

}  // namespace Player_Booster_Systems::Ship_Systems
