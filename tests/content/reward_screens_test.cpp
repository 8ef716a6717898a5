// The three reward panels of the home screen as the player sees them, against stored
// screenshots. The wall clock is fixed so that what is claimable does not depend on the day.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/DailyReward.h"
#include "support/Golden.h"
#include "support/Harness.h"

namespace {

using namespace std::chrono;
using engine::Prefs;
using Management_Systems::GameDataKeys;

// Holds the harness and the clock override for the panel tests. The harness is a member, so it is
// already built when SetUp runs and when a test body writes its preferences. Each test therefore
// stores the player's progress first and then calls Open, which loads the scene that reads it.
struct RewardScreens : ::testing::Test {
    // This gives 18:00 on 30 December 2026. The stored claim times in the tests are chosen by
    // their distance from it: 5 PM on the 29th is 25 hours back, 9 AM on the 29th is 33 hours
    // back, and 9 AM on the 30th is 9 hours back.
    void SetUp() override { engine::Clock::SetFake(sys_days(year{2026} / December / 30) + hours{18}); }
    void TearDown() override { engine::Clock::UseSystem(); }
    // Home after its start, then a tap on a bottom-menu button and the panel's fly-in.
    void Open(const char* menuButton) {
        h.Load("Home");
        h.Seconds(1.0);
        // ASSERT_TRUE leaves only Open when it fails, and the calling test carries on to its
        // comparison. The name must belong to an object of the loaded scene, because the result of
        // Find is dereferenced at once.
        ASSERT_TRUE(engine::EventSystem::current()->Click(*h.rt().Find(menuButton)));
        h.Seconds(1.0);
    }
    kdtest::Harness h;
};

TEST_F(RewardScreens, WheelReadyToSpin) {
    Prefs::SetInt(GameDataKeys::LevelKey, 5);
    Open("WheelButton");
    kdtest::ExpectMatchesGolden(h.renderer(), "reward_wheel");
}

TEST_F(RewardScreens, DailyRewardsOnDayFour) {
    Prefs::SetString(Reward_Systems::DailyReward::LAST_REWARD_TIME_KEY, "12/29/2026 5:00:00 PM");
    // The stored day counts from 0, so 3 is day four, and the three leading ones below mark days
    // one to three as collected.
    Prefs::SetInt(Reward_Systems::DailyReward::CURRENT_DAY_KEY, 3);
    Prefs::SetString(Reward_Systems::DailyReward::COLLECTED_DAYS_KEY, "1,1,1,0,0,0,0");
    Open("DailyRewardsButton");
    kdtest::ExpectMatchesGolden(h.renderer(), "reward_daily");
}

TEST_F(RewardScreens, ChallengesOnDayThreeWithOneRewardTaken) {
    using M = Reward_Systems::DailyChallengeRewardsManager;
    Prefs::SetInt(M::CURRENT_DAY_KEY, 2);
    Prefs::SetString(M::LAST_CLAIM_TIMESTAMP_KEY, "2026-12-29T09:00:00.0000000+00:00");
    Prefs::SetString(M::TAPPED_BUTTONS_KEY, "2:0");
    Open("ChallengeRewardsButton");
    kdtest::ExpectMatchesGolden(h.renderer(), "reward_challenges");
}

// Claimed, claimable, waiting and still to come: each day of the ladder says which it is.
TEST_F(RewardScreens, EachDailyDayShowsItsOwnState) {
    struct Case {
        const char* lastClaim;  // "" for never
        int currentDay;
        const char* collected;
        std::vector<std::string> tags;  // per day, "" for none
    };
    // The second row claims at 9:00 with the clock at 18:00, so 9 hours of a 24-hour wait are gone
    // and day four reads "IN 15 H". In the third row 33 hours have passed, so the day at index 6,
    // the last, can be claimed.
    const Case cases[] = {
        {"", 0, "", {"CLAIM NOW", "", "", "", "", "", ""}},
        {"12/30/2026 9:00:00 AM", 3, "1,1,1,0,0,0,0", {"CLAIMED", "CLAIMED", "CLAIMED", "IN 15 H", "", "", ""}},
        {"12/29/2026 9:00:00 AM",
         6,
         "1,1,1,1,1,1,0",
         {"CLAIMED", "CLAIMED", "CLAIMED", "CLAIMED", "CLAIMED", "CLAIMED", "CLAIM NOW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collected);
        kdtest::Harness fresh;
        // With an empty lastClaim the key is left unwritten, so the first row runs as a player who
        // has never claimed.
        if (*c.lastClaim) Prefs::SetString(Reward_Systems::DailyReward::LAST_REWARD_TIME_KEY, c.lastClaim);
        Prefs::SetInt(Reward_Systems::DailyReward::CURRENT_DAY_KEY, c.currentDay);
        Prefs::SetString(Reward_Systems::DailyReward::COLLECTED_DAYS_KEY, c.collected);
        fresh.Load("Home");
        fresh.Seconds(1.0);
        ASSERT_TRUE(engine::EventSystem::current()->Click(*fresh.rt().Find("DailyRewardsButton")));
        fresh.Seconds(1.0);
        for (int day = 0; day < 7; ++day) {
            engine::Transform* tag = fresh.rt().Find("Day" + std::to_string(day + 1))->transform().Find("Tag");
            ASSERT_NE(tag, nullptr);
            // A tag that is switched off, itself or through a parent, counts as "", so its label
            // is not read and leftover text in a hidden tag cannot fail the case.
            const bool shown = tag->gameObject().activeInHierarchy();
            const std::string text =
                shown ? tag->Find("Label")->gameObject().GetComponent<engine::Text>()->text() : std::string();
            EXPECT_EQ(text, c.tags[static_cast<std::size_t>(day)]) << "day " << day + 1;
        }
    }
}

}  // namespace
