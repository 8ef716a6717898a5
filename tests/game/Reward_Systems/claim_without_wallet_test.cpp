// The three reward claims of the home screen when the wallet they pay into is missing: each is
// refused with one line naming the wallet, nothing is stored, and the reward stays on offer;
// once the wallet is there, the same claim pays once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/DailyReward.h"
#include "game/Reward_Systems/Spinner.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/GemsManager.h"
#include "game/Ui_Systems/ButtonUsageController.h"
#include "support/Harness.h"

using namespace std::chrono;
using engine::LogLevel;
using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;

namespace {

struct Claim {
    const char* name;
    const char* menuButton;
    std::function<void(kdtest::Harness&)> prepare;  // up to the moment the claim can be made
    const char* claimButton;
    const char* refusal;  // the start of the refusal line
    // The claim's own record and whether the reward is still offered.
    std::function<bool(kdtest::Harness&)> recorded;
    std::function<bool(kdtest::Harness&)> offered;
};

bool Click(kdtest::Harness& h, const char* name) {
    engine::GameObject* target = h.rt().Find(name);
    return target && engine::EventSystem::current()->Click(*target);
}

bool Interactable(kdtest::Harness& h, const char* name) {
    engine::GameObject* g = h.rt().Find(name);
    auto* button = g ? g->GetComponent<engine::Button>() : nullptr;
    return button && button->interactable();
}

// Both wallets' stored balances.
int Stored() { return Prefs::GetInt(GameDataKeys::CoinsKey, 0) + Prefs::GetInt(GameDataKeys::GemsKey, 0); }

std::vector<Claim> Claims() {
    using Reward_Systems::DailyChallengeRewardsManager;
    using Reward_Systems::DailyReward;
    using Reward_Systems::Spinner;
    return {
        {"wheel", "WheelButton",
         [](kdtest::Harness& h) {
             ASSERT_TRUE(Click(h, "SpinButton"));
             h.Seconds(9.0);  // at most 6 s of spin, the snap, the detection and the prize's second
             ASSERT_TRUE(h.Find<Spinner>(true)->hasPendingPrize());
         },
         "ClaimButton", "The reward wheel's prize cannot be paid: the scene has no CoinsManager",
         [](kdtest::Harness& h) { return Prefs::HasKey(h.Find<Spinner>(true)->usageController->lastUsageLevelKey); },
         [](kdtest::Harness& h) {
             auto* spinner = h.Find<Spinner>(true);
             return spinner->hasPendingPrize() && spinner->resultHolderPanel->activeInHierarchy();
         }},
        {"daily reward", "DailyRewardsButton", [](kdtest::Harness&) {}, "Day1",
         "The daily reward cannot be paid: the scene has no CoinsManager",
         [](kdtest::Harness&) { return Prefs::HasKey(DailyReward::CURRENT_DAY_KEY); },
         [](kdtest::Harness& h) { return Interactable(h, "Day1") && h.Find<DailyReward>(true)->currentDay == 0; }},
        {"challenge reward", "ChallengeRewardsButton", [](kdtest::Harness&) {}, "Reward1",
         "The challenge reward cannot be paid: the scene has no",
         [](kdtest::Harness&) { return Prefs::HasKey(DailyChallengeRewardsManager::TAPPED_BUTTONS_KEY); },
         [](kdtest::Harness& h) {
             auto* manager = h.Find<DailyChallengeRewardsManager>(true);
             return Interactable(h, "Reward1") && manager->scrollLines[0]->buttonsClicked == 0;
         }},
    };
}

struct ClaimWithoutWallet : ::testing::Test {
    void SetUp() override { engine::Clock::SetFake(sys_days(year{2026} / December / 30) + hours{18}); }
    void TearDown() override { engine::Clock::UseSystem(); }
};

TEST_F(ClaimWithoutWallet, IsRefusedOnceAndPaysOnceTheWalletIsThere) {
    for (const Claim& c : Claims()) {
        SCOPED_TRACE(c.name);
        kdtest::Harness h;
        Prefs::SetInt(GameDataKeys::LevelKey, 5);  // the wheel's gate is open
        h.Load("Home");
        h.Seconds(1.0);
        // The wallets go before the panel opens; the registry's slots then read as empty.
        h.rt().Destroy(&References::CoinsManager->gameObject());
        h.rt().Destroy(&References::GemsManager->gameObject());
        h.Frames(1);
        ASSERT_FALSE(References::CoinsManager);
        ASSERT_TRUE(Click(h, c.menuButton));
        h.Seconds(1.0);
        c.prepare(h);
        const int errorsBefore = h.log().Count(LogLevel::Error);

        for (int tap = 0; tap < 2; ++tap) {
            ASSERT_TRUE(Click(h, c.claimButton)) << "tap " << tap;
            h.Seconds(1.5);  // past the daily panel's delayed close and any press animation
        }
        EXPECT_EQ(h.log().Count(LogLevel::Error, c.refusal), 1) << "one line for two refused taps";
        EXPECT_EQ(h.log().Count(LogLevel::Error), errorsBefore + 1) << "and no other error";
        EXPECT_FALSE(c.recorded(h)) << "a claim that could not pay is not recorded";
        EXPECT_TRUE(c.offered(h)) << "the reward is still on offer";
        EXPECT_EQ(Stored(), 0) << "and nothing paid";

        // The wallets arrive.
        auto* coins = h.rt().CreateGameObject("CoinsManager")->AddComponent<Treasury_Systems::CoinsManager>();
        auto* gems = h.rt().CreateGameObject("GemsManager")->AddComponent<Treasury_Systems::GemsManager>();
        References::CoinsManager = coins;
        References::GemsManager = gems;
        h.Seconds(0.6);  // they load their balance
        ASSERT_TRUE(Click(h, c.claimButton));
        h.Seconds(1.5);
        EXPECT_TRUE(c.recorded(h)) << "the claim that paid is recorded";
        const int paid = coins->coins + gems->gems;
        EXPECT_GT(paid, 0) << "the claim paid";
        EXPECT_EQ(Stored(), paid) << "and is saved";
        Click(h, c.claimButton);  // a second tap on whatever is left there
        h.Seconds(1.5);
        EXPECT_EQ(coins->coins + gems->gems, paid) << "it paid once";
    }
}

}  // namespace
