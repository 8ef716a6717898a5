// The selection popup: its schedule on game time, the random offer, the pick with its icon
// jump and delayed close on real time, and a battle without wave data.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "booster_fixture.h"
#include "support/Sounds.h"
#include "support/Chance.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Management_Systems/GameManager.h"

namespace {

using namespace boostertest;
using BM::BoosterManager;

TEST(BoosterPopups, AWaveWithoutPopupsRunsNoScheduleAndReadsZeroOfZero) {
    Boosters b;
    b.Build({Wave(30, 0)});
    // 40 s outlasts the 2.5 s before the init and the 30 s wave together, so a popup at any point
    // of the wave would have been noticed by its counter or its panel.
    b.h.Seconds(40);
    EXPECT_EQ(b.manager->waveInfoText->text(), "WAVE: 0 / 0");
    EXPECT_FALSE(b.panel->activeSelf());
    EXPECT_EQ(b.ErrorCount(), 0);
}

// The gap between popups is the wave's duration divided by the popups left plus one. With INT_MAX
// left, that plus one does not fit an int. Done without overflow, the gap is about 30 / 2147483648
// s, practically nothing, so the first popup is due right at the init.
TEST(BoosterPopups, AsManyPopupsAsAnIntHoldsAreSpacedWithoutOverflow) {
    Boosters b;
    b.Build({Wave(30, INT_MAX)});
    b.h.Seconds(2.6);
    EXPECT_EQ(b.manager->waveInfoText->text(), "WAVE: 0 / 2147483647");
    EXPECT_GE(b.manager->nextPopupTime, 2.5f) << "the first is due after the init, never before it";
    EXPECT_LE(b.manager->nextPopupTime, 2.6f);
    // Brings the clock to about 4.1 s, well past the due time, so the popup must be open by now.
    b.h.Seconds(1.5);
    EXPECT_TRUE(b.panel->activeSelf());
    EXPECT_EQ(b.ErrorCount(), 0);
}

TEST(BoosterPopups, OnePopupComesHalfTheWaveAfterTheInitWithinAFifthAndClosesTheSchedule) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Boosters b;
        // Seeded before Build, so that the draws of the whole battle follow from the seed and a
        // failing one can be repeated.
        engine::Random::InitState(seed);
        b.Build({Wave(60, 1)});
        double shownAt = -1;
        // At 60 frames a second this looks for 45 s, longer than the latest allowed time of 38.5
        // s. If the popup never shows, shownAt stays -1 and the assertion below ends the test
        // before a button is clicked.
        for (int f = 0; f < 60 * 45 && shownAt < 0; ++f) {
            b.h.Frames(1);
            if (b.panel->activeSelf()) shownAt = engine::Time::timeAsDouble();
        }
        ASSERT_GT(shownAt, 0) << "the popup shows";
        // One popup in 60 s is due after 60 / (1 + 1) = 30 s, moved by up to 20 %, which is 6 s.
        // Counted from the init at 2.5 s the window is 26.5 to 38.5 s; the extra 0.02 s allows for
        // one frame.
        EXPECT_GE(shownAt, 2.5 + 30 - 6 - 0.02);
        EXPECT_LE(shownAt, 2.5 + 30 + 6 + 0.02);
        // The counter does not move when the popup opens, only when it closes after a pick.
        EXPECT_EQ(b.manager->waveInfoText->text(), "WAVE: 0 / 1");
        b.buttons[0]->OnClick();
        // A pick lands after about 0.4 s and the panel closes 1.25 s later, so 1.8 s covers both.
        b.h.Seconds(1.8);
        EXPECT_EQ(b.manager->remainingPopups, 0);
        EXPECT_EQ(b.manager->waveInfoText->text(), "WAVE: 1 / 1");
        b.h.Seconds(60);
        EXPECT_FALSE(b.panel->activeSelf()) << "the schedule has ended";
    }
}

