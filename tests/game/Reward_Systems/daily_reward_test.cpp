// The daily rewards: the seven-day ladder, one claim per 24 hours of wall-clock time, the
// three keys and how they read back, the marker and the panel toggle.
#include <gtest/gtest.h>

#include <locale>

#include "engine/core/Log.h"
#include "game/Reward_Systems/DailyReward.h"
#include "reward_fixture.h"

using namespace Reward_Systems;
using namespace std::chrono_literals;
using engine::Clock;
using engine::GameObject;
using engine::Prefs;
using kdtest::rewards::SetClock;
using kdtest::rewards::Utc;
using Management_Systems::GameDataKeys;
using Ui_Systems::BottomMenuButtonType;

namespace {

// Checks the seven-day ladder through the stored keys, the day buttons, the marker and the coin
// balance. Build makes a panel with up to seven buttons, Store writes the three keys by hand, and
// Reload opens the scene anew from what is stored. The clock is set by hand, and a reload after a
// change of time lets the buttons and the marker be worked out afresh. Most claims go through the
// buttons, while direct calls to ClaimReward show that it refuses by itself, whatever the button
// allows. Days are indexes from 0 to 6 throughout.
constexpr int Amounts[7] = {100, 150, 200, 250, 300, 400, 1000};

struct Daily : kdtest::rewards::RewardScene {
    // `missing` leaves that day without a button.
    void Build(int missing = -1) {
        engine::Runtime::BuildScope build(rt());
        MakeCanvas();
        GameObject* system = &Ui("DailyRewards", nullptr)->gameObject();
        panel = &Ui("DailyPanel", &system->transform())->gameObject();
        daily = system->AddComponent<DailyReward>();
        BuildCommon({{BottomMenuButtonType::DailyRewards, panel}});
        daily->rewardNotificationIndicator = &Ui("Marker", nullptr)->gameObject();
        for (int i = 0; i < 7; ++i) {
            // The slot in rewardButtons stays empty and the other days keep their own index.
            if (i == missing) continue;
            engine::Button* b = MakeButton("Day" + std::to_string(i + 1), &panel->transform());
            auto* day = b->gameObject().AddComponent<DailyRewardButton>();
            b->gameObject().AddComponent<engine::CanvasGroup>();
            day->rewardAmount = Amounts[i];
            day->isLastBtn = i == 6;
            day->checkMark = &Ui("Check", &b->transform())->gameObject();
            daily->rewardButtons[i] = day;
        }
        panel->SetActive(false);
    }
    // A fresh load of the scene with what is stored.
    void Reload(int missing = -1) {
        // Saves, clears the scene and gives the destroyed objects one frame to go before the new
        // ones are built. Pointers into the old scene are dead afterwards, while the log and its
        // counts continue.
        Prefs::Flush();
        for (GameObject* root : rt().RootObjects()) rt().Destroy(root);
        h.Frames(1);
        Build(missing);
        LetWalletsLoad();
    }
    DailyRewardButton* Day(int i) { return daily->rewardButtons[i].Get(); }
    bool Interactive(int i) { return Day(i)->InterfaceButton()->interactable(); }
    bool Checked(int i) { return Day(i)->checkMark->activeSelf(); }
    bool Marker() { return daily->rewardNotificationIndicator->activeSelf(); }
    // A tap on the day's button, with the panel open.
    void Click(int i) {
        // Opens the panel when it is closed and leaves an open one alone, since the same call on
        // an open panel would act as a toggle and close it.
        if (!panel->activeSelf()) daily->OpenDailyRewardPanel();
        Day(i)->InterfaceButton()->Press();
    }
    // The time is text with the month first and a 12-hour clock, the day an index from 0, and the
    // collected days a comma-separated list in which "1" marks a claimed day.
    void Store(const std::string& time, int day, const std::string& collected) {
        Prefs::SetString(DailyReward::LAST_REWARD_TIME_KEY, time);
        Prefs::SetInt(DailyReward::CURRENT_DAY_KEY, day);
        Prefs::SetString(DailyReward::COLLECTED_DAYS_KEY, collected);
    }

