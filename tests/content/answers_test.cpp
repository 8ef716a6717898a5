// Every tap the player makes gets an answer: a grey upgrade card, a dimmed daily reward and
// the locked wheel say why, a popup keeps the controls under it quiet, a reset asks first and
// a save says it saved. The taps go through the event system, as a finger's would.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeButton.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/DailyReward.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

namespace {

using namespace std::chrono;
using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;
using Player_Booster_Systems::Ship_Systems::ShipUpgradeType;
using Player_Booster_Systems::Ship_Systems::UpgradeConfig;

// A press of a button with press feedback acts 0.225 s later; this covers it.
constexpr double kPress = 0.3;

// Shared ground for the tap tests. The clock stands at 18:00 on 30 December 2026, and the times
// the tests store are chosen against that moment. Each test gets a fixture of its own; its harness
// is built before SetUp sets the clock, while the tests load their scenes after it.
struct Taps : ::testing::Test {
    void SetUp() override { engine::Clock::SetFake(sys_days(year{2026} / December / 30) + hours{18}); }
    // The fake clock is global state, so it must be undone here or it would leak into later tests
    // of the same run.
    void TearDown() override { engine::Clock::UseSystem(); }

    engine::GameObject* Named(const std::string& name) { return h.Named(name); }
    // A finger on the object's centre; false when something else lies over it there.
    bool Tap(const std::string& name) {
        engine::GameObject* g = Named(name);
        return g && Tap(*g);
    }
    // Goes through the current event system, so a scene has to be loaded first. True means the
    // object itself got the click.
    bool Tap(engine::GameObject& g) { return engine::EventSystem::current()->Click(g); }
    // An object that is active itself but lies under an inactive parent counts as not shown, and
    // so does a name that finds nothing.
    bool Shown(const std::string& name) {
        engine::GameObject* g = Named(name);
        return g && g->activeInHierarchy();
    }
    // The popup and its "Window" child must exist. A missing label gives "(none)", which matches
    // no expected text and so fails the comparison with a clear value.
    std::string TextOf(const std::string& popup, const std::string& label) {
        engine::Transform* t = Named(popup)->transform().Find("Window")->Find(label);
        return t ? t->gameObject().GetComponent<engine::Text>()->text() : "(none)";
    }
    // The count runs from the start of the recording and never goes back, so tests compare it with
    // a running total or with a count taken earlier.
    int Warnings() {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Of(h.rt())->recorded()) n += r.source == "WarningPanel";
        return n;
    }
    // Preferences must be written before this call, since it loads the scene. It returns void
    // because ASSERT_TRUE leaves the function with a plain return.
    void OpenFromMenu(const char* menuButton) {
        h.Load("Home");
        h.Seconds(1.0);
        ASSERT_TRUE(Tap(menuButton));
        h.Seconds(1.0);  // pressed and flown in
    }
    kdtest::Harness h;
};

