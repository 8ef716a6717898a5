// The challenge rewards: one day line current at a time, its buttons paying coins or gems,
// the 24-hour wait between day claims measured between instants, the focus move that centres
// a line and the drag with its snap-back at both ends.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/RectTransformScroller.h"
#include "game/Reward_Systems/ScrollHandler.h"
#include "reward_fixture.h"
#include "support/Pause.h"

using namespace Reward_Systems;
using namespace std::chrono_literals;
using engine::Clock;
using engine::GameObject;
using engine::Prefs;
using engine::RectTransform;
using kdtest::rewards::SetClock;
using kdtest::rewards::Utc;

namespace {

// Drives the challenge manager, its scroller and its drag handler in a scene built by hand, with a
// settable clock and the stored preferences as inputs. Build wires the scene, Store plants a saved
// state ahead of it, and Reload tears the scene down and builds it again to show what survives in
// the preferences. Taps press the real buttons, so one tap runs the whole path of refusal or
// payment, day claim and focus move. Positions are read once enough game time has passed for a
// move to end.
constexpr float LineSpacing = 400;  // canvas units between lines
constexpr int Lines = 3;

// Three lines from the bottom up, each with two coin buttons and one gem button.
struct Challenges : kdtest::rewards::RewardScene {
    void Build() {
        engine::Runtime::BuildScope build(rt());
        MakeCanvas();
        BuildCommon({});
        GameObject* system = rt().CreateGameObject("Challenges");
        manager = system->AddComponent<DailyChallengeRewardsManager>();
        manager->notification = rt().CreateGameObject("Notification");
        manager->comeBackTomorrowPop = rt().CreateGameObject("ComeBackTomorrow");
        manager->comeBackTomorrowPop->SetActive(false);

        viewport = Ui("Viewport", nullptr, {0, 0}, {1000, 1200});
        centre = Ui("Centre", viewport, {0, 0}, {10, 10});
        content = Ui("Content", viewport, {0, -300}, {1000, 2000});
        scroller = viewport->gameObject().AddComponent<RectTransformScroller>();
        scroller->parentRect = content;
        scroller->screenCenterRect = centre;
        scroller->mainCanvas = canvas;
        handler = viewport->gameObject().AddComponent<ScrollHandler>();
        scroller->scrollHandler = handler;
        handler->contentRect = content;
        handler->screenCenterPoint = centre;
        for (int i = 0; i < Lines; ++i) {
            // Lines sit at 0, 400 and 800 in the content, so a later day lies higher and the
            // content has to move down to bring it to the centre.
            RectTransform* lineRect = Ui("Line" + std::to_string(i + 1), content, {0, i * LineSpacing}, {900, 300});
            auto* line = lineRect->gameObject().AddComponent<ScrollLine>();
            // The day counts from 1, while the stored index and the helpers below count from 0.
            line->day = i + 1;
            line->snappingPoint = Ui("Snap", lineRect, {0, 0}, {10, 10});
            for (int b = 0; b < 3; ++b) {
                engine::Button* button =
                    MakeButton("Reward" + std::to_string(b), lineRect, {(b - 1) * 280.0f, 0}, {240, 200});
                auto* reward = button->gameObject().AddComponent<ChallengeRewardButton>();
                reward->rewardType = b == 2 ? ChallengeRewardType::Gems : ChallengeRewardType::Coins;
                // The coin buttons of a line pay 100, 200 or 300 each, depending on the line, and
                // its gem button pays 5. Line1 is thus worth 200 coins and 5 gems in full, the
                // sums the tests expect.
                reward->rewardAmount = b == 2 ? 5 : 100 * (i + 1);
                button->onClick.AddPersistentListener([reward] { reward->OnButtonClick(); }, reward);
            }
            manager->scrollLines.emplace_back(line);
        }
        // The drag limits lie 20 units beyond the first and last snapping points, at -20 and 820.
        // A list dragged past a limit returns to the snapping point and not to the limit.
        handler->minContentPoint = Ui("Min", content, {0, -20}, {10, 10});
        handler->maxContentPoint = Ui("Max", content, {0, (Lines - 1) * LineSpacing + 20}, {10, 10});
        handler->scrollLineStart = manager->scrollLines.front()->snappingPoint;
        handler->scrollLineEnd = manager->scrollLines.back()->snappingPoint;
    }
    // Simulates leaving and reopening the scene. The frame between Destroy and Build lets the old
    // objects go before new ones with the same names appear. Afterwards the fixture's pointers
    // refer to the new scene, so a test must not keep component pointers across this call. The
    // clock, the preferences and the log carry over.
    void Reload() {
        Prefs::Flush();
        for (GameObject* root : rt().RootObjects()) rt().Destroy(root);
        h.Frames(1);
        Build();
        LetWalletsLoad();
    }
    ScrollLine* Line(int i) { return manager->scrollLines[i].Get(); }
    engine::Button* Reward(int line, int b) { return Line(line)->rewardButtons[b]->button.Get(); }
    void Tap(int line, int b) { Reward(line, b)->Press(); }
    // Height of a line's snapping point over the centre marker, in world units.
    float OffCentre(int line) { return Line(line)->snappingPoint->WorldCenter().y - centre->WorldCenter().y; }
    bool Notification() { return manager->notification->activeSelf(); }
    std::string Stamp() { return Prefs::GetString(DailyChallengeRewardsManager::LAST_CLAIM_TIMESTAMP_KEY); }
    // Leaves the stored taps alone. A test that needs a particular tap set has to write that key
    // itself.
    void Store(int index, const std::string& stamp) {
        Prefs::SetInt(DailyChallengeRewardsManager::CURRENT_DAY_KEY, index);
        Prefs::SetString(DailyChallengeRewardsManager::LAST_CLAIM_TIMESTAMP_KEY, stamp);
    }
    // Runs one frame per phase, so the drag handler sees the touch begin, move and end as separate
    // steps.
    void Touch(engine::TouchPhase phase, engine::Vector2 at) {
        h.input().InjectTouch(0, phase, at);
        h.Frames(1);
    }

