/*
 * Checks two kinds of grid enemy against hand-worked positions and counts: a holder that carries
 * spinning shapes down the screen, and a wave that releases enemies from points on an arc. Each
 * half registers a small template, and its fixture builds the object and runs one frame, so
 * expected times start one frame in. The holder cases follow its slide, fall and return, then the
 * ways it can end: by kills, by its periodic check or by a failed set-up. The arc cases follow the
 * points, the timed volleys, the flight of the enemies and the end of the wave. Much of the
 * checking is about an object that removes itself, because one that stayed would hold up its wave.
 */
#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/ArcEnemy.h"
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/EnemyArcWave.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeEnemy.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeHolder.h"
#include "support/Chance.h"

using Enemy_Systems::Enemy_Grid_Wave_Systems::ArcEnemy;
using Enemy_Systems::Enemy_Grid_Wave_Systems::EnemyArcWave;
using Enemy_Systems::Shape_Enemies::ShapeEnemy;
using Enemy_Systems::Shape_Enemies::ShapeHolder;
using engine::Vector3;

namespace {

// A holder of `count` shapes (health 2) on a spinning child, made like a wave template.
void RegisterHolder(int count) {
    // The count is captured by value because the builder runs later, at Instantiate, when the
    // caller's argument may be gone.
    engine::Templates::Register("t-holder", [count](engine::Runtime& rt) {
        engine::GameObject* g = rt.CreateGameObject("t-holder");
        auto* holder = g->AddComponent<ShapeHolder>();
        // The shapes hang on a child of the holder, so the spin turns them while the holder's own
        // transform carries only the slide and the fall.
        engine::GameObject* spin = rt.CreateGameObject("Spin", &g->transform());
        holder->rotatingTransform = &spin->transform();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* s = rt.CreateGameObject("Shape", &spin->transform());
            // Spreads the shapes one unit apart from x = -1, so three of them sit at -1, 0 and 1.
            s->transform().SetLocalPosition({static_cast<float>(i) - 1.0f, 0, 0});
            s->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("t-unit"));
            s->AddComponent<Effects_Systems::HitEffect>();
            // Two points of health separate a hit that is survived from a kill.
            s->AddComponent<ShapeEnemy>()->health = 2;
        }
        return g;
    });
}

struct Holder : ::testing::Test, enemytest::Battle {
    ShapeHolder* holder = nullptr;
    // Turns false when the holder is destroyed; the plain pointer beside it must not be followed
    // after that.
    engine::Ref<engine::GameObject> object;

    void Make(Vector3 at, int shapes = 3) {
        RegisterHolder(shapes);
        engine::GameObject* g = h.rt().Instantiate("t-holder", at, engine::Identity());
        holder = g->GetComponent<ShapeHolder>();
        object = g;
        // This frame finds the shapes and already moves the slide on by 1/60 s, which later frame
        // counts have to include.
        h.Frames(1);
    }
    // A bad index throws from at() rather than reading past the list.
    ShapeEnemy& Shape(std::size_t i) { return holder->shapeEnemies.at(i).Checked(); }
    float SpinAngle() const { return holder->rotatingTransform->localEulerAngles().z; }
};

TEST_F(Holder, SlidesToTheCentreThenSinksAndSpins) {
    Make({3, 6, 0});
    EXPECT_EQ(holder->startPosition, Vector3(3, 6, 0));
    EXPECT_EQ(holder->initialChildCount, 3);
    EXPECT_TRUE(holder->isMovingToCenter);
    // 3t^2 - 2t^3 from x = 3 to 0 over 0.5 s; one frame has run.
    h.Frames(14);
    // Make's frame plus 14 is 15 frames or 0.25 s, half of the slide. At t = 0.5 the curve gives
    // 0.75 - 0.25 = 0.5, so x is 1.5.
    const float t = 15.0f / 60.0f / 0.5f;
    EXPECT_NEAR(holder->transform().position().x, 3.0f * (1 - (3 * t * t - 2 * t * t * t)), 1e-3f);
    EXPECT_FLOAT_EQ(holder->transform().position().y, 6.0f) << "the slide only moves sideways";
    EXPECT_FLOAT_EQ(SpinAngle(), 0.0f) << "no spin while sliding";
    // 31 frames in total, about 0.517 s, just past the slide. The holder stands exactly on x = 0
    // and has not begun to sink.
    h.Frames(16);
    EXPECT_FALSE(holder->isMovingToCenter);
    EXPECT_EQ(holder->transform().position(), Vector3(0, 6, 0));
    const float y0 = holder->transform().position().y;
    h.Frames(60);
    EXPECT_NEAR(y0 - holder->transform().position().y, 5.0f, 1e-3f) << "sinks 5 units a second";
    // remainder folds the angle into -180 to 180, so a spin the other way, read as 260, becomes
    // -100. The absolute value then accepts either drawn sense.
    const float spun = std::fabs(std::remainder(SpinAngle(), 360.0f));
    EXPECT_NEAR(spun, 100.0f, 0.5f) << "spins 100 degrees a second";
}

