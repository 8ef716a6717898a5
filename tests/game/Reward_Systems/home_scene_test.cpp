// The reward panels as the home scene builds them: what each holds and how it is wired.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/DailyReward.h"
#include "game/Reward_Systems/Spinner.h"
#include "game/Ui_Systems/ButtonUsageController.h"
#include "support/Harness.h"

using namespace Reward_Systems;

namespace {

// Reads the loaded scene and never spins the wheel, so a failure here points at what the scene
// holds, not at the spin logic.
TEST(HomeRewards, TheWheelHasEightPricedSegmentsItsSoundsAndItsGate) {
    kdtest::Harness h;
    h.Load("Home");
    h.Frames(2);
    auto* spinner = h.Find<Spinner>(true);
    ASSERT_NE(spinner, nullptr);
    ASSERT_TRUE(spinner->wheelTransform);
    // The count is of direct children, and the loop below demands a SpinnerItem in each one, so a
    // decorative object placed straight under wheelTransform would fail the test.
    EXPECT_EQ(spinner->wheelTransform->childCount(), Spinner::NUMBER_OF_SEGMENTS);
    for (engine::Transform* segment : spinner->wheelTransform->children()) {
        auto* item = segment->gameObject().GetComponentInChildren<SpinnerItem>(true);
        ASSERT_NE(item, nullptr) << segment->gameObject().name();
        EXPECT_GT(item->coins, 0);
        // The label on the wheel is the bare number: a segment worth 50 must read "50". The "
        // COINS" suffix belongs to the result panel's text.
        EXPECT_EQ(item->coinText->text(), std::to_string(item->coins));
    }
    for (auto* source :
         {&spinner->spinStart, &spinner->spinLoop, &spinner->spinEnd, &spinner->detector, &spinner->resultShow}) {
        // Fatal, because the next line reads the clip through this reference. A source that exists
        // but has no clip fails there instead.
        ASSERT_TRUE(*source) << source->label();
        EXPECT_TRUE((*source)->clip) << source->label();
    }
    EXPECT_TRUE(spinner->spinLoop->loop);
    ASSERT_TRUE(spinner->usageController);
    EXPECT_EQ(spinner->usageController->requiredLevelsToUnlock, 5);
    EXPECT_TRUE(spinner->uiCamera) << "set in the scene, so no fallback warning";
    EXPECT_FALSE(h.log().Contains("UI Camera not assigned"));
}

TEST(HomeRewards, DailyRewardsHaveSevenDaysAndTheirTestFlagsOff) {
    kdtest::Harness h;
    h.Load("Home");
    h.Frames(2);
    auto* daily = h.Find<DailyReward>();
    ASSERT_NE(daily, nullptr) << "on an object active at load, so its marker shows at once";
    EXPECT_FALSE(daily->testMode);
    EXPECT_FALSE(daily->ignoreTimeRestriction);
    EXPECT_FALSE(daily->simulateTimePassing);
    // Fatal, because the loop below indexes 0 to 6 without looking at the size again.
    ASSERT_EQ(daily->rewardButtons.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(daily->rewardButtons[i]) << i;
        EXPECT_GT(daily->rewardButtons[i]->rewardAmount, 0);
        // Pins the flag in both directions: index 6, the seventh day, must have it, and indexes 0
        // to 5 must not.
        EXPECT_EQ(daily->rewardButtons[i]->isLastBtn, i == 6);
    }
    EXPECT_TRUE(daily->rewardNotificationIndicator->activeSelf()) << "a fresh game has day 1 waiting";
}

TEST(HomeRewards, ChallengeLinesEachHaveRewardsAndTheMarkerShowsOnAFreshGame) {
    kdtest::Harness h;
    h.Load("Home");
    h.Frames(2);
    auto* manager = h.Find<DailyChallengeRewardsManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->lineCount(), 2);
    bool gems = false;
    for (const auto& line : manager->scrollLines) {
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->rewardButtons.empty()) << line->gameObject().name();
        // The flag gathers over all lines, so one gem button anywhere is enough; a line without
        // gems is no failure.
        for (const auto& b : line->rewardButtons) gems = gems || b->rewardType == ChallengeRewardType::Gems;
    }
    EXPECT_TRUE(gems) << "some days pay gems";
    EXPECT_EQ(manager->scrollLines[0]->currentState, RewardState::Available);
    // On a fresh game the marker is on while the come-back-tomorrow pop exists but stays hidden,
    // since the first line is still available.
    EXPECT_TRUE(manager->notification->activeSelf());
    EXPECT_TRUE(manager->comeBackTomorrowPop);
    EXPECT_FALSE(manager->comeBackTomorrowPop->activeSelf());
}

}  // namespace