    DailyChallengeRewardsManager* manager = nullptr;
    RectTransformScroller* scroller = nullptr;
    ScrollHandler* handler = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* centre = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(Challenges, FirstRunCentresLineOneAndItsButtonsPayAtOnce) {
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    EXPECT_EQ(Line(0)->currentState, RewardState::Available);
    EXPECT_EQ(Line(1)->currentState, RewardState::Locked);
    EXPECT_FLOAT_EQ(Line(1)->GetCanvasGroup()->alpha(), 0.5f);
    EXPECT_FALSE(Line(1)->GetCanvasGroup()->interactable);
    EXPECT_NEAR(OffCentre(0), 0.0f, 0.5f);
    EXPECT_TRUE(Notification());
    EXPECT_TRUE(h.log().Contains("curr scroll line: Line1"));

    Tap(0, 0);
    Tap(0, 2);
    EXPECT_EQ(coins->GetCoins(), 100);
    EXPECT_EQ(gems->GetGemsCount(), 5);
    EXPECT_FALSE(Reward(0, 0)->interactable());
    EXPECT_EQ(Line(0)->currentState, RewardState::Available);

    Tap(0, 1);  // the last one claims the day, then pays
    EXPECT_EQ(coins->GetCoins(), 200);
    EXPECT_EQ(Line(0)->currentState, RewardState::Claimed);
    // Available means that the line is the current one, not that its wait is over. The missing
    // notification below shows that nothing can be claimed yet.
    EXPECT_EQ(Line(1)->currentState, RewardState::Available);
    EXPECT_EQ(Prefs::GetInt(DailyChallengeRewardsManager::CURRENT_DAY_KEY, -1), 1);
    EXPECT_EQ(Stamp(), "2026-12-30T20:00:00.0000000+00:00");
    EXPECT_FALSE(Notification());
    EXPECT_TRUE(h.log().Contains("Line1 has claimed all rewards"));
    h.Seconds(0.3);
    EXPECT_NEAR(OffCentre(1), 0.0f, 0.5f) << "the next line is centred";
}

TEST_F(Challenges, TheNextLineWaitsTwentyFourHoursBehindTheComeBackPopup) {
    SetClock(Utc(20h));
    // The stored claim is at this very instant, so the full 24 hours remain, and index 1 makes the
    // second line current.
    Store(1, "2026-12-30T20:00:00.0000000+00:00");
    Build();
    LetWalletsLoad();
    EXPECT_FALSE(Notification());
    Tap(1, 0);
    EXPECT_TRUE(manager->comeBackTomorrowPop->activeSelf());
    EXPECT_EQ(played.OneShots("Warning"), 1);
    EXPECT_EQ(coins->GetCoins(), 0);
    EXPECT_TRUE(Reward(1, 0)->interactable()) << "a refused tap leaves the button";
    EXPECT_EQ(manager->GetTimeUntilNextClaim(), engine::DateTime::Ticks{24h});
    manager->OpenComeBackTomorrowPop(false);

    // The limit is inclusive: at exactly 24 hours the remaining time is zero and the same tap pays
    // Line2's 200 coins.
    SetClock(Utc(20h) + 24h);
    EXPECT_EQ(manager->GetTimeUntilNextClaim(), engine::DateTime::Ticks{0});
    Tap(1, 0);
    EXPECT_EQ(coins->GetCoins(), 200);
}

TEST_F(Challenges, AfterTheLastLineNothingIsCurrentAndNoNotificationShows) {
    SetClock(Utc(20h));
    Store(Lines - 1, "2026-12-20T20:00:00.0000000+00:00");
    Build();
    LetWalletsLoad();
    for (int b = 0; b < 3; ++b) Tap(Lines - 1, b);
    // The index moves one past the last line, from 2 to 3, and is stored that way. This is how a
    // finished challenge is told apart from one whose last line is still open.
    EXPECT_EQ(Prefs::GetInt(DailyChallengeRewardsManager::CURRENT_DAY_KEY, -1), Lines);
    EXPECT_EQ(coins->GetCoins(), 600) << "the last button still pays";
    // With the index at 3 there is no line to read, so the call has to stop at the log line before
    // it reaches the list.
    manager->ClaimCurrentDayPrize();
    EXPECT_TRUE(h.log().Contains("Reached max"));

    SetClock(Utc(20h) + 48h);  // claimable again, but there is no line left
    Reload();
    const float before = content->localPosition().y;
    // One second is longer than the longest focus move, 0.9 s, so a move started by mistake would
    // have shown by now.
    h.Seconds(1);
    for (int i = 0; i < Lines; ++i) EXPECT_EQ(Line(i)->currentState, RewardState::Locked) << i;
    EXPECT_FALSE(Notification());
    EXPECT_FLOAT_EQ(content->localPosition().y, before) << "nothing is centred";
}

TEST_F(Challenges, AStoredIndexOutsideTheLinesIsHeldInsideAndNamedOnce) {
    SetClock(Utc(20h));
    struct Case {
        int stored, read;
    } cases[] = {{-4, 0}, {INT_MIN, 0}, {99, Lines}, {INT_MAX, Lines}, {Lines, Lines}};
    // The index is held between 0 and 3, both included. The log outlives a reload, so each round
    // compares the count of warnings with the count before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(c.stored, "");
        const int before = h.log().Count(engine::LogLevel::Warning, "The stored challenge day");
        Reload();
        EXPECT_EQ(manager->currDayIndex, c.read);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "The stored challenge day") - before,
                  c.stored == c.read ? 0 : 1)
            << "every line claimed is a sound state; past it is not";
        manager->ClaimCurrentDayPrize();  // no read outside the lines
    }
}