TEST(BoosterPopups, TheSecondOfTwoIsSpacedByTheWholeWaveAndDropsPastTheEnd) {
    Boosters b;
    b.Build({Wave(30, 2)});
    // Stops just short of the init at 2.5 s; the 0.15 s that follow step just over it.
    b.h.Seconds(2.45);
    EXPECT_EQ(b.manager->totalPopups, 0) << "the wave's popups are read 2.5 s after the start";
    b.h.Seconds(0.15);
    EXPECT_EQ(b.manager->totalPopups, 2);
    // Copied because the manager overwrites nextPopupTime after the pick.
    const float first = b.manager->nextPopupTime;
    // Two popups left give 30 / (2 + 1) = 10 s, moved by at most 2 s.
    EXPECT_NEAR(first, 2.5f + 10.0f, 2.0f + 0.02f) << "a third of the wave, +-20 %";
    while (!b.panel->activeSelf()) b.h.Frames(1);
    // Left open past the schedule's end: the second popup is then never shown.
    b.h.Seconds(40);
    // Taken before the click, because the next gap is counted from the close, 1.65 s after it.
    const float pickedAt = engine::Time::time();
    b.buttons[0]->OnClick();
    b.h.Seconds(1.8);
    // One popup is left, so the gap is 30 / (1 + 1) = 15 s, give or take 3 s. The pick comes after
    // the 30 s wave has run out, so a gap worked out from the remaining time could not reach this
    // value.
    EXPECT_NEAR(b.manager->nextPopupTime, pickedAt + 1.65f + 15.0f, 3.0f + 0.05f)
        << "half the whole wave, not of what is left";
    // Runs past the latest time the second popup could be due, 19.65 s after the pick. The counter
    // stays at 1 because a dropped popup is not counted.
    b.h.Seconds(30);
    EXPECT_FALSE(b.panel->activeSelf());
    EXPECT_EQ(b.manager->waveInfoText->text(), "WAVE: 1 / 2");
}

TEST(BoosterPopups, TheOfferShowsDistinctBoostersAndHidesSpareButtons) {
    // Fewer buttons than the five boosters, exactly as many, and more.
    for (int count : {3, 5, 7}) {
        SCOPED_TRACE(count);
        Boosters b;
        b.Build({Wave(60, 1)}, count);
        b.h.Seconds(2.6);
        // Opened directly instead of waiting for the schedule, but only after the init has run.
        b.manager->ShowBoosterSelectionPanel();
        std::set<BoosterType> offered;
        for (int j = 0; j < count; ++j) {
            BM::BoosterSelectionButton* button = b.buttons[static_cast<std::size_t>(j)];
            if (j < 5) {
                EXPECT_TRUE(button->gameObject().activeSelf());
                offered.insert(button->boosterType);
                EXPECT_EQ(button->boosterName->text(),
                          BM::BoosterSelectionButton::FormatBoosterName(button->boosterType));
            } else {
                EXPECT_FALSE(button->gameObject().activeSelf()) << "no sixth booster to offer";
            }
        }
        // The set swallows duplicates, so its size reaches the number of filled buttons only if no
        // booster is offered twice.
        EXPECT_EQ(offered.size(), static_cast<std::size_t>(std::min(count, 5)));
    }
    const auto offers = kdtest::OutcomesOverSeeds(6, [](std::uint32_t seed) {
        Boosters b;
        b.Build({Wave(60, 1)});
        b.h.Seconds(2.6);
        // Seeded after the init and right before the offer, so the results differ through the
        // offer's own draws alone.
        engine::Random::InitState(seed);
        b.manager->ShowBoosterSelectionPanel();
        // A list and not a set, so the same three boosters in another order count as a different
        // offer.
        std::vector<BoosterType> offer;
        for (BM::BoosterSelectionButton* button : b.buttons) offer.push_back(button->boosterType);
        return offer;
    });
    EXPECT_GT(offers.size(), 2u) << "the offer and its order are drawn";
}

