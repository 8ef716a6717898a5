// How hard the days get: whole days played headless from a new game, first with no input at all
// (only the first booster offered at each booster popup, which pauses the battle until a pick),
// then buying the cheapest upgrades with every win's coins. Upgrades must matter: the idle ship
// falls within the first ten days, the buying one holds clearly longer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeConfig.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

namespace {

using Management_Systems::References;
namespace BM = Player_Booster_Systems::Booster_Managers;
namespace SS = Player_Booster_Systems::Ship_Systems;

enum class Outcome { Won, Lost, Stalled };

struct Day {
    Outcome outcome;
    int shown;  // the day the battle says it is
};

// Plays the loaded day to its end; the booster popups get their first offer.
Day PlayDay(kdtest::Harness& h) {
    constexpr int kMaxFrames = 60 * 400;
    int shown = 0;
    for (int f = 0; f < kMaxFrames; ++f) {
        h.Frames(1);
        if (f == 60) shown = References::WaveSpawner->GetDisplayLevel();
        if (const char* dir = std::getenv("KD_DIFFICULTY_SHOTS"); dir && f == 60 * 30) {
            h.renderer().BuildFrame();
            h.renderer().SavePng(std::string(dir) + "/day" + std::to_string(shown) + ".png");
        }
        auto* ui = References::UiManager.Get();
        if (!ui) return {Outcome::Stalled, shown};
        if (ui->gameOverPopup->activeSelf()) return {Outcome::Lost, shown};
        if (ui->levelClearedPopup->activeSelf() || ui->levelUpPopup->activeSelf()) return {Outcome::Won, shown};
        BM::BoosterManager* boosters = References::BoosterManager.Get();
        if (boosters && boosters->isShowingPanel) {
            for (auto& ref : boosters->selectionButtons) {
                BM::BoosterSelectionButton* b = ref.Get();
                if (b && b->gameObject().activeInHierarchy()) {
                    b->OnClick();
                    break;
                }
            }
        }
    }
    return {Outcome::Stalled, shown};
}

// Spends the balance on the cheapest upgrade, one level at a time.
void BuyCheapest() {
    SS::ShipUpgradeManager* shop = References::ShipUpgradesManager.Get();
    auto* coins = References::CoinsManager.Get();
    ASSERT_TRUE(shop && coins);
    for (;;) {
        const SS::UpgradeConfig* best = nullptr;
        for (const SS::UpgradeConfig& c : shop->upgradeConfigs) {
            if (c.IsMaxLevel()) continue;
            if (!best || c.GetNextLevelPrice() < best->GetNextLevelPrice()) best = &c;
        }
        if (!best || !best->CanAfford(coins->GetCoins())) return;
        shop->OnUpgradeButtonClicked(best->type);
    }
}

// The 1-based day of the first loss, or `lastDay + 1` when every day up to it was won.
int FirstLoss(bool buying, int lastDay) {
    kdtest::Harness h(777);
    h.Load("Main Gameplay");
    for (int day = 1; day <= lastDay; ++day) {
        const Day played = PlayDay(h);
        EXPECT_NE(played.outcome, Outcome::Stalled) << "day " << day << " neither won nor lost in 400 s";
        EXPECT_EQ(played.shown, day) << "the days follow one another";
        if (std::getenv("KD_DIFFICULTY_LOG")) {
            std::printf("%s day %d: %s, shields at %.0f%%\n", buying ? "buying" : "idle", day,
                        played.outcome == Outcome::Won ? "won" : "lost",
                        References::ShieldsManager->totalHealthPercentage);
        }
        if (played.outcome != Outcome::Won) return day;
        if (buying) BuyCheapest();
        // NEXT DAY.
        References::WaveSpawner->ReloadSameScene();
    }
    return lastDay + 1;
}

TEST(Difficulty, UpgradesDecideHowFarTheCityHolds) {
    // The buying run stops at day 15, five days past the latest idle loss allowed, to keep
    // the check cheap; KD_DIFFICULTY_LAST_DAY plays it further to see where it falls.
    const char* last = std::getenv("KD_DIFFICULTY_LAST_DAY");
    const int lastDay = last ? std::max(15, std::atoi(last)) : 15;
    const int idle = FirstLoss(false, 12);
    const int buying = FirstLoss(true, lastDay);
    std::printf("first loss with no input: day %d; buying the cheapest upgrades: day %d\n", idle, buying);
    EXPECT_GE(idle, 4) << "the first days can be won without playing";
    EXPECT_LE(idle, 10) << "an idle ship must lose within the first ten days";
    EXPECT_GT(buying, 15) << "upgrades must carry the city clearly further";
}

}  // namespace
