// How hard the days get: whole days played headless from a new game, first with no input at all
// (only the first booster offered at each booster popup, which pauses the battle until a pick),
// then as a player who steers under the enemies and buys the cheapest upgrades with every win's
// coins. The idle ship must fall within the first days, the playing one must hold much longer,
// and no day may be a cliff: the shields wear down over days, they do not vanish in one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeConfig.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Player_Systems/PlayerController.h"
#include "game/Player_Systems/TouchController.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

namespace {

using References = Management_Systems::References;
namespace BM = Player_Booster_Systems::Booster_Managers;
namespace SS = Player_Booster_Systems::Ship_Systems;

enum class Outcome { Won, Lost, Stalled };

// The latest day an idle ship may first lose, and the earliest.
constexpr int kIdleLossBy = 4;
constexpr int kIdleWinsAtLeast = 2;
// The playing run must win every day up to this one.
constexpr int kPlayerHoldsTo = 15;
// A cliff: a day costs a bare ship's shields (a lost day costs 100) this many points more than
// the day before, on average over the seeds; or the playing run cannot win a day in this many
// retries (a wall).
constexpr float kMaxHarderBy = 45.0f;
constexpr int kRetries = 2;
// The idle and bare runs are played with these seeds: one seed's booster offers and enemy picks
// swing a day's outcome, the median or mean over a few does not.
constexpr std::uint32_t kSeeds[] = {777, 1, 2};
// The steering finger's top speed, world units per second: a quick thumb, not a teleport.
constexpr float kSteerSpeed = 12.0f;

struct Policy {
    bool steers = false;
    bool buys = false;
    const char* name = "";
};

struct DayEnd {
    Outcome outcome;
    int shown;      // the day the battle says it is
    float shields;  // percent left at the end
    int coins;      // earned during the day, the win's pay included
};

// Slides the ship towards the enemy nearest the city (the lowest one in reach of the guns).
void Steer(float dt) {
    auto* ship = References::PlayerController.Get();
    if (!ship) return;
    auto* touch = ship->gameObject().GetComponent<Player_Systems::TouchController>();
    if (!touch) return;
    const engine::Vector3 at = ship->transform().position();
    const auto hits = engine::Physics2D::OverlapCircleAll({at.x, at.y}, ship->targetingRadius, ship->enemyLayer);
    const engine::Collider2D* lowest = nullptr;
    for (const engine::Collider2D* c : hits) {
        if (!c->gameObject().activeInHierarchy()) continue;
        if (!lowest || c->bounds().center().y < lowest->bounds().center().y) lowest = c;
    }
    if (!lowest) return;
    const float goal = std::clamp(lowest->bounds().center().x, touch->minX, touch->maxX);
    const float step = std::clamp(goal - at.x, -kSteerSpeed * dt, kSteerSpeed * dt);
    ship->transform().SetPosition({at.x + step, at.y, at.z});
}

void TakeFirstBooster() {
    BM::BoosterManager* boosters = References::BoosterManager.Get();
    if (!boosters || !boosters->isShowingPanel) return;
    for (auto& ref : boosters->selectionButtons) {
        BM::BoosterSelectionButton* b = ref.Get();
        if (b && b->gameObject().activeInHierarchy()) {
            b->OnClick();
            return;
        }
    }
}

// Plays the loaded day to its end; the booster popups get their first offer.
DayEnd PlayDay(kdtest::Harness& h, const Policy& policy) {
    constexpr int kMaxFrames = 60 * 400;
    int shown = 0, coinsAtStart = 0;
    auto coins = [] { return References::CoinsManager ? References::CoinsManager->GetCoins() : 0; };
    for (int f = 0; f < kMaxFrames; ++f) {
        h.Frames(1);
        if (f == 60) {
            shown = References::WaveSpawner->GetDisplayLevel();
            coinsAtStart = coins();
        }
        if (const char* dir = std::getenv("KD_DIFFICULTY_SHOTS"); dir && f == 60 * 30) {
            h.renderer().BuildFrame();
            h.renderer().SavePng(std::string(dir) + "/" + policy.name + "-day" + std::to_string(shown) + ".png");
        }
        auto* ui = References::UiManager.Get();
        if (!ui) return {Outcome::Stalled, shown, 0, coins() - coinsAtStart};
        const float shields = References::ShieldsManager->totalHealthPercentage;
        if (ui->gameOverPopup->activeSelf()) return {Outcome::Lost, shown, 0, coins() - coinsAtStart};
        if (ui->levelClearedPopup->activeSelf() || ui->levelUpPopup->activeSelf()) {
            return {Outcome::Won, shown, shields, coins() - coinsAtStart};
        }
        TakeFirstBooster();
        if (policy.steers) Steer(static_cast<float>(h.step()));
    }
    return {Outcome::Stalled, shown, 0, coins() - coinsAtStart};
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

struct RunResult {
    int firstLoss = 0;  // the 1-based day first lost, or lastDay + 1
    int reached = 0;    // the last day won (retries included)
    int walledOn = 0;   // a day not won within the retries, or 0
};

// Plays from a new game. The idle run stops at its first loss; the playing run takes the
// restore-shields reload the game offers after a loss, up to kRetries times a day.
RunResult Play(const Policy& policy, std::uint32_t seed, int lastDay) {
    kdtest::Harness h(seed);
    h.Load("Main Gameplay");
    RunResult run;
    run.firstLoss = lastDay + 1;
    float before = 100.0f;
    for (int day = 1; day <= lastDay; ++day) {
        bool won = false;
        for (int attempt = 0; attempt <= kRetries && !won; ++attempt) {
            const DayEnd end = PlayDay(h, policy);
            EXPECT_NE(end.outcome, Outcome::Stalled) << policy.name << ": day " << day << " neither won nor lost";
            EXPECT_EQ(end.shown, day) << "the days follow one another";
            won = end.outcome == Outcome::Won;
            std::printf("%s seed %u day %d%s: %s, shields %3.0f%% (%+.0f), %d coins earned\n", policy.name, seed, day,
                        attempt ? (" retry " + std::to_string(attempt)).c_str() : "", won ? "won " : "lost",
                        end.shields, end.shields - before, end.coins);
            if (!won && run.firstLoss > lastDay) run.firstLoss = day;
            if (!won && !policy.buys) break;
            if (won) {
                before = end.shields;
                if (policy.buys) BuyCheapest();
                References::WaveSpawner->ReloadSameScene();
            } else {
                References::WaveSpawner->ReloadSameSceneWithFullShieldsRestored();
                h.Frames(1);
                before = References::ShieldsManager->totalHealthPercentage;
            }
        }
        if (!won) {
            if (policy.buys) run.walledOn = day;
            return run;
        }
        run.reached = day;
    }
    return run;
}

// What one day costs a bare ship (no upgrades, no boosters from earlier days, full shields):
// the shields it takes, 100 when the day is lost.
float BareDayCost(std::uint32_t seed, int day) {
    kdtest::Harness h(seed);
    engine::Prefs::SetInt(Management_Systems::GameDataKeys::LevelKey, day - 1);
    h.Load("Main Gameplay");
    const DayEnd end = PlayDay(h, {false, false, "bare"});
    EXPECT_EQ(end.shown, day);
    return end.outcome == Outcome::Won ? 100.0f - end.shields : 100.0f;
}

// The day that costs a bare ship most over what the day before cost it, averaged over the seeds.
struct Jump {
    int day = 0;
    float points = 0;
};
Jump WorstJump(int lastDay) {
    Jump worst;
    float previous = 0.0f;
    for (int day = 1; day <= lastDay; ++day) {
        float sum = 0.0f;
        for (std::uint32_t seed : kSeeds) sum += BareDayCost(seed, day);
        const float mean = sum / static_cast<float>(std::size(kSeeds));
        std::printf("bare ship day %d: costs %.0f points of shields on average\n", day, mean);
        if (mean - previous > worst.points) worst = {day, mean - previous};
        if (mean >= 100.0f) return worst;  // lost every time: the days after cannot be steeper
        previous = mean;
    }
    return worst;
}

int Median(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TEST(Difficulty, UpgradesDecideHowFarTheCityHolds) {
    // KD_DIFFICULTY_LAST_DAY plays the player further than the check needs.
    const char* last = std::getenv("KD_DIFFICULTY_LAST_DAY");
    const int lastDay = last ? std::max(kPlayerHoldsTo, std::atoi(last)) : kPlayerHoldsTo;
    std::vector<int> idleLoss;
    for (std::uint32_t seed : kSeeds) idleLoss.push_back(Play({false, false, "idle"}, seed, kIdleLossBy + 4).firstLoss);
    // The player's margin is wide (its shields never near 0 on the way), so one seed tells.
    const RunResult player = Play({true, true, "player"}, kSeeds[0], lastDay);
    EXPECT_EQ(player.walledOn, 0) << "day " << player.walledOn << " is a wall: not won in " << kRetries
                                  << " retries with full play";
    const int idleLost = Median(idleLoss);
    const int reached = player.reached;
    const Jump jump = WorstJump(kPlayerHoldsTo);
    std::printf(
        "an idle ship first loses on day %d (median of %zu runs); a steering, upgrading player reaches "
        "day %d; the steepest step for a bare ship: day %d (+%.0f)\n",
        idleLost, std::size(kSeeds), reached, jump.day, jump.points);

    EXPECT_GT(idleLost, kIdleWinsAtLeast) << "the first days can be won without playing";
    EXPECT_LE(idleLost, kIdleLossBy) << "an idle ship must lose within the first days";
    EXPECT_GE(reached, kPlayerHoldsTo) << "steering and upgrades must carry the city far further";
    EXPECT_LE(jump.points, kMaxHarderBy) << "day " << jump.day << " is a cliff: it costs a bare ship " << jump.points
                                         << " points of shields more than the day before";
}

}  // namespace
