// The gem economy as the home scene pays it: the challenge lines are the only source of gems,
// so a player who claims one line a day must reach the ship model's power levels on time.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "support/Harness.h"

namespace {

using Reward_Systems::ChallengeRewardType;
using Shp_Model_Upgrades::ShipModelUpgradesManager;

// For each power level from 2 up, the first day (1-based) on which a player who claims every
// challenge line on its day has gathered the gems for it; 0 when never.
std::vector<int> DayEachPowerLevelIsBought(const Reward_Systems::DailyChallengeRewardsManager& challenges,
                                           ShipModelUpgradesManager& ship) {
    std::vector<int> days;
    int gems = 0, day = 0;
    ship.currentPowerLevel = 1;
    for (const auto& line : challenges.scrollLines) {
        ++day;
        for (const auto& reward : line->rewardButtons) {
            if (reward->rewardType == ChallengeRewardType::Gems) gems += reward->rewardAmount;
        }
        while (ship.currentPowerLevel < ship.maxUpgradeLevel && gems >= ship.CalculateUpgradeCost()) {
            gems -= ship.CalculateUpgradeCost();
            ++ship.currentPowerLevel;
            days.push_back(day);
        }
    }
    days.resize(static_cast<std::size_t>(ship.maxUpgradeLevel - 1), 0);
    return days;
}

TEST(Economy, ADailyPlayerBuysPowerTwoInAWeekAndPowerFiveInAMonth) {
    kdtest::Harness h;
    h.Load("Home");
    h.Frames(2);
    auto* challenges = h.Find<Reward_Systems::DailyChallengeRewardsManager>();
    ASSERT_NE(challenges, nullptr);
    auto* ship = h.rt().CreateGameObject("Prices")->AddComponent<ShipModelUpgradesManager>();
    const std::vector<int> days = DayEachPowerLevelIsBought(*challenges, *ship);
    for (std::size_t i = 0; i < days.size(); ++i) std::printf("power %zu: day %d\n", i + 2, days[i]);

    EXPECT_GE(days[0], 1);
    EXPECT_LE(days[0], 7) << "power 2 within a week";
    EXPECT_GE(days[3], 1);
    EXPECT_LE(days[3], 31) << "power 5 within a month";
    EXPECT_GE(days.back(), 1) << "every power level can be reached";
}

}  // namespace