TEST_F(Challenges, AStoredTapSetThatCannotLeadToAClaimIsDroppedWithAWarning) {
    // A stored set is the line's index, a colon and the indexes of its tapped buttons, all from 0.
    // "0:1" says that the middle button of the first line has been paid.
    struct Case {
        const char* stored;
        bool dropped;
    } cases[] = {
        {"0:0,1,2", true},      // every button: nothing left to tap, the day never claimed
        {"0:2,1,0,1,7", true},  // the same, out of order, with a repeat and a button the line lacks
        {"2:0", true},          // another line's
        {"garbage", true},      // no line at all
        {"0:1", false},         // a partly tapped line: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetClock(Utc(20h));
        // An empty stamp wipes the claim made by the previous round. Without it the taps below
        // would be refused, as the clock has not moved since.
        Store(0, "");
        Prefs::SetString(DailyChallengeRewardsManager::TAPPED_BUTTONS_KEY, c.stored);
        const int before = h.log().Count(engine::LogLevel::Warning, "challenge taps");
        Reload();
        // Taken after the reload because the wallet keeps the coins of earlier rounds.
        const int coinsBefore = coins->GetCoins();
        EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "challenge taps") - before, c.dropped ? 1 : 0);
        EXPECT_EQ(Prefs::HasKey(DailyChallengeRewardsManager::TAPPED_BUTTONS_KEY), !c.dropped);
        EXPECT_EQ(Reward(0, 1)->interactable(), c.dropped);
        for (int b = 0; b < 3; ++b) Tap(0, b);
        EXPECT_EQ(Line(0)->currentState, RewardState::Claimed) << "the day can be claimed";
        // A dropped set leaves both coin buttons open, 100 + 100. With the set kept, button 1 has
        // already paid, so its tap does nothing and button 0 alone adds 100.
        EXPECT_EQ(coins->GetCoins() - coinsBefore, c.dropped ? 200 : 100);
    }
}

