#pragma once
// The five boosters. The number is what the stored record holds; the value name is what the
// selection buttons show and what a resident slot's object is named after.
#include <array>
#include <string_view>

namespace Player_Booster_Systems::Booster_Managers {

enum class BoosterType : int {
    LightningStrike = 0,
    HiredGuns = 1,
    LaserStrike = 2,
    NeutronBombs = 3,
    RestoreShields = 4,
};

inline constexpr int BoosterTypeCount = 5;

inline constexpr std::array<std::string_view, BoosterTypeCount> BoosterTypeNames = {
    "LightningStrike", "HiredGuns", "LaserStrike", "NeutronBombs", "RestoreShields",
};

inline constexpr bool IsBoosterType(int value) { return value >= 0 && value < BoosterTypeCount; }

inline constexpr std::string_view ToString(BoosterType type) {
    const int i = static_cast<int>(type);
    return IsBoosterType(i) ? BoosterTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

}  // namespace Player_Booster_Systems::Booster_Managers