    GameObject* panel = nullptr;
    DailyReward* daily = nullptr;
};

TEST_F(Daily, FirstRunOffersDayOneAndAClaimPaysStoresAndClosesThePanel) {
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    EXPECT_TRUE(Marker());
    EXPECT_TRUE(Interactive(0));
    // Later days are closed because it is not their turn, even though no claim has been made and
    // no wait is running.
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(Interactive(i)) << i;
    EXPECT_FLOAT_EQ(Day(1)->canvasGroup->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(Day(6)->canvasGroup->alpha(), 1.0f) << "the last day keeps its look";

    daily->OpenDailyRewardPanel();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(played.OneShots("TweenIn"), 0) << "opening plays nothing";
    Click(0);
    EXPECT_EQ(coins->GetCoins(), 100);
    EXPECT_TRUE(Checked(0));
    EXPECT_EQ(Prefs::GetString(DailyReward::LAST_REWARD_TIME_KEY), "12/30/2026 8:00:00 PM");
    EXPECT_EQ(Prefs::GetInt(DailyReward::CURRENT_DAY_KEY, -1), 1);
    EXPECT_EQ(Prefs::GetString(DailyReward::COLLECTED_DAYS_KEY), "1,0,0,0,0,0,0");
    EXPECT_FALSE(Marker());
    EXPECT_FALSE(Interactive(0));
    EXPECT_FALSE(Interactive(1)) << "its turn, but not yet 24 hours";

    // With game time stopped, a close timed in game time would never come. The checks at 0.9 s and
    // 1.05 s enclose the one-second delay.
    engine::Time::SetTimeScale(0);  // the close waits a second of real time
    h.Seconds(0.9);
    EXPECT_TRUE(panel->activeSelf()) << "open for a second after the claim";
    h.Seconds(0.15);
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(played.OneShots("TweenIn"), 1) << "closing plays the panel sound";
}

TEST_F(Daily, TheNextDayOpensTwentyFourHoursAfterTheClaimNotAtMidnight) {
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    Click(0);
    // A tenth of a second short of the wait is still too early, so the remaining time must not be
    // rounded away. At exactly 24 hours the day opens.
    SetClock(Utc(20h) + 24h - 100ms);
    Reload();
    EXPECT_FALSE(Marker());
    EXPECT_FALSE(Interactive(1));
    // Calls the claim past the disabled button, so the refusal comes from the method's own check.
    daily->ClaimReward(1);
    EXPECT_TRUE(h.log().Contains("Cannot claim this reward yet!"));
    EXPECT_EQ(coins->GetCoins(), 100);

    SetClock(Utc(20h) + 24h);
    Reload();
    EXPECT_TRUE(Marker());
    EXPECT_TRUE(Interactive(1));
    Click(1);
    // The first day's 100 plus the second day's 150.
    EXPECT_EQ(coins->GetCoins(), 250);
}

TEST_F(Daily, ClaimingAnotherDayThanTheCurrentOneIsRefused) {
    SetClock(Utc(9h));
    Build();
    LetWalletsLoad();
    // Index 3 is a real day whose turn has not come, while 7 and -1 lie just outside the ladder
    // and must be refused before they are used to look up a button.
    daily->ClaimReward(3);
    daily->ClaimReward(7);
    daily->ClaimReward(-1);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Info, "Cannot claim this reward yet!"));
    EXPECT_EQ(coins->GetCoins(), 0);
    EXPECT_EQ(daily->currentDay, 0);
}

TEST_F(Daily, TheSeventhClaimPaysThenStartsTheLadderAgain) {
    SetClock(Utc(9h));
    // Six days are collected and the last claim is ten days old, so only the seventh step is left
    // and no wait stands in its way.
    Store("12/20/2026 9:00:00 AM", 6, "1,1,1,1,1,1,0");
    Build();
    LetWalletsLoad();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Checked(i));
    Click(6);
    EXPECT_EQ(coins->GetCoins(), 1000);
    // The index goes from 6 back to 0 and the check marks are cleared in the same claim, so a
    // finished ladder is never stored as seven collected days.
    EXPECT_EQ(daily->currentDay, 0);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Checked(i)) << i;
    EXPECT_EQ(Prefs::GetString(DailyReward::COLLECTED_DAYS_KEY), "0,0,0,0,0,0,0");
    EXPECT_EQ(Prefs::GetInt(DailyReward::CURRENT_DAY_KEY, -1), 0);
}