TEST_F(Challenges, ClaimsCompareInstantsAcrossTimeZonesAndDaylightSaving) {
    struct Case {
        const char* what;
        std::chrono::minutes claimOffset, laterOffset;
        std::chrono::minutes after;  // real time after the claim
        bool claimable;
    } cases[] = {
        {"flown six hours west, 23 h later", 60min, -300min, 23h, false},
        {"flown six hours west, 24 h later", 60min, -300min, 24h, true},
        {"flown east, wall clock a day on", -300min, 60min, 18h, false},
        {"clocks forward, 23.5 h later", 60min, 120min, 23h + 30min, false},
        {"clocks back, 24 h later", 120min, 60min, 24h, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto claim = Utc(20h, 0min, c.claimOffset);
        SetClock(claim, c.claimOffset);
        Store(0, "");
        Reload();
        for (int b = 0; b < 3; ++b) Tap(0, b);
        SetClock(claim + c.after, c.laterOffset);
        Reload();
        EXPECT_EQ(manager->CanClaimDailyReward(), c.claimable);
        EXPECT_EQ(Notification(), c.claimable);
    }
}

TEST_F(Challenges, AClockSetBackWaitsOneDayFromWhenItWasSeen) {
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    for (int b = 0; b < 3; ++b) Tap(0, b);
    // The stored claim now lies five days ahead. Left as it is, it would keep the next line shut
    // for six days instead of one.
    SetClock(Utc(20h) - 24h * 5);
    Reload();
    EXPECT_FALSE(manager->CanClaimDailyReward());
    EXPECT_EQ(Stamp(), "2026-12-25T20:00:00.0000000+00:00") << "a stored time ahead of the clock is taken as now";
    // No reload here: the manager reads the clock at the moment of the call, and the wait ends
    // exactly a day after the corrected stamp.
    SetClock(Utc(20h) - 24h * 4);
    EXPECT_TRUE(manager->CanClaimDailyReward());
}

TEST_F(Challenges, UnreadableTimestampsCountAsClaimable) {
    SetClock(Utc(20h));
    // The third text is the form in which the daily reward stores its time, which this reader does
    // not accept. The last is well formed except for an offset of 25 hours, beyond any valid one.
    for (const char* stamp : {"", "yesterday", "12/30/2026 8:00:00 PM", "2026-12-30T20:00:00.0000000+25:00"}) {
        SCOPED_TRACE(stamp);
        Store(1, stamp);
        Reload();
        EXPECT_TRUE(manager->CanClaimDailyReward());
    }
}

TEST_F(Challenges, APartlyTappedLineDoesNotPayAgainAfterAReload) {
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    Tap(0, 0);
    Tap(0, 2);
    Reload();
    EXPECT_FALSE(Reward(0, 0)->interactable());
    EXPECT_TRUE(Reward(0, 1)->interactable());
    EXPECT_FALSE(Reward(0, 2)->interactable());
    // The count is restored along with the buttons. If it began at 0 again, the one remaining tap
    // could not complete the line and the day would stay unclaimed.
    EXPECT_EQ(Line(0)->buttonsClicked, 2);
    Tap(0, 0);  // not interactive: nothing happens
    Tap(0, 1);
    EXPECT_EQ(coins->GetCoins(), 200);
    EXPECT_EQ(gems->GetGemsCount(), 5);
    EXPECT_EQ(Line(0)->currentState, RewardState::Claimed);
    EXPECT_FALSE(Prefs::HasKey(DailyChallengeRewardsManager::TAPPED_BUTTONS_KEY)) << "forgotten with the day claim";

    SetClock(Utc(20h) + 25h);
    Reload();
    // The tapped set belonged to the first line, so the second one must open with its buttons
    // untouched.
    for (int b = 0; b < 3; ++b) EXPECT_TRUE(Reward(1, b)->interactable()) << b;
}

TEST(ChallengeScroll, MoveDurationRule) {
    kdtest::Harness h;
    auto* s = h.rt().CreateGameObject("Scroller")->AddComponent<RectTransformScroller>();
    struct Case {
        // The expected times fit 0.0006 s times the square root of the argument, held between 0.18
        // and 0.9. For 250000 the root is 500, which gives 0.3 s. For 400 it is 20, and 0.012 s is
        // raised to 0.18. The argument thus behaves like a squared length.
        float distance, seconds;
    } cases[] = {{0, 0.18f}, {400, 0.18f}, {90000, 0.18f}, {250000, 0.3f}, {2250000, 0.9f}, {1e8f, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(s->MoveDuration(c.distance), c.seconds, 1e-6f);
    }
}

TEST_F(Challenges, AFocusBlocksInputAndDraggingAndAlwaysCompletes) {
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    scroller->MoveParentForFocus(Line(2)->snappingPoint.Get());
    EXPECT_FALSE(raycaster->enabled());
    EXPECT_TRUE(handler->isAutoScrolling);
    // The scroller moves a temporary parent with the content hung under it, so during a focus the
    // content's own local position stands still while its world position changes.
    EXPECT_EQ(content->parent()->gameObject().name(), "TempRect");

    // A second focus ends the first at its target before starting its own.
    scroller->MoveParentForFocus(Line(1)->snappingPoint.Get());
    h.Frames(1);
    int temps = 0;
    // A destroyed object can still be listed while its removal is queued, so those are left out.
    // Two live ones would mean that the first focus had not been finished.
    for (const auto& o : rt().objects()) temps += o->name() == "TempRect" && !o->destroyQueued();
    EXPECT_EQ(temps, 1);

    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 1, [&] { return content->parent()->localPosition(); }))
        << "the move is game time";
    EXPECT_FALSE(raycaster->enabled()) << "and input waits with it";
    h.Seconds(0.5);
    EXPECT_NEAR(OffCentre(1), 0.0f, 0.5f);
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_FALSE(handler->isAutoScrolling);
    // The content must be handed back to the viewport, or it would go with the temporary parent.
    EXPECT_EQ(content->parent(), viewport);
}