TEST(BoosterPopups, APickLandsClosesAndRestartsOnRealTimeWhilePaused) {
    Boosters b;
    // Lightning starts out owned with two stars. The pick is random and may be lightning itself,
    // which is why the star checks below have two expected values.
    engine::Prefs::SetString(BoosterManager::SaveKey, R"({"progressList":[{"type":0,"level":0,"stars":2}]})");
    b.Build({Wave(60, 1)});
    b.h.Seconds(6);  // past the scheduler's delayed start: the lightning loop waits its cooldown
    b.manager->ShowBoosterSelectionPanel();
    // From here game time stands still while the harness goes on stepping frames, so whatever
    // still moves has to run on real time.
    b.gm->PauseGame(false);
    BM::BoosterSelectionButton* button = b.buttons[1];
    const BoosterType picked = button->boosterType;
    button->OnClick();
    EXPECT_FALSE(b.manager->buttonsGroup->interactable) << "one pick per popup";
    b.h.Frames(3);
    EXPECT_GT(button->flashImage->alpha(), 0.2f) << "the tap flashes, also while paused";
    engine::GameObject* icon = b.h.rt().Find("JumpingIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->transform().parent(), b.container);

    // With the three frames above this makes 0.35 s since the click, just before the landing at
    // about 0.4 s. The next 0.15 s step over it.
    b.h.Seconds(0.3);
    EXPECT_EQ(b.manager->boosterProgress.at(picked).Stars, picked == BoosterType::LightningStrike ? 2 : 0)
        << "no star before the landing";
    EXPECT_EQ(kdtest::sounds::OneShots(b.h.rt(), "Booster Upgrade"), 0);
    b.h.Seconds(0.15);
    EXPECT_EQ(kdtest::sounds::OneShots(b.h.rt(), "Booster Upgrade"), 1) << "the landing is heard";
    EXPECT_EQ(b.manager->boosterProgress.at(picked).Stars, picked == BoosterType::LightningStrike ? 3 : 1);
    // The stored text held only type 0 at the start, so finding another picked type in it shows
    // that the landing saved the records.
    EXPECT_NE(
        engine::Prefs::GetString(BoosterManager::SaveKey).find("\"type\":" + std::to_string(static_cast<int>(picked))),
        std::string::npos);
    EXPECT_TRUE(b.panel->activeSelf());

    // Now about 1.55 s after the click, 0.1 s before the close at 1.65 s; the 0.2 s below step
    // past it.
    b.h.Seconds(1.05);
    EXPECT_TRUE(b.panel->activeSelf()) << "still open 1.1 s after the landing";
    b.h.Seconds(0.2);
    EXPECT_FALSE(b.panel->activeSelf()) << "closed 1.25 s of real time after the landing, while paused";
    EXPECT_TRUE(b.manager->buttonsGroup->interactable);
    EXPECT_EQ(b.manager->waveInfoText->text(), "WAVE: 1 / 1");
    EXPECT_EQ(b.h.rt().Find("JumpingIcon"), nullptr);
    // Every owned booster comes on at once, the picked one and the lightning.
    EXPECT_TRUE(b.Effect(picked)->activeSelf());
    // Both effects are on although the game is paused, because a start after a pick skips the
    // first cooldown.
    EXPECT_TRUE(b.Effect(BoosterType::LightningStrike)->activeSelf());
    EXPECT_EQ(b.ErrorCount(), 0);
}

TEST(BoosterPopups, AWayHomeInsideTheCloseDelayCancelsItWithTheIcon) {
    Boosters b;
    b.Build({Wave(60, 1)});
    b.h.Seconds(2.6);
    b.manager->ShowBoosterSelectionPanel();
    b.buttons[0]->OnClick();
    // After the landing at about 0.4 s and before the close at 1.65 s, so the scene changes while
    // the close is still pending.
    b.h.Seconds(0.6);
    // An empty scene stands in for home, whose own fly-ins and typing would run tweens of theirs.
    engine::Scenes::Register("Empty Home", [](engine::Runtime&) {});
    b.h.rt().LoadScene("Empty Home");
    // Long enough for the old close to have come due, had it survived the change of scene.
    b.h.Seconds(2.0);
    EXPECT_EQ(b.ErrorCount(), 0) << "nothing of the old popup runs in the next scene";
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST(BoosterPopups, NoWaveDataAtTheInitLogsOneErrorAndLeavesBoostersOff) {
    for (const char* why : {"no entry at the level", "a level past the table"}) {
        SCOPED_TRACE(why);
        Boosters b;
        // An owned booster is stored, so there is something that must not be switched on.
        engine::Prefs::SetString(BoosterManager::SaveKey, R"({"progressList":[{"type":2,"level":3,"stars":1}]})");
        // Compared as a std::string, since comparing two char pointers would compare addresses and
        // not text.
        if (std::string(why) == "no entry at the level") {
            b.Build({nullptr});
        } else {
            b.Build({Wave(30, 2)});
            // Set before any time has passed, so the init finds level 5 in a table that has only
            // row 0.
            b.spawner->currentLevel = 5;
        }
        // Passes both the manager's init at 2.5 s and the scheduler's delayed start at 5 s, so an
        // error repeated by either would raise the count.
        b.h.Seconds(12);
        EXPECT_EQ(b.ErrorCount(), 1);
        EXPECT_TRUE(b.h.log().Contains(engine::LogLevel::Error, "BoosterManager: no wave data"));
        EXPECT_FALSE(b.panel->activeSelf());
        EXPECT_FALSE(b.Effect(BoosterType::LaserStrike)->activeSelf());
    }
}

}  // namespace