TEST_F(Holder, TheSpinSenseIsDrawnEitherWay) {
    const auto senses = kdtest::OutcomesOverSeeds(8, [&](std::uint32_t seed) {
        engine::Random::InitState(seed);
        Make({0, 6, 0});
        const float sense = holder->rotationDirection;
        // Removes this seed's holder before the next one is made; the sense was copied out first.
        engine::Destroy(&holder->gameObject());
        return sense;
    });
    EXPECT_EQ(senses, (std::set<float>{-1.0f, 1.0f}));
}

TEST_F(Holder, AtBottomYItGoesBackToItsStartAndSlidesAgain) {
    Make({2, 5, 0});
    // Half a second of slide and 2.9 s of sinking at 5 units a second put it at 5 - 14.5 = -9.5,
    // just above the turning point.
    h.Seconds(0.5 + 2.9);  // 5 - 14.5 would be below -10
    EXPECT_FALSE(holder->isMovingToCenter);
    EXPECT_GT(holder->transform().position().y, -10.0f);
    // Only half a unit is left, about 6 frames, so the cap of 60 is there to stop a holder that
    // does not turn back from looping forever.
    int frames = 0;
    while (!holder->isMovingToCenter && frames++ < 60) h.Frames(1);
    ASSERT_TRUE(holder->isMovingToCenter) << "reached -10";
    const Vector3 p = holder->transform().position();
    EXPECT_NEAR(p.y, 5.0f, 1e-5f) << "back at its start";
    // The slide restarts within the frame of the return. One frame in, t is about 0.033 and x has
    // moved only from 2 to about 1.993; the lower limit of 1.5 shows that the slide has just
    // begun.
    EXPECT_LT(p.x, 2.0f) << "and sliding to the centre again";
    EXPECT_GT(p.x, 1.5f);
}

TEST_F(Holder, KillingEveryShapeItStartedWithEndsItAtOnce) {
    Make({0, 5, 0});
    std::vector<std::string> order;
    coins->OnCoinsChanged.AddListener([&] {
        // The entry is added first, so the list's size is the number of the current kill. At the
        // second coin both the effect and the sound counts must already be 2.
        order.push_back("coin");
        EXPECT_EQ(EffectsNamed("t-death"), static_cast<int>(order.size())) << "the effect comes first";
        EXPECT_EQ(enemytest::Battle::DeathSounds(), static_cast<int>(order.size())) << "then the sound";
    });
    engine::Haptics::ClearRecorded();
    Shape(0).TakeDamage(1);
    EXPECT_GT(Shape(0).GetComponent<Effects_Systems::HitEffect>()->currentGlowIntensity, 0) << "a hit flashes";
    EXPECT_EQ(enemytest::Battle::DeathSounds(), 0) << "and plays no sound";
    Shape(0).TakeDamage(1);
    // The shape died on the second point, so this third call must not pay or count again, although
    // the object is still there until a frame runs.
    Shape(0).TakeDamage(1);
    EXPECT_EQ(holder->destroyedChildren, 1);
    EXPECT_EQ(coins->coins, 1) << "a shape pays exactly one coin";
    Shape(1).TakeDamage(5);
    // The third kill brings destroyedChildren up to initialChildCount, so the holder ends on the
    // next frame without waiting for its check.
    Shape(2).TakeDamage(5);
    EXPECT_EQ(coins->coins, 3);
    h.Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(Holder, ShapesLostElsewhereAreLeftToTheThreeSecondCheck) {
    Make({0, 5, 0});
    Shape(0).TakeDamage(5);
    // Destroying the object directly skips TakeDamage, so destroyedChildren stays at 1 of 3 and
    // the kill count cannot finish the holder.
    engine::Destroy(&Shape(1).gameObject());  // as the outer bounds do
    engine::Destroy(&Shape(2).gameObject());
    // With the frame from Make, about 2.82 s have passed, just before the check at 3 s. The next
    // 0.3 s crosses it.
    h.Seconds(2.8);
    EXPECT_TRUE(object) << "only kills count toward the end";
    h.Seconds(0.3);
    EXPECT_FALSE(object);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Info, "No shapes remaining - destroying shape holder"));
}

