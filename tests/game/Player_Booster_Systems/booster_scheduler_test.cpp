// The scheduler: which boosters run, each cycle's cooldown and duration with its two random
// draws, the immediate start after a pick, effects that disappear, and the hired guns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "booster_fixture.h"
#include "content/player/PlayerShip.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "game/Player_Systems/HiredGun.h"
#include "game/Player_Systems/HiredGunSquad.h"
#include "support/Pause.h"

namespace {

using namespace boostertest;
using BM::BoosterImplementer;
using BM::BoosterManager;

// Game time at which `object` next switches to `on`, stepping frame by frame; -1 if never.
double NextSwitch(Boosters& b, engine::GameObject* object, bool on, double limit) {
    for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
        if (object->activeSelf() == on) return engine::Time::timeAsDouble();
        b.h.Frames(1);
    }
    return object->activeSelf() == on ? engine::Time::timeAsDouble() : -1;
}

// Each test's battle with a one-wave table. A fresh one replaces the last, so a test can play two.
class BoosterScheduler : public ::testing::Test {
protected:
    Boosters& Fresh() {
        Boosters& b = Replace();
        b.Build({Wave(60, 0)});
        return b;
    }
    // A battle whose stored records own the boosters of `progressRows`, run `seconds` (past the
    // records' load at 2.5 s).
    Boosters& Owning(const std::string& progressRows, double seconds = 2.6) {
        Boosters& b = Replace();
        engine::Prefs::SetString(BoosterManager::SaveKey, R"({"progressList":[)" + progressRows + "]}");
        b.Build({Wave(60, 0)});
        b.h.Seconds(seconds);
        return b;
    }

private:
    // The last battle goes first: the registry and the store are the program's own.
    Boosters& Replace() {
        battle_.reset();
        battle_ = std::make_unique<Boosters>();
        return *battle_;
    }
    std::unique_ptr<Boosters> battle_;
};

TEST_F(BoosterScheduler, UnrandomisedCycleTimesShrinkAndGrowWithThePower) {
    struct Case {
        float base[2];
        float at11[2];
        float at65[2];
    } cases[] = {
        {{30, 10}, {26.7f, 12.2f}, {10.5f, 23}},  {{35, 8}, {31.15f, 9.76f}, {12.25f, 18.4f}},
        {{40, 6}, {35.6f, 7.32f}, {14, 13.8f}},   {{45, 5}, {40.05f, 6.1f}, {15.75f, 11.5f}},
        {{50, 4}, {44.5f, 4.88f}, {17.5f, 9.2f}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BoosterImplementer::CycleCooldown(c.base[0], 1.1f), c.at11[0], 1e-4f);
        EXPECT_NEAR(BoosterImplementer::CycleDuration(c.base[1], 1.1f), c.at11[1], 1e-4f);
        EXPECT_NEAR(BoosterImplementer::CycleCooldown(c.base[0], 6.5f), c.at65[0], 1e-4f);
        EXPECT_NEAR(BoosterImplementer::CycleDuration(c.base[1], 6.5f), c.at65[1], 1e-4f);
    }
}

TEST_F(BoosterScheduler, ACycleWaitsItsCooldownThenStaysOnItsDurationWithDrawsInOrder) {
    Boosters& b = Owning(R"({"type":2,"level":0,"stars":1})");
    // The draws the loop will make: cooldown factor first, then the duration factor.
    const engine::Random::State state = engine::Random::GetState();
    const float f1 = engine::Random::Range(0.8f, 1.2f);
    const float f2 = engine::Random::Range(0.8f, 1.2f);
    engine::Random::Range(0.95f, 1.2f);  // the activation sound's pitch comes between the cycles
    const float f3 = engine::Random::Range(0.8f, 1.2f);
    engine::Random::SetState(state);
    const double start = engine::Time::timeAsDouble();
    b.scheduler->SyncPowerLevels(false);
    engine::GameObject* laser = b.Effect(BoosterType::LaserStrike);
    EXPECT_FALSE(laser->activeSelf()) << "a delayed start begins with a cooldown";
    EXPECT_FALSE(kdtest::ChangesWhilePaused(b.h, 40, [&] { return laser->activeSelf(); }))
        << "the cooldown is game time";
    const double on = NextSwitch(b, laser, true, 60);
    EXPECT_NEAR(on - start, 31.15 * f1, 0.02);
    const double off = NextSwitch(b, laser, false, 60);
    EXPECT_NEAR(off - on, 9.76 * f2, 0.02);
    const double again = NextSwitch(b, laser, true, 60);
    EXPECT_NEAR(again - off, 31.15 * f3, 0.02) << "every cycle draws fresh factors";
    for (int i = 0; i < 5; ++i) {
        if (b.effects[static_cast<std::size_t>(i)] != laser) {
            EXPECT_FALSE(b.effects[static_cast<std::size_t>(i)]->activeSelf());
        }
    }
}