TEST_F(Challenges, DraggingWaitsForAFocusAndSnapsBackPastEitherEnd) {
    SetClock(Utc(20h));
    Build();
    LetWalletsLoad();
    const engine::Vector2 at{270, 480};
    // During the opening focus the finger has no effect.
    Store(0, "");
    Reload();
    scroller->MoveParentForFocus(Line(0)->snappingPoint.Get());
    // Measured inside the temporary parent, this value is not changed by the focus move itself, so
    // a difference could come from the finger alone.
    const float y0 = content->localPosition().y;
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Moved, at + engine::Vector2{0, -60});
    EXPECT_FLOAT_EQ(content->localPosition().y, y0);
    h.Seconds(0.3);
    // Held on after the move: the list stays under the finger and follows from there.
    ASSERT_FALSE(handler->isAutoScrolling);
    EXPECT_NEAR(OffCentre(0), 0.0f, 0.5f) << "no jump once the move has ended";
    const float settled = content->localPosition().y;
    // The finger goes from -60 to -80, so the list moves by 20. The 60 units travelled during the
    // focus are not made up for.
    Touch(engine::TouchPhase::Moved, at + engine::Vector2{0, -80});
    EXPECT_FLOAT_EQ(content->localPosition().y, settled - 20);
    Touch(engine::TouchPhase::Ended, at + engine::Vector2{0, -80});
    h.Seconds(0.3);

    // Down a little: the list follows the finger.
    const float rest = content->localPosition().y;
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Moved, at + engine::Vector2{0, -100});
    EXPECT_FLOAT_EQ(content->localPosition().y, rest - 100);
    Touch(engine::TouchPhase::Ended, at + engine::Vector2{0, -100});

    // Up past the first line: pulled back to it.
    Touch(engine::TouchPhase::Began, at);
    // The list was just dragged down by 100, so a travel of 300 upwards lifts the first line well
    // above the centre, past the 20 units of slack.
    Touch(engine::TouchPhase::Moved, at + engine::Vector2{0, 300});
    Touch(engine::TouchPhase::Ended, at + engine::Vector2{0, 300});
    EXPECT_TRUE(handler->minIsOutOfBounds);
    h.Seconds(0.3);
    EXPECT_NEAR(OffCentre(0), 0.0f, 0.5f);

    // Far down past the last line: pulled back to the last one. The list moves by the
    // finger's travel in canvas units.
    Touch(engine::TouchPhase::Began, {270, 900});
    // The travel is 860 units. With the first line centred, the upper limit is 820 away, so the
    // list ends 40 units past it.
    Touch(engine::TouchPhase::Moved, {270, 40});
    Touch(engine::TouchPhase::Ended, {270, 40});
    EXPECT_TRUE(handler->maxIsOutOfBounds);
    h.Seconds(0.3);
    EXPECT_NEAR(OffCentre(Lines - 1), 0.0f, 0.5f);
}

}  // namespace