TEST_F(Holder, AHolderWithNoShapesEndsAtItsFirstCheck) {
    // With no shapes there is no kill to trigger the ending, so the timed check is the one way
    // out.
    Make({0, 5, 0}, 0);
    h.Seconds(2.9);
    EXPECT_TRUE(object);
    h.Seconds(0.2);
    EXPECT_FALSE(object) << "it does not hold its wave for good";
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Info, "No shapes remaining - destroying shape holder"));
}

TEST_F(Holder, SwitchedOffAndOnItCountsItsShapesOnce) {
    Make({0, 5, 0});
    object->SetActive(false);
    // Switching on again must not add the same shapes a second time. A count of 6 would leave
    // three kills short of the total, and the holder would still be there a frame later.
    object->SetActive(true);
    EXPECT_EQ(holder->shapeEnemies.size(), 3u);
    EXPECT_EQ(holder->initialChildCount, 3);
    // Indexing works here because a killed shape keeps its place in the list; if entries were
    // erased at once, the later indices would miss.
    for (std::size_t i = 0; i < 3; ++i) holder->shapeEnemies[i]->TakeDamage(5);
    h.Frames(1);
    EXPECT_FALSE(object) << "the last of its shapes still ends it";
}

TEST(HolderSetUp, WithoutACameraItSaysSoOnceAndRemovesItself) {
    enemytest::Battle b;
    RegisterHolder(2);
    engine::Destroy(b.h.rt().Find("Main Camera"));
    // Lets the camera's removal take effect before the holder looks for one.
    b.h.Frames(1);
    engine::Ref<engine::GameObject> object = b.h.rt().Instantiate("t-holder", Vector3(0, 5, 0), engine::Identity());
    b.h.Frames(1);
    EXPECT_FALSE(object) << "it would hold its wave for good";
    EXPECT_EQ(b.h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(b.h.log().Contains(engine::LogLevel::Error, "Main camera not found!"));
}

// ---------------------------------------------------------------- arc waves

void RegisterArcEnemy() {
    engine::Templates::Register("t-arc", [](engine::Runtime& rt) {
        engine::GameObject* g = rt.CreateGameObject("t-arc");
        g->AddComponent<ArcEnemy>();
        return g;
    });
}

// Owns one wave at a time; tune sets the counts and speeds before the first frame, when the spawn
// points are laid out from them.
struct Arc : ::testing::Test, enemytest::Battle {
    EnemyArcWave* wave = nullptr;
    engine::Ref<engine::GameObject> object;

    Arc() { RegisterArcEnemy(); }
    template <class Tune>
    void Make(Tune tune) {
        engine::GameObject* g = h.rt().CreateGameObject("ArcWave");
        // The expected points are centred on x = 0, so a wave that added its own position would
        // miss them by 7.
        g->transform().SetPosition({7, 7, 0});  // plays no part
        wave = g->AddComponent<EnemyArcWave>();
        wave->enemyPrefab = "t-arc";
        tune(*wave);
        object = g;
        h.Frames(1);
    }
};

TEST_F(Arc, PointsRunFromTheRightEndOverTheTopToTheLeftEnd) {
    // The points lie on half an ellipse, 10 to either side and 5 high, standing on y = 8, at equal
    // angles from 0 to 180 degrees. With five points the second is at 45 degrees: (7.07, 11.54).
    // Counts of 0 and 1 are raised to 2, so both ends exist and the spacing does not divide by
    // zero.
    struct Case {
        int count;
        std::vector<Vector3> points;
    } cases[] = {
        {0, {{10, 8, 0}, {-10, 8, 0}}},
        {1, {{10, 8, 0}, {-10, 8, 0}}},
        {3, {{10, 8, 0}, {0, 13, 0}, {-10, 8, 0}}},
        {5,
         {{10, 8, 0},
          {10 * std::cos(0.7853982f), 8 + 5 * std::sin(0.7853982f), 0},
          {0, 13, 0},
          {-10 * std::cos(0.7853982f), 8 + 5 * std::sin(0.7853982f), 0},
          {-10, 8, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Make([&](EnemyArcWave& w) { w.spawnPointCount = c.count; });
        EXPECT_EQ(wave->spawnPointCount, static_cast<int>(c.points.size()));
        ASSERT_EQ(wave->spawnPoints.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(engine::Distance(wave->spawnPoints[i].Position, c.points[i]), 0.0f, 1e-5f) << "point " << i;
        }
        EXPECT_EQ(wave->targetPosition, Vector3(0, -10, 0));
    }
}

TEST_F(Arc, VolleysComeEverySecondUntilEachPointHasMadeItsFive) {
    Make([](EnemyArcWave&) {});
    h.Seconds(0.25);          // samples fall between volleys
    std::vector<int> madeAt;  // enemies made, sampled each half second
    for (int i = 0; i < 14; ++i) {
        h.Seconds(0.5);
        madeAt.push_back(wave->totalEnemiesSpawned);
    }
    // The samples fall at 0.75, 1.25, 1.75 s and so on, while volleys of ten come at each full
    // second. The tenth sample, at 5.25 s, is the first to see 50: ten points with five enemies
    // each.
    const std::vector<int> expected{0, 10, 10, 20, 20, 30, 30, 40, 40, 50, 50, 50, 50, 50};
    EXPECT_EQ(madeAt, expected);
    EXPECT_FALSE(wave->isSpawning) << "the volley due at about 6 s finds every point full";
    EXPECT_EQ(object->transform().childCount(), 50) << "enemies are the wave's children";
}

TEST_F(Arc, EnemiesFlyStraightToTheBottomCentreAndTheWaveEndsWhenAllAreGone) {
    Make([](EnemyArcWave& w) {
        w.spawnPointCount = 2;
        w.enemiesPerSpawnPoint = 1;
        w.arcWidth = 2;
        w.startY = 0;
        w.targetY = -3;
        w.moveSpeed = 30;  // steps of 0.5, well past minDistanceToTarget: only passing targetY ends them
    });
    // Just past the first volley at 1 s, which with one enemy per point is also the last one that
    // makes anything.
    h.Seconds(1.05);
    ASSERT_EQ(wave->activeEnemies.size(), 2u);
    ArcEnemy& right = wave->activeEnemies[0].Checked();
    const Vector3 from = right.transform().position();
    h.Frames(3);
    const Vector3 p = right.transform().position();
    const Vector3 along = engine::Normalized(Vector3(0, -3, 0) - from);
    EXPECT_NEAR(engine::Magnitude(glm::cross(p - from, along)), 0.0f, 1e-4f) << "a straight line to (0, targetY)";
    h.Seconds(0.8);
    EXPECT_TRUE(wave->activeEnemies.empty()) << "removed where they pass targetY";
    EXPECT_EQ(coins->coins, 0);
    EXPECT_EQ(EffectsNamed("t-death"), 0);
    // Runs past the next volley time, where the wave finds its points full and stops spawning.
    // With the list empty too, nothing keeps it.
    h.Seconds(1.2);
    EXPECT_FALSE(object) << "spawning over and nobody left: the wave removes itself";
}

TEST_F(Arc, AnArcEnemyKeepsTheDamageRateOfItsBirthAndDiesWithoutPay) {
    Make([](EnemyArcWave& w) {
        w.spawnPointCount = 2;
        w.enemiesPerSpawnPoint = 1;
    });
    auto* ship = Management_Systems::References::ShipUpgradeImplementer.Get();
    // Set before the first volley at 1 s, so both enemies are made while the rate is 3.
    ship->currentDamageRate = 3;
    h.Seconds(1.05);
    ASSERT_EQ(wave->activeEnemies.size(), 2u);
    // Both references are taken now, because a kill shortens the list and index 1 would then be
    // gone.
    ArcEnemy& a = wave->activeEnemies[0].Checked();
    ArcEnemy& b = wave->activeEnemies[1].Checked();
    a.health = 5;
    ship->currentDamageRate = 1;
    engine::Haptics::ClearRecorded();
    a.OnParticleCollision(a.gameObject());
    // 5 - 3 = 2. Had the hit used the rate in force now, 1, the health would be 4.
    EXPECT_FLOAT_EQ(a.health, 2.0f) << "the rate at its making, 3";
    b.TakeDamage(1000);  // a shield's contact
    EXPECT_TRUE(b.isDestroyed);
    EXPECT_EQ(wave->activeEnemies.size(), 1u) << "the wave forgets it at once";
    EXPECT_EQ(coins->coins, 0);
    EXPECT_EQ(EffectsNamed("t-death"), 0);
    EXPECT_EQ(enemytest::Battle::DeathSounds(), 0);
    // A second blow to a dead enemy must not strike another entry off the list; the one left is a.
    b.TakeDamage(1000);
    EXPECT_EQ(wave->activeEnemies.size(), 1u);
}

}  // namespace
