/*
 * Drives a Mothership and its small ships frame by frame through a simulated battle and compares
 * their public fields with values worked out by hand. The fixture builds the mothership in code,
 * lets a callback change its fields before the first frame, then runs that frame so the boundaries
 * and hover centre exist when a test reads them. Small ships come from a template that has to be
 * registered by name before a mothership can release them. Damage is dealt by direct calls, and
 * the shared coins, effects and sounds show what a kill gave. The last case flies a small ship
 * alone, with no mothership.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "game/Enemy_Systems/Mothership_Systems/Mothership.h"
#include "game/Enemy_Systems/Mothership_Systems/SmallSpaceship.h"
#include "game/Player_Systems/PlayerController.h"
#include "support/Chance.h"

using Enemy_Systems::Mothership_Systems::Mothership;
using Enemy_Systems::Mothership_Systems::SmallSpaceship;
using engine::Vector3;

namespace {

// The mothership finds its small ships through the name in spawnObject, so the template has to
// exist before one is due. A maxHealth of 2 lets one point of damage be a plain hit and the second
// a kill.
void RegisterShipTemplates() {
    engine::Templates::Register("t-small", [](engine::Runtime& rt) {
        engine::GameObject* g = rt.CreateGameObject("t-small");
        g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("t-unit"));
        g->AddComponent<Effects_Systems::HitEffect>();
        g->AddComponent<SmallSpaceship>()->maxHealth = 2;
        return g;
    });
}

struct MothershipTest : ::testing::Test, enemytest::Battle {
    Mothership* m = nullptr;
    // Becomes false once the object is destroyed, which the raw pointer m cannot show. After a
    // death, test this and leave m alone.
    engine::Ref<engine::GameObject> object;

    MothershipTest() { RegisterShipTemplates(); }
    // The callback runs after the component is added but before the first frame, so values such as
    // padding are in place when the boundaries are computed from them. Changing them after Make
    // would be too late for that.
    template <class Tune>
    void Make(Vector3 at, Tune tune) {
        engine::GameObject* g = h.rt().CreateGameObject("Mothership");
        g->transform().SetPosition(at);
        g->AddComponent<Effects_Systems::HitEffect>();
        m = g->AddComponent<Mothership>();
        m->spawnObject = "t-small";
        // Equal ends take the chance out of the interval: small ships come exactly 1 s apart,
        // which the timed checks below rely on.
        m->spawnIntervalMin = m->spawnIntervalMax = 1.0f;
        tune(*m);
        object = g;
        h.Frames(1);
    }
    void Make(Vector3 at) {
        Make(at, [](Mothership&) {});
    }
    std::vector<SmallSpaceship*> SmallShips() { return h.rt().FindObjectsByType<SmallSpaceship>(); }
    // Euler angles are read here as 0 to 360, so a tilt to the negative side arrives as a large
    // number. 345 becomes -15, while 15 stays 15.
    float ZAngle() const {
        float z = m->transform().eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(MothershipTest, FliesStraightToTheMiddleAtEightyPercentThenHovers) {
    Make({3, 10.5f, 0}, [](Mothership& t) { t.spawnObject = ""; });
    const float bx = 5.0625f;  // half the view's width at this camera
    EXPECT_NEAR(m->leftBoundary, -bx + 0.5f, 1e-3f);
    EXPECT_NEAR(m->rightBoundary, bx - 0.5f, 1e-3f);
    // The view runs from -9 to 9, so eighty percent of the way up is -9 + 14.4 = 5.4. Other cases
    // create the ship at (0, 5.4) so that it has no distance to cover.
    EXPECT_NEAR(m->targetYPosition, -9.0f + 0.8f * 18.0f, 1e-3f);
    // The band is 2 x 4.5625 = 9.125 wide, more than the sway's 5, so the range is left uncut.
    EXPECT_NEAR(m->horizontalRange, 5.0f, 1e-6f) << "the band is wider than the sway";
    const Vector3 goal = m->startPosition;
    EXPECT_NEAR(goal.x, 0.0f, 1e-4f);
    const Vector3 start(3, 10.5f, 0);
    const float journey = engine::Distance(start, goal);
    int frames = 0;
    // The cap of 600 frames, 10 s, keeps a ship that does not arrive from hanging the run; the
    // travel time check then fails instead.
    while (!m->isInPosition && frames < 600) {
        h.Frames(1);
        ++frames;
        if (!m->isInPosition) {
            // On the straight line from where it was made.
            const Vector3 p = m->transform().position();
            const Vector3 along = engine::Normalized(goal - start);
            // With a unit vector along the course, the length of the cross product is the distance
            // from the line, so 0 means no sideways drift.
            EXPECT_NEAR(engine::Magnitude(glm::cross(p - start, along)), 0.0f, 1e-3f);
        }
    }
    // From (3, 10.5) to (0, 5.4) is about 5.92 units. Less the last 0.1, at 3 units a second, that
    // is about 1.94 s or 116 frames, with two frames of slack.
    EXPECT_NEAR(frames / 60.0f, (journey - 0.1f) / 3.0f, 2.0f / 60.0f) << "3 units a second, done within 0.1";
    EXPECT_EQ(m->transform().position(), goal) << "placed exactly on the hover centre";
    // The loop stops on the very frame of arrival, so the hover clock must read the current time.
    // Both sines are 0 there, and the hover begins without a jump.
    EXPECT_FLOAT_EQ(m->movementStartTime, engine::Time::time());
    // The hover: two sines from the arrival, the sideways one in a band.
    h.Seconds(1.25);
    const float e = engine::Time::time() - m->movementStartTime;
    // The amplitude 2.5 is half of horizontalRange. After 1.25 s, x is sin(2.5) x 2.5, about 1.50,
    // and y is 5.4 + sin(0.625) x 0.5, about 5.69.
    EXPECT_NEAR(m->transform().position().x, std::sin(e * 2.0f) * 2.5f, 1e-3f);
    EXPECT_NEAR(m->transform().position().y, goal.y + std::sin(e * 0.5f) * 0.5f, 1e-3f);
}

TEST_F(MothershipTest, ANarrowViewCutsTheSwayToTheBand) {
    Make({0, 6, 0}, [](Mothership& t) {
        t.padding = 3.0f;  // band [-2.06, 2.06]
        t.spawnObject = "";
    });
    // The band is 2 x 2.0625 = 4.125 wide, narrower than the usual range of 5, so the range
    // shrinks to the band.
    EXPECT_NEAR(m->horizontalRange, m->rightBoundary - m->leftBoundary, 1e-5f);
    float lo = 1e9f, hi = -1e9f;
    // Six seconds hold almost two sideways cycles of about 3.14 s, even after the short flight
    // down from y = 6, so both extremes are reached.
    for (int i = 0; i < 60 * 6; ++i) {
        h.Frames(1);
        lo = std::min(lo, m->transform().position().x);
        hi = std::max(hi, m->transform().position().x);
    }
    EXPECT_GE(lo, m->leftBoundary - 1e-4f);
    EXPECT_LE(hi, m->rightBoundary + 1e-4f);
    EXPECT_GT(hi - lo, 3.5f) << "it still sways across the band";
}

TEST_F(MothershipTest, TiltsBackAndForthWithinItsAngles) {
    Make({0, 5.4f, 0}, [](Mothership& t) { t.spawnObject = ""; });
    float lo = 0, hi = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        h.Frames(1);
        const float z = ZAngle();
        EXPECT_GE(z, -15.0f - 1e-3f);
        EXPECT_LE(z, 15.0f + 1e-3f);
        const Vector3 e = m->transform().eulerAngles();
        // Adding 180 before the modulo and taking it off after folds 359.9999 to -0.0001, so a
        // pitch just under a full turn still counts as 0.
        EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    EXPECT_GT(hi - lo, 5.0f) << "it swings";
    // Both extremes start at 0, so passing 1 degree on either side has to come from a tilt that
    // was really seen.
    EXPECT_TRUE(lo < -1.0f && hi > 1.0f) << "to drawn angles on either side";
}

TEST_F(MothershipTest, ReleasesSmallShipsFromArrivalThatLiveTenSeconds) {
    Make({0, 5.4f, 0});  // already on its hover point
    h.Frames(1);
    ASSERT_TRUE(m->isInPosition);
    auto ships = SmallShips();
    ASSERT_EQ(ships.size(), 1u) << "the first comes the moment it arrives";
    EXPECT_EQ(ships[0]->transform().parent(), nullptr) << "at the scene's top level";
    // Held as a Ref because the ship is expected to vanish during the test, and a raw pointer
    // could not tell.
    engine::Ref<SmallSpaceship> first = ships[0];
    h.Seconds(1.02);
    EXPECT_EQ(SmallShips().size(), 2u) << "then one every interval";
    // Now 1.02 + 8.8 = 9.82 s after the first release, just short of the 10 s life. The next 0.2 s
    // takes it to 10.02.
    h.Seconds(8.8);
    EXPECT_TRUE(first) << "alive for 10 s";
    h.Seconds(0.2);
    EXPECT_FALSE(first) << "gone 10 s after it was made";
    EXPECT_EQ(coins->coins, 0) << "without pay";
    EXPECT_EQ(EffectsNamed("t-death"), 0);
}

TEST_F(MothershipTest, DiesOncePayingAHundredAndItsSmallShipsFlyOn) {
    Make({0, 5.4f, 0});
    // Releases fall at about 0, 1 and 2 s, so 2.1 s gives three ships.
    h.Seconds(2.1);
    ASSERT_EQ(SmallShips().size(), 3u);
    engine::Haptics::ClearRecorded();
    // 100 - 60 leaves 40, so the next call, which deals exactly currentHealth, brings it to 0.
    m->TakeDamage(60);
    EXPECT_GT(m->GetComponent<Effects_Systems::HitEffect>()->currentGlowIntensity, 0) << "a hit flashes";
    EXPECT_FALSE(m->isDead);
    // Two killing calls in one frame: one death; the first lands exactly on 0.
    m->TakeDamage(m->currentHealth);
    EXPECT_TRUE(m->isDead) << "health exactly 0 is a kill";
    m->TakeDamage(50);
    EXPECT_TRUE(m->isDead);
    EXPECT_EQ(coins->coins, 100);
    EXPECT_EQ(EffectsNamed("t-death"), 1);
    EXPECT_EQ(enemytest::Battle::DeathSounds(), 1);
    // The dead ship stays readable until a frame runs, which is why the checks on m come before
    // this line.
    h.Frames(1);
    EXPECT_FALSE(object);
    auto ships = SmallShips();
    ASSERT_EQ(ships.size(), 3u) << "the small ships outlive it";
    ships[0]->TakeDamage(1);
    EXPECT_EQ(coins->coins, 100) << "a small ship's non-killing hit pays nothing";
    ships[0]->TakeDamage(1);  // exactly to 0
    EXPECT_EQ(coins->coins, 101) << "health exactly 0 is a kill";
    ships[0]->TakeDamage(5);
    EXPECT_EQ(coins->coins, 101) << "and its kill exactly one coin";
    EXPECT_EQ(enemytest::Battle::DeathSounds(), 2) << "a small ship's kill is heard, its other hits are not";
    EXPECT_EQ(EffectsNamed("t-death"), 2);
}

TEST_F(MothershipTest, BulletHitsNeedThePlayerShipAndStopAtDeath) {
    Make({0, 5.4f, 0}, [](Mothership& t) { t.spawnObject = ""; });
    // The case means something only while no player controller is registered, so a fixture that
    // began to provide one would stop it here.
    ASSERT_FALSE(Management_Systems::References::PlayerController);
    m->OnParticleCollision(m->gameObject());
    EXPECT_FLOAT_EQ(m->currentHealth, 100.0f);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "spaceshipController reference is null."));
}

TEST_F(MothershipTest, WithoutASmallShipTemplateItSaysSoOnceAndStaysToBeShot) {
    Make({0, 5.4f, 0}, [](Mothership& t) { t.spawnObject = "t-nowhere"; });
    // Three seconds at a 1 s interval cover several releases, so a message logged at each one
    // would push the count above 1.
    h.Seconds(3);
    EXPECT_TRUE(object);
    EXPECT_TRUE(SmallShips().empty());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1) << "said once, not at every interval";
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "spawnObject names no template"));
}

TEST(SmallShipFlight, SlantsForASecondThenBendsTowardStraightDown) {
    enemytest::Battle b;
    RegisterShipTemplates();
    engine::GameObject* g = b.h.rt().Instantiate("t-small", Vector3(0, 5, 0), engine::Identity());
    auto* s = g->GetComponent<SmallSpaceship>();
    b.h.Frames(1);
    const Vector3 slant = s->targetDirection;
    EXPECT_NEAR(engine::Magnitude(slant), 1.0f, 1e-5f);
    // A sideways part no larger than the downward part means 45 degrees or less, and it also
    // forces y to be zero or negative.
    EXPECT_LE(std::fabs(slant.x), -slant.y + 1e-6f) << "at most 45 degrees off straight down";
    const Vector3 from = s->transform().position();
    b.h.Seconds(0.95);
    EXPECT_EQ(s->targetDirection, slant) << "straight on its slant for the first second";
    // 3 units a second for 0.95 s is 2.85 units. The slack of 0.06 is a little more than one
    // frame's travel of 0.05.
    EXPECT_NEAR(engine::Distance(s->transform().position(), from), 3.0f * 0.95f, 0.06f);
    // A course within 45 degrees of straight down has an angle between -135 and -45 degrees, clear
    // of the jump at 180, so the two angles can be compared directly.
    EXPECT_NEAR(std::atan2(s->transform().up().y, s->transform().up().x), std::atan2(slant.y, slant.x), 1e-3f)
        << "its up axis along the course";
    b.h.Seconds(0.1);
    ASSERT_TRUE(s->isAdjustingTrajectory);
    // Each frame the course moves a share 2 x dt of the way to straight down.
    const Vector3 before = s->targetDirection;
    b.h.Frames(1);
    const float f = 2.0f / 60.0f;
    // With f = 1/30, a course of (0.6, -0.8) moves to (0.58, -0.8067) and, scaled back to length
    // 1, becomes about (0.584, -0.812).
    const Vector3 expected = engine::Normalized(before + (Vector3(0, -1, 0) - before) * f);
    EXPECT_NEAR(s->targetDirection.x, expected.x, 1e-5f);
    EXPECT_NEAR(s->targetDirection.y, expected.y, 1e-5f);
    b.h.Seconds(1.5);
    // Ninety more frames leave about (29/30)^90 = 0.047 of the sideways part, slightly more after
    // rescaling, so a tenth is a loose limit.
    EXPECT_LT(std::fabs(s->targetDirection.x), std::fabs(slant.x) * 0.1f + 1e-6f) << "close to straight down";
    const auto sides = kdtest::OutcomesOverSeeds(8, [&](std::uint32_t seed) {
        // Seeding before the ship is made ties its drawn slant to the seed, so the eight outcomes
        // repeat from run to run.
        engine::Random::InitState(seed);
        engine::GameObject* other = b.h.rt().Instantiate("t-small", Vector3(0, 5, 0), engine::Identity());
        b.h.Frames(1);
        const bool toTheRight = other->GetComponent<SmallSpaceship>()->targetDirection.x > 0;
        engine::Destroy(other);
        return toTheRight;
    });
    EXPECT_EQ(sides.size(), 2u) << "the slant is drawn to either side";
}

}  // namespace
