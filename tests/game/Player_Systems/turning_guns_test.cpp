// The hired guns' snaps and lifetime, and the helper ships' sweep.
#include <gtest/gtest.h>

#include "game/Player_Systems/HelperShip.h"
#include "game/Player_Systems/HiredGun.h"
#include "ship_fixture.h"

namespace {

using shiptest::Off;

// Steps a hired gun and a helper ship through simulated time and compares their rotations with
// angles worked out by hand. One fixture owns a gun that turns 30 degrees once a second, the other
// a helper that swings between two bounds. The tests advance the harness clock, then read the
// transform or the component's own fields. The time scale is global state, so both fixtures set it
// back to 1 after a test that paused it.
float Z(const engine::Transform& t) {
    float z = engine::EulerAngles(t.rotation()).z;
    // Angles over 180 fold to their negative twin, so 350 reads as -10, a small turn backwards.
    return z > 180.0f ? z - 360.0f : z;
}

struct Snaps : ::testing::Test {
    kdtest::Harness h;
    HiredGun* gun = nullptr;
    engine::Ref<engine::GameObject> object;
    void SetUp() override {
        engine::GameObject* g = h.rt().CreateGameObject("HiredGun");
        gun = g->AddComponent<HiredGun>();
        // The Ref turns false once the object is destroyed, which the raw gun pointer cannot show.
        object = g;
    }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
};

TEST_F(Snaps, ThirtyDegreesEverySecondEachInATenthOfASecond) {
    h.Seconds(0.95);
    EXPECT_LT(Off(gun->transform().rotation(), 0), 1e-3f);
    while (!gun->isSnapping && h.rt().frameTime() < 2.0) h.Frames(1);
    EXPECT_NEAR(h.rt().frameTime(), 1.0, 0.02);
    // Eased in and out: a sixth of the snap's time turns it 7 % of the way, not a sixth.
    const float k = 1.0f / 6.0f;
    // The curve gives 3/36 - 2/216 = 0.074 of 30 degrees, about 2.2. A linear turn would stand at
    // 5 and miss the tolerance.
    EXPECT_NEAR(Z(gun->transform()), 30.0f * (3 * k * k - 2 * k * k * k), 0.5f);
    h.Frames(2);
    EXPECT_TRUE(gun->isSnapping);
    EXPECT_GT(Z(gun->transform()), 1.0f);
    EXPECT_LT(Z(gun->transform()), 29.0f);
    h.Seconds(0.1);
    EXPECT_FALSE(gun->isSnapping);
    EXPECT_LT(Off(gun->transform().rotation(), 30), 1e-3f) << "lands exactly on the target";
    h.Seconds(1.0);
    EXPECT_LT(Off(gun->transform().rotation(), 60), 1e-3f);
}

TEST_F(Snaps, TargetsAddUpWhateverTheRotationDidInBetweenAndALongFrameLandsOnTarget) {
    h.Seconds(0.5);
    // The target is a running total, so the snap still ends at 30. A turn added to the knocked
    // rotation would end at 40.
    gun->transform().SetRotation(engine::Euler(0, 0, 10));  // knocked aside between snaps
    h.Seconds(0.55);                                        // the snap has begun
    h.rt().Frame(0.3);                                      // a long frame ends it
    EXPECT_FALSE(gun->isSnapping);
    EXPECT_LT(Off(gun->transform().rotation(), 30), 1e-4f);
}

TEST_F(Snaps, AZeroDurationSnapIsDoneAtOnce) {
    gun->snapDuration = 0.0f;
    h.Seconds(1.02);
    EXPECT_FALSE(gun->isSnapping);
    EXPECT_LT(Off(gun->transform().rotation(), 30), 1e-4f);
    engine::Time::SetTimeScale(0.0f);
    h.Frames(3);
    EXPECT_LT(Off(gun->transform().rotation(), 30), 1e-4f) << "no NaN from a paused frame";
}

TEST_F(Snaps, DestroyedThirtySecondsOfGameTimeAfterEachEnable) {
    h.Seconds(10);
    engine::Time::SetTimeScale(0.0f);
    // Ten seconds count before the pause and none during it. The next 19.9 make 29.9, and the last
    // 0.2 crosses 30.
    h.Seconds(40);
    EXPECT_TRUE(object) << "the countdown holds while paused";
    engine::Time::SetTimeScale(1.0f);
    h.Seconds(19.9);
    EXPECT_TRUE(object);
    h.Seconds(0.2);
    h.Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(Snaps, SwitchedOffInTimeItLivesAndOnAgainItStartsAFreshCountdown) {
    // The snap that began at 10.0 would end at 10.1, so the gun is held at an angle that is no
    // multiple of 30.
    h.Seconds(10.05);  // in the middle of a snap
    ASSERT_TRUE(gun->isSnapping);
    gun->gameObject().SetActive(false);
    const engine::Quaternion held = gun->transform().rotation();
    h.Seconds(60);
    ASSERT_TRUE(object) << "switched off in time: never destroyed";

    gun->gameObject().SetActive(true);
    EXPECT_FALSE(gun->isSnapping) << "the cut-off snap is dropped";
    h.Frames(1);
    EXPECT_LT(engine::Angle(gun->transform().rotation(), held), 1e-4f) << "it starts from where it stands";
    h.Seconds(1.2);
    EXPECT_LT(engine::Angle(gun->transform().rotation(), held * engine::AngleAxis(30, {0, 0, 1})), 1e-3f);
    // With the single frame and the 1.2 s before it this comes to just over 29.8 s since the
    // enable, still short of 30.
    h.Seconds(28.6);
    EXPECT_TRUE(object);
    h.Seconds(0.3);
    EXPECT_FALSE(object);
}

struct Sweep : ::testing::Test {
    kdtest::Harness h;
    Player_Systems::HelperShip* helper = nullptr;
    void SetUp() override {
        // Under a turned mount: the sweep is relative to it.
        engine::GameObject* mount = h.rt().CreateGameObject("Mount");
        // With the mount at 40, a local angle of 10 must read as 50 in world space, which tells
        // the two apart.
        mount->transform().SetRotation(engine::Euler(0, 0, 40));
        helper = h.rt().CreateGameObject("HelperShip", &mount->transform())->AddComponent<Player_Systems::HelperShip>();
        helper->rotationSpeed = 100.0f;
        helper->minAngle = -10.0f;
        helper->maxAngle = 10.0f;
    }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
};

TEST_F(Sweep, BoundsAreHitExactlyAndTheSweepTurnsBack) {
    h.rt().Frame(0.001);
    EXPECT_NEAR(helper->currentAngle, -10.0f + 0.1f, 1e-3f) << "starts at the lower bound";
    // A step of 0.3 s at 100 degrees a second is 30 degrees, from -9.9 to 20.1. The angle stops on
    // the bound and the excess is dropped, not reflected.
    h.rt().Frame(0.3);  // would pass 10 by far
    EXPECT_FLOAT_EQ(helper->currentAngle, 10.0f);
    EXPECT_EQ(helper->direction, -1);
    EXPECT_LT(Off(helper->transform().localRotation(), 10), 1e-3f);
    EXPECT_LT(Off(helper->transform().rotation(), 50), 1e-3f);
    h.rt().Frame(0.1);
    EXPECT_NEAR(helper->currentAngle, 0.0f, 1e-3f);
    h.rt().Frame(0.3);
    EXPECT_FLOAT_EQ(helper->currentAngle, -10.0f);
    EXPECT_EQ(helper->direction, 1);
    engine::Time::SetTimeScale(0.0f);
    h.Frames(10);
    EXPECT_FLOAT_EQ(helper->currentAngle, -10.0f) << "holds while paused";
}

TEST(SweepDefaults, ADefaultSweepTakesThreeMinutes) {
    kdtest::Harness h;
    auto* helper = h.rt().CreateGameObject("HelperShip")->AddComponent<Player_Systems::HelperShip>();
    // Half of a 180-second pass brings the angle from the lower bound to the middle, still on the
    // way up.
    h.Seconds(90);
    EXPECT_NEAR(helper->currentAngle, 0.0f, 0.1f);
    EXPECT_EQ(helper->direction, 1);
}

}  // namespace