TEST_F(Daily, StoredValuesReadBackClampedAndDayByDay) {
    SetClock(Utc(9h));
    // The day is held between 0 and 6, with one warning when the stored value had to change. The
    // list is read entry by entry: a short one leaves the remaining days unclaimed, and a gap such
    // as "1,0,1" stays a gap even when the day index suggests otherwise.
    struct Case {
        int storedDay;
        std::string collected;
        int day;
        std::vector<int> checked;
    } cases[] = {
        {9, "", 6, {}},
        {-1, "", 0, {}},
        {2, "1,0,1", 2, {0, 2}},
        {3, "1,1,1,0,0,0,0,1,1", 3, {0, 1, 2}},  // entries past the seventh are ignored
        {1, "1,x,true,1", 1, {0, 3}},            // only "1" counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collected + " / " + std::to_string(c.storedDay));
        Store("12/29/2026 8:00:00 AM", c.storedDay, c.collected);
        // Earlier rounds have left their warnings in the log, so only the increase is compared.
        const int before = h.log().Count(engine::LogLevel::Warning, "The stored daily reward day");
        Reload();
        EXPECT_EQ(daily->currentDay, c.day);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "The stored daily reward day") - before,
                  c.storedDay == c.day ? 0 : 1);
        for (int i = 0; i < 7; ++i) {
            const bool expected = std::find(c.checked.begin(), c.checked.end(), i) != c.checked.end();
            EXPECT_EQ(daily->collectedDays[i], expected) << i;
            EXPECT_EQ(Checked(i), expected) << i;
        }
    }
}

TEST_F(Daily, AnUnreadableTimeMeansNeverClaimedButKeepsTheLadder) {
    SetClock(Utc(9h));
    // The third text has 31 where the month belongs. The last is a readable date, but it is the
    // value that stands for never claimed. In each case the wait is lifted at once while day and
    // check marks stay.
    for (const char* text : {"", "garbage", "31/12/2026 10:00:00", "1/1/0001 12:00:00 AM"}) {
        SCOPED_TRACE(text);
        Store(text, 3, "1,1,1,0,0,0,0");
        Reload();
        EXPECT_TRUE(DailyReward::IsNeverClaimed(daily->lastRewardTime));
        EXPECT_EQ(daily->currentDay, 3);
        EXPECT_TRUE(Checked(2));
        EXPECT_TRUE(Marker());
        EXPECT_TRUE(Interactive(3));
    }
    // A bad time is an expected state with its own outcome and must not end up in the general load
    // failure.
    EXPECT_FALSE(h.log().Contains(engine::LogLevel::Error, "Error loading player data"));
}

TEST_F(Daily, AClockSetBackLocksNoLongerThanOneWaitFromWhenItWasSeen) {
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    Click(0);
    // The stored claim is now ten days ahead of the clock. Kept as it is, it would block the next
    // day until a full wait after the original claim, eleven days from here.
    SetClock(Utc(20h) - 24h * 10);  // ten days back
    Reload();
    EXPECT_FALSE(Interactive(1));
    EXPECT_EQ(Prefs::GetString(DailyReward::LAST_REWARD_TIME_KEY), "12/20/2026 8:00:00 PM")
        << "the future claim time is taken as now";
    // Nine days back is exactly 24 hours after the corrected time of 20 December, so the second
    // day opens.
    SetClock(Utc(20h) - 24h * 9);
    Reload();
    EXPECT_TRUE(Interactive(1)) << "one wait after the set-back, not ten days";
}

TEST_F(Daily, TheStoredTimeIgnoresTheLocale) {
    // A locale with digit grouping and another decimal mark: any stream or locale-aware
    // formatting of the time would show it.
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        char do_decimal_point() const override { return ','; }
        // Groups digits by three, so a year printed through a stream would come out as 2.026.
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object takes ownership of the facet and deletes it, so there is no delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    Click(0);
    const std::string written = Prefs::GetString(DailyReward::LAST_REWARD_TIME_KEY);
    // Switched before the reload, so the text is written under one locale and read under another.
    std::locale::global(std::locale::classic());
    EXPECT_EQ(written, "12/30/2026 8:00:00 PM");
    // One hour short of the wait. A time that failed to read would count as never claimed and open
    // the second day.
    SetClock(Utc(20h) + 23h);
    Reload();
    EXPECT_FALSE(DailyReward::IsNeverClaimed(daily->lastRewardTime));
    EXPECT_FALSE(Interactive(1)) << "read back under another locale: still waiting";
    // The global locale is shared by the whole process. The checks before this are EXPECTs, which
    // do not leave the function, so a failure among them does not skip the restore.
    std::locale::global(previous);
}