TEST_F(BoosterScheduler, TheDelayedStartComesAtFiveSecondsAndAPickBeforeItReplacesIt) {
    {
        Boosters& b = Fresh();
        b.h.Seconds(4.9);
        EXPECT_FALSE(b.h.log().Contains("DelayedInit: Calling SyncPowerLevels"));
        b.h.Seconds(0.2);
        EXPECT_TRUE(b.h.log().Contains(engine::LogLevel::Info, "DelayedInit: Calling SyncPowerLevels"));
        b.h.Seconds(120);
        for (auto* e : b.effects) EXPECT_FALSE(e->activeSelf()) << "nothing owned, nothing runs";
    }
    {
        Boosters& b = Owning(R"({"type":3,"level":1,"stars":1})", 3);
        b.scheduler->SyncPowerLevels(true);
        EXPECT_TRUE(b.Effect(BoosterType::NeutronBombs)->activeSelf()) << "a pick starts at once";
        b.h.Seconds(3);
        EXPECT_FALSE(b.h.log().Contains("DelayedInit")) << "the pick replaced the delayed start";
    }
}

TEST_F(BoosterScheduler, APickRestartsEveryOwnedBoosterAndLeavesOneThatIsOnRunning) {
    Boosters& b = Owning(R"({"type":1,"level":0,"stars":1},{"type":4,"level":0,"stars":1})");
    engine::GameObject* shields = b.Effect(BoosterType::RestoreShields);
    shields->SetActive(true);  // still on from an earlier cycle
    b.scheduler->SyncPowerLevels(true);
    EXPECT_TRUE(b.Effect(BoosterType::HiredGuns)->activeSelf());
    EXPECT_TRUE(shields->activeSelf());
    EXPECT_FALSE(b.Effect(BoosterType::LaserStrike)->activeSelf());
    // The new loop's first duration switches the one that was on off: 4 x 1.22 x [0.8, 1.2].
    const double off = NextSwitch(b, shields, false, 20);
    EXPECT_GE(off - 2.6, 4 * 1.22 * 0.8 - 0.05);
    EXPECT_LE(off - 2.6, 4 * 1.22 * 1.2 + 0.05);
}

TEST_F(BoosterScheduler, AVeryHighPowerComesBackTheFrameAfterItWentOff) {
    Boosters& b = Owning(R"({"type":0,"level":9,"stars":1})");
    b.scheduler->SyncPowerLevels(true);
    engine::GameObject* lightning = b.Effect(BoosterType::LightningStrike);
    const double off = NextSwitch(b, lightning, false, 40);
    ASSERT_GT(off, 0);
    b.h.Frames(1);
    EXPECT_TRUE(lightning->activeSelf()) << "a negative cooldown resumes in the next frame";
}

TEST_F(BoosterScheduler, AnEffectDestroyedWhileOnEndsItsLoopQuietly) {
    Boosters& b = Owning(R"({"type":2,"level":0,"stars":1},{"type":3,"level":0,"stars":1})");
    b.scheduler->SyncPowerLevels(true);
    b.h.rt().Destroy(b.Effect(BoosterType::LaserStrike));
    b.h.Seconds(60);
    EXPECT_EQ(b.ErrorCount(), 0) << "the switch-off checks the object too";
}

TEST_F(BoosterScheduler, DisablingTheSchedulerSwitchesEveryEffectOffAndStopsTheLoops) {
    Boosters& b = Owning(R"({"type":1,"level":0,"stars":1},{"type":2,"level":0,"stars":1})");
    b.scheduler->SyncPowerLevels(true);
    b.h.rt().Destroy(b.Effect(BoosterType::RestoreShields));
    b.h.Frames(1);
    b.scheduler->SetEnabled(false);
    for (auto* e : {b.Effect(BoosterType::HiredGuns), b.Effect(BoosterType::LaserStrike)})
        EXPECT_FALSE(e->activeSelf());
    b.h.Seconds(80);
    EXPECT_FALSE(b.Effect(BoosterType::HiredGuns)->activeSelf()) << "no loop survives";
    EXPECT_EQ(b.ErrorCount(), 0);
}

TEST_F(BoosterScheduler, EachSwitchOnOfTheHiredGunsBringsWorkingGuns) {
    Boosters& b = Fresh();
    engine::GameObject* squadObject = b.Effect(BoosterType::HiredGuns);
    auto* squad = squadObject->AddComponent<Player_Systems::HiredGunSquad>();
    squad->gunPrefab = content::kHiredGunTemplate;
    squad->posts.resize(3);
    squad->posts[1].localPosition = {1, 0, 0};
    b.h.Frames(1);
    squadObject->SetActive(false);
    squadObject->SetActive(true);
    ASSERT_EQ(squad->liveGuns(), 3);
    engine::GameObject* first = squad->posts[0].gun.Get();
    EXPECT_NE(first->GetComponent<HiredGun>(), nullptr);
    EXPECT_FLOAT_EQ(squad->posts[1].gun->transform().localPosition().x, 1.0f);
    // Longer on than a gun's lifetime: the guns remove themselves...
    b.h.Seconds(31);
    EXPECT_EQ(squad->liveGuns(), 0);
    squadObject->SetActive(false);
    squadObject->SetActive(true);
    EXPECT_EQ(squad->liveGuns(), 3) << "...and the next switch-on brings them back";
    // A short period off and on keeps the guns that are still there.
    engine::GameObject* kept = squad->posts[2].gun.Get();
    b.h.Seconds(5);
    squadObject->SetActive(false);
    squadObject->SetActive(true);
    EXPECT_EQ(squad->posts[2].gun.Get(), kept);
}

}  // namespace
