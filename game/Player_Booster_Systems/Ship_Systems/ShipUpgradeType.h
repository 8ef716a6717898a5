#pragma once
// The six ship upgrades. The value names are part of the stored keys ("ShipUpgrade_AimSpeed").
#include <array>
#include <string_view>

namespace Player_Booster_Systems::Ship_Systems {

enum class ShipUpgradeType : int {
    AimSpeed = 0,
    PdcCount = 1,
    DamageRate = 2,
    FireRate = 3,
    CriticalChance = 4,
    HealFactor = 5,
};

inline constexpr int ShipUpgradeTypeCount = 6;

inline constexpr std::array<std::string_view, ShipUpgradeTypeCount> ShipUpgradeTypeNames = {
    "AimSpeed", "PdcCount", "DamageRate", "FireRate", "CriticalChance", "HealFactor",
};

inline constexpr std::string_view ToString(ShipUpgradeType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < ShipUpgradeTypeCount ? ShipUpgradeTypeNames[static_cast<std::size_t>(i)] : "Unknown";
}

}  // namespace Player_Booster_Systems::Ship_Systems