TEST_F(Daily, TestModeFlags) {
    SetClock(Utc(9h));
    // The claim is one hour old, so without test mode the third day would be closed too.
    Store("12/30/2026 8:00:00 AM", 2, "1,1,0,0,0,0,0");
    Prefs::Flush();
    Build();
    daily->testMode = true;  // before its first refresh in Start
    LetWalletsLoad();
    // Test mode lifts both the wait and the order: the current day and the ones after it are open,
    // the earlier ones stay shut.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Interactive(i), i >= 2) << i;
    Click(5);
    EXPECT_EQ(coins->GetCoins(), 400);
    // The day follows the button that was tapped, 5 + 1, and passes over the days skipped between
    // 2 and 5.
    EXPECT_EQ(daily->currentDay, 6);

    // Each load with simulated time moves the stored time another day back and saves it.
    Store("12/30/2026 8:00:00 AM", 2, "1,1,0,0,0,0,0");
    // The second round starts from what the first one saved, which is why the store stands outside
    // the loop: 30 becomes 29, then 28.
    for (const char* expected : {"12/29/2026 8:00:00 AM", "12/28/2026 8:00:00 AM"}) {
        Prefs::Flush();
        for (GameObject* root : rt().RootObjects()) rt().Destroy(root);
        h.Frames(1);
        {
            engine::Runtime::BuildScope scope(rt());
            engine::GameObject* g = rt().CreateGameObject("Daily");
            // Kept inactive until both flags are set, because the stored time is moved while the
            // component loads and later changes would miss it.
            g->SetActive(false);
            auto* d = g->AddComponent<DailyReward>();
            d->testMode = true;
            d->simulateTimePassing = true;
            g->SetActive(true);
        }
        EXPECT_EQ(Prefs::GetString(DailyReward::LAST_REWARD_TIME_KEY), expected);
    }
}

TEST_F(Daily, AMissingDayButtonIsReportedAndThatDayCannotBeClaimed) {
    SetClock(Utc(9h));
    // The current day is the one without a button. The last claim is long past, so the wait cannot
    // be what hides the marker.
    Store("12/20/2026 9:00:00 AM", 3, "1,1,1,0,0,0,0");
    Build(3);
    LetWalletsLoad();
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Daily reward button of day 3 is missing"));
    EXPECT_FALSE(Marker()) << "nothing to collect without the button";
    daily->ClaimReward(3);
    EXPECT_EQ(coins->GetCoins(), 0);
    EXPECT_EQ(daily->currentDay, 3);
}

TEST_F(Daily, NoDayButtonsAtAll) {
    SetClock(Utc(9h));
    {
        engine::Runtime::BuildScope build(rt());
        BuildCommon({});
        auto* d = rt().CreateGameObject("Daily")->AddComponent<DailyReward>();
        d->rewardNotificationIndicator = rt().CreateGameObject("Marker");
    }
    // There are no buttons to work with, yet the component has to get through its first frames
    // with nothing worse than the error line.
    h.Frames(2);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "No reward buttons assigned!"));
}

TEST_F(Daily, ResetAllProgressForgetsTheKeys) {
    SetClock(Utc(9h));
    Store("12/30/2026 8:00:00 AM", 4, "1,1,1,1,0,0,0");
    Build();
    LetWalletsLoad();
    // The last claim was an hour ago, so the marker is off. The reset forgets that time too, which
    // is why it comes back on at once without a reload.
    EXPECT_FALSE(Marker());
    daily->ResetAllProgress();
    EXPECT_FALSE(Prefs::HasKey(DailyReward::CURRENT_DAY_KEY));
    EXPECT_FALSE(Prefs::HasKey(DailyReward::COLLECTED_DAYS_KEY));
    EXPECT_FALSE(Prefs::HasKey(DailyReward::LAST_REWARD_TIME_KEY));
    EXPECT_EQ(daily->currentDay, 0);
    EXPECT_FALSE(Checked(0));
    EXPECT_TRUE(Marker());
    EXPECT_TRUE(h.log().Contains("All progress reset"));
}

}  // namespace