TEST_F(Taps, AnUpgradeTheBalanceDoesNotCoverOpensNotEnoughCoinsOverThePausedPanel) {
    Prefs::SetInt(Tutorial_Systems::ButtonTutorial::TouchTutorialKey, 1);
    Prefs::SetInt("ShipUpgrade_AimSpeed", 100);  // at its last level
    h.Load("Main Gameplay");
    h.Seconds(1);
    auto* upgrades = References::ShipUpgradesManager.Get();
    ASSERT_NE(upgrades, nullptr);
    // Cards at their last level are passed over, which leaves out the AimSpeed card set up above.
    // On equal prices the first one stays. The pointer goes into the manager's own list, so a
    // price asked after the purchase is the current one.
    const UpgradeConfig* cheapest = nullptr;
    for (const UpgradeConfig& c : upgrades->upgradeConfigs)
        if (!c.IsMaxLevel() && (!cheapest || c.GetNextLevelPrice() < cheapest->GetNextLevelPrice())) cheapest = &c;
    ASSERT_NE(cheapest, nullptr);
    const ShipUpgradeType bought = cheapest->type;
    // After the purchase 52 coins are left, less than any card costs.
    const int left = 52;
    // Adds only the difference, so the balance ends at price plus 52 whatever it was before. With
    // a price of 100 and 30 coins it adds 122, which makes 152, and the purchase leaves 52.
    References::CoinsManager->AddCoins(cheapest->GetNextLevelPrice() + left - References::CoinsManager->GetCoins());
    h.Seconds(1.1);
    References::UiManager->OpenUpgradesPanel();
    h.Seconds(1);
    ASSERT_TRUE(Tap(upgrades->GetUpgradeButton(bought)->gameObject()));
    // Checked with no wait in between: the purchase has to be booked within the tap itself.
    EXPECT_EQ(References::CoinsManager->GetCoins(), left);
    h.Seconds(1.1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the panel pauses the battle";
    EXPECT_EQ(Named("CoinBar")->transform().Find("Amount")->gameObject().GetComponent<engine::Text>()->text(),
              std::to_string(left))
        << "the counter shows the balance the purchase left, also while paused";

    // Shows that the paid purchase opened no popup, so the one expected below can only come from
    // the second tap.
    EXPECT_FALSE(Shown("NoCashPopup"));
    ASSERT_TRUE(Tap(upgrades->GetUpgradeButton(bought)->gameObject()));
    EXPECT_TRUE(Shown("NoCashPopup")) << "a card the balance does not cover says so";
    engine::Transform* reason = Named("NoCashPopup")->transform().Find("Panel")->Find("Reason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->gameObject().GetComponent<engine::Text>()->text(),
              upgrades->GetUpgradeButton(bought)->upgradeName + " costs " +
                  std::to_string(cheapest->GetNextLevelPrice()) + " coins.\nYou have 52.");
    // One warning in all: the refused tap gave it, and the purchase before it was silent.
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(References::CoinsManager->GetCoins(), left) << "and buys nothing";
    // Gives the popup time to fly in, so that its OK button is in place for the tap.
    h.Seconds(1.5);
    ASSERT_TRUE(Tap("OkButton"));
    EXPECT_FALSE(Shown("NoCashPopup"));
    EXPECT_TRUE(Shown("UpgradesPanel"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "OK leaves the panel open and the battle paused";

    ASSERT_TRUE(Tap(upgrades->GetUpgradeButton(ShipUpgradeType::AimSpeed)->gameObject()));
    EXPECT_FALSE(Shown("NoCashPopup")) << "a card at its last level is not a matter of coins";
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(Taps, ADimmedDailyRewardSaysWhenItOpensOrThatItIsCollected) {
    using Reward_Systems::DailyReward;
    // The next day opens 24 hours after this time. Five have passed, so 19 are left.
    Prefs::SetString(DailyReward::LAST_REWARD_TIME_KEY, "12/30/2026 1:00:00 PM");  // five hours ago
    Prefs::SetInt(DailyReward::CURRENT_DAY_KEY, 3);
    // One flag for each of the seven days. Days count from 0 here and from 1 in the texts, so
    // current day 3 is "Day 4".
    Prefs::SetString(DailyReward::COLLECTED_DAYS_KEY, "1,1,1,0,0,0,0");
    OpenFromMenu("DailyRewardsButton");
    struct Case {
        int day;
        const char* title;
        const char* text;
    };
    auto* daily = h.Find<DailyReward>();
    ASSERT_NE(daily, nullptr);
    // The return type is spelled out because plain deduction would drop the reference and try to
    // copy the object.
    auto tile = [&](int day) -> engine::GameObject& { return daily->rewardButtons[day]->gameObject(); };
    // Index 3 is next and waits 24 - 5 = 19 h. Index 5 comes two days after it, hence 2 days 19 h.
    // Index 1 has its flag set, so it counts as collected.
    const Case cases[] = {
        {3, "NOT YET", "Day 4 opens in 19 h."},
        {5, "NOT YET", "Day 6 opens in 2 days 19 h."},
        {1, "COLLECTED", "Day 2 is yours already. Day 4 is next."},
    };
    int warnings = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day + 1);
        ASSERT_TRUE(Tap(tile(c.day)));
        ASSERT_TRUE(Shown("DailyNotYetPopup"));
        EXPECT_EQ(TextOf("DailyNotYetPopup", "Title"), c.title);
        EXPECT_EQ(TextOf("DailyNotYetPopup", "Text"), c.text);
        EXPECT_EQ(Warnings(), ++warnings) << "with the warning sound";
        ASSERT_TRUE(Tap("DailyNotYetOkButton"));
        h.Seconds(kPress);
        EXPECT_FALSE(Shown("DailyNotYetPopup"));
        h.Seconds(2);  // the warning's sound has ended: a busy source would skip the next
    }
    EXPECT_EQ(Prefs::GetInt(DailyReward::CURRENT_DAY_KEY, -1), 3) << "nothing was claimed";

    // A minute short of the day, and the wait in minutes.
    engine::Clock::SetFake(sys_days(year{2026} / December / 31) + hours{12} + minutes{59} + seconds{30});
    // Only 30 seconds remain until 1:00 PM, and the text rounds them up to 1 min instead of
    // showing 0. The clock moved while the panel was open, so the wait must be worked out at the
    // tap.
    ASSERT_TRUE(Tap(tile(3)));
    EXPECT_EQ(TextOf("DailyNotYetPopup", "Text"), "Day 4 opens in 1 min.");
}

TEST_F(Taps, TheLockedWheelSaysHowManyWonDaysAreMissing) {
    // The wheel opens at level 5: 5 - 3 = 2 days are missing, then 5 - 4 = 1, which also tests the
    // singular "day".
    for (const auto& [level, text] :
         {std::pair{3, "Win 2 more days\nto spin the wheel."}, std::pair{4, "Win 1 more day\nto spin the wheel."}}) {
        SCOPED_TRACE(level);
        Prefs::SetInt(GameDataKeys::LevelKey, level);
        // Both passes share one harness and its recording goes on across the scene load, so the
        // second pass starts with the first one's warning already counted.
        const int warnings = Warnings();
        OpenFromMenu("WheelButton");
        ASSERT_TRUE(Shown("PlayMoreLevelsPopup"));
        EXPECT_EQ(TextOf("PlayMoreLevelsPopup", "Text"), text);
        EXPECT_EQ(Warnings(), warnings + 1);
    }
}

// What a popup covers must not answer: a tap there goes to the popup's shade.
TEST_F(Taps, APopupKeepsTheTopBarAndTheMenuUnderItQuiet) {
    using M = Reward_Systems::DailyChallengeRewardsManager;
    Prefs::SetInt(M::CURRENT_DAY_KEY, 1);
    // 24 h less the two that have passed gives the 22 h in the text.
    Prefs::SetString(M::LAST_CLAIM_TIMESTAMP_KEY, "2026-12-30T16:00:00.0000000+00:00");  // two hours ago
    OpenFromMenu("ChallengeRewardsButton");
    auto* challenges = h.Find<M>();
    ASSERT_NE(challenges, nullptr);
    // Lines count from 0, so this is a reward of day 2, the current and still waiting day.
    ASSERT_TRUE(Tap(challenges->scrollLines[1]->rewardButtons[0]->gameObject()));
    ASSERT_TRUE(Shown("ComeBackTomorrowPopup"));
    EXPECT_EQ(TextOf("ComeBackTomorrowPopup", "Text"), "Day 2's rewards open\nin 22 h.");
    for (const char* under : {"SettingsButton", "WheelButton", "ChallengeRewardsButton", "CoinBar", "GemsBar"}) {
        SCOPED_TRACE(under);
        EXPECT_FALSE(Tap(under)) << "it answered under the popup";
    }
    // A press may act only 0.225 s later, so the settings panel is checked after enough time for a
    // late answer to show.
    h.Seconds(1);
    EXPECT_FALSE(Shown("SettingsPanel"));
    ASSERT_TRUE(Tap("ComeBackOkButton"));
    h.Seconds(kPress);
    EXPECT_FALSE(Shown("ComeBackTomorrowPopup"));
    // Also proves that the refusals above came from the popup and not from a button that can't be
    // tapped at all.
    EXPECT_TRUE(Tap("SettingsButton")) << "free again after OK";
}

TEST_F(Taps, AWheelPrizeKeepsTheMenuQuietUntilItIsClaimed) {
    Prefs::SetInt(GameDataKeys::LevelKey, 5);
    OpenFromMenu("WheelButton");
    ASSERT_TRUE(Tap("SpinButton"));
    // Steps frame by frame and stops as soon as the result shows. The limit of 720 frames keeps a
    // wheel that never stops from hanging the test; the assertion below then fails.
    for (int i = 0; i < 12 * 60 && !Shown("ResultPanel"); ++i) h.Frames(1);
    ASSERT_TRUE(Shown("ResultPanel"));
    for (const char* under : {"WheelButton", "SettingsButton", "CoinBar"}) {
        SCOPED_TRACE(under);
        EXPECT_FALSE(Tap(under)) << "a tap there would close the wheel and lose the prize";
    }
    // Read after the spin has ended, so the rise checked below has to come from the claim.
    const int coins = References::CoinsManager->GetCoins();
    ASSERT_TRUE(Tap("ClaimButton"));
    h.Seconds(kPress);
    EXPECT_GT(References::CoinsManager->GetCoins(), coins);
}

TEST_F(Taps, EveryHomePopupTitleFitsOnOneLine) {
    h.Load("Home");
    h.Frames(2);
    // The popups are measured without being opened. Each one is tried with both titles, though
    // only the daily one changes its own.
    for (const char* popup :
         {"PlayMoreLevelsPopup", "DailyNotYetPopup", "ComeBackTomorrowPopup", "ResetConfirmPopup"}) {
        auto* title =
            Named(popup)->transform().Find("Window")->Find("Title")->gameObject().GetComponent<engine::Text>();
        const std::string built = title->text();
        // The daily popup's other title is written at the tap.
        for (const std::string& words : {built, std::string("COLLECTED")}) {
            SCOPED_TRACE(std::string(popup) + ": " + words);
            title->SetText(words);
            // A title too long for its box wraps, and the line below is cut off.
            EXPECT_LE(title->preferredWidth(), static_cast<engine::RectTransform&>(title->transform()).rect().width);
        }
    }
}

TEST_F(Taps, ResetAsksFirstAndOnlyTheSecondTapErases) {
    Prefs::SetInt(GameDataKeys::LevelKey, 45);
    Prefs::SetInt(GameDataKeys::CoinsKey, 5230);
    OpenFromMenu("SettingsButton");
    ASSERT_TRUE(Tap("ResetButton"));
    h.Seconds(kPress);
    ASSERT_TRUE(Shown("ResetConfirmPopup"));
    // Read after the press delay, so an erase that came late would be caught too.
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::LevelKey, -1), 45) << "one tap erases nothing";
    EXPECT_FALSE(Tap("SaveSettingsButton")) << "the panel under the question is covered";
    ASSERT_TRUE(Tap("KeepProgressButton"));
    h.Seconds(kPress);
    EXPECT_FALSE(Shown("ResetConfirmPopup"));
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::LevelKey, -1), 45);

    // Keeping the progress must not use up the question: the same button asks again.
    ASSERT_TRUE(Tap("ResetButton"));
    h.Seconds(kPress);
    ASSERT_TRUE(Tap("EraseEverythingButton"));
    h.Seconds(kPress);
    // Looks for the key itself, since a level written back as 0 would not count as erased.
    EXPECT_FALSE(Prefs::HasKey(GameDataKeys::LevelKey));
    EXPECT_FALSE(Prefs::HasKey(GameDataKeys::CoinsKey));
}

TEST_F(Taps, SaveSaysItSavedForAFewSeconds) {
    OpenFromMenu("SettingsButton");
    EXPECT_FALSE(Shown("SavedNote"));
    References::GameSettings->musicSlider->SetValue(0.6f);
    // Moving the slider alone must store nothing; otherwise the check after the save would prove
    // nothing. A missing key reads as 0, which differs from 0.6 as well.
    ASSERT_NE(Prefs::GetFloat("MusicVolume", 0), 0.6f);
    ASSERT_TRUE(Tap("SaveSettingsButton"));
    h.Seconds(kPress);
    EXPECT_TRUE(Shown("SavedNote"));
    EXPECT_EQ(Prefs::GetFloat("MusicVolume", 0), 0.6f) << "and it did";
    // The note has to go away by itself, with no further tap.
    h.Seconds(6);
    EXPECT_FALSE(Shown("SavedNote"));
}

}  // namespace
