// Neutron bombs: the bomber's launches, a bomb's climb, homing, retargets, search and
// self-destruct, and its explosion's run of hits.
#include <gtest/gtest.h>

#include <cmath>

#include "booster_fixture.h"
#include "support/Sounds.h"
#include "engine/core/Random.h"
#include "game/Player_Booster_Systems/Mechanics/Bomb.h"
#include "game/Player_Booster_Systems/Mechanics/BomberShip.h"
#include "support/Chance.h"

namespace {

using namespace boostertest;
using Player_Booster_Systems::Mechanics::Bomb;
using Player_Booster_Systems::Mechanics::BomberShip;

// Built as a local in each test instead of through TEST_F, so a test can make a new range for
// every case it loops over.
struct BombRange : Boosters {
    BombRange() {
        Build({Wave(60, 0)});
        h.Frames(1);
        ship->currentDamageRate = 3;
    }
    // Places the object before Initialize, because the launch heading is taken from the bomb's
    // position towards its target. The target may be null, which gives a bomb with nothing to home
    // on.
    Bomb* Launch(engine::Vector2 at, engine::Transform* target, bool destroyImmediately = false) {
        engine::GameObject* g = h.rt().CreateGameObject("Bomb");
        g->transform().SetPosition({at.x, at.y, 0});
        auto* bomb = g->AddComponent<Bomb>();
        // The field is a bit mask, not a layer number, hence the shift.
        bomb->enemyLayer = 1u << kEnemyLayer;
        bomb->destroyImmediately = destroyImmediately;
        bomb->Initialize(3.0f, target);
        return bomb;
    }
    static float Heading(const Bomb& b) { return b.transform().eulerAngles().z; }
};

TEST(NeutronBombs, ABombClimbsStraightThenHomesAndHitsItsTarget) {
    BombRange r;
    TestEnemy* enemy = MakeEnemy(r.h.rt(), {3, 4});
    Bomb* bomb = r.Launch({0, -2}, &enemy->transform());
    const float launch = BombRange::Heading(*bomb);
    // From (0, -2) to (3, 4) is a step of (3, 6), whose angle is 63.43 degrees. The nose points
    // along y at zero rotation, so 90 is taken off, and adding 360 before the fmod turns -26.57
    // into 333.43, the range the engine reports.
    EXPECT_NEAR(launch, std::fmod(std::atan2(6.0f, 3.0f) * 57.29578f - 90.0f + 360.0f, 360.0f), 0.01f)
        << "the nose points at the target";
    enemy->transform().SetPosition({-3, 4, 0});  // moves while the bomb climbs
    while (!bomb->hasReachedHeight) {
        r.h.Frames(1);
        ASSERT_NEAR(BombRange::Heading(*bomb), launch, 0.01f) << "no steering during the climb";
    }
    EXPECT_GE(bomb->transform().position().y, bomb->currHeight);
    // The bomb is removed after its explosion, so the loop watches a Ref. It gives up after 600
    // frames, which is 10 s at 60 frames a second.
    engine::Ref<Bomb> ref(bomb);
    for (int f = 0; f < 60 * 10 && ref && !ref->hasExploded(); ++f) r.h.Frames(1);
    ASSERT_FALSE(enemy->hits.empty()) << "the bomb turned round and reached its target";
    EXPECT_FLOAT_EQ(enemy->hits[0].amount, 3.0f);
}

TEST(NeutronBombs, EachBombDrawsTheHeightOfItsClimb) {
    BombRange r;
    float lo = 0, hi = 0;
    const auto heights = kdtest::OutcomesOverSeeds(4, [&](std::uint32_t seed) {
        // Reseeding before the launch ties the drawn height to the seed. The limits are read from
        // the bomb itself, so the test holds no copy of them.
        engine::Random::InitState(seed);
        Bomb* bomb = r.Launch({0, 0}, nullptr);
        lo = bomb->minHeight;
        hi = bomb->maxHeight;
        return bomb->currHeight;
    });
    EXPECT_EQ(heights.size(), 4u);
    for (float y : heights) {
        EXPECT_GE(y, lo);
        EXPECT_LE(y, hi);
    }
}

TEST(NeutronBombs, TheFirstHomingFrameTakesNoVelocityFromTheClimb) {
    BombRange r;
    TestEnemy* enemy = MakeEnemy(r.h.rt(), {0, 4});
    Bomb* bomb = r.Launch({0, -2}, &enemy->transform());
    // Had the bomb remembered the target's place from launch, this jump of 4 units divided by one
    // frame of 1/60 s would read as 240 units a second.
    enemy->transform().SetPosition({4, 4, 0});
    while (!bomb->hasReachedHeight) r.h.Frames(1);
    r.h.Frames(1);
    EXPECT_FLOAT_EQ(bomb->targetVelocity.x, 0.0f) << "a jump during the climb is no velocity";
    enemy->transform().SetPosition({4.1f, 4, 0});
    r.h.Frames(1);
    // The first homing frame only gave a position to measure from. Now 0.1 units in one frame of
    // 1/60 s makes 6 units a second.
    EXPECT_NEAR(bomb->targetVelocity.x, 0.1f * 60.0f, 0.01f);
}

TEST(NeutronBombs, ALostTargetIsReplacedAtMostThreeTimesThenTheBombCirclesAndSelfDestructs) {
    BombRange r;
    std::vector<TestEnemy*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(MakeEnemy(r.h.rt(), {-4.0f + 2.0f * i, 4.5f}));
    Bomb* bomb = r.Launch({0, 0}, &enemies[0]->transform());
    bomb->maxHeight = bomb->minHeight = -1;  // homing at once
    // Launch has already drawn a height from the old limits, so the bomb is initialized again to
    // draw one from the new. At -1 the climb is over before it starts, as the bomb stands at 0.
    bomb->Initialize(3.0f, &enemies[0]->transform());
    r.h.Frames(2);
    int retargets = 0;
    // The first three losses each bring a new target and the fourth brings none, so the fifth
    // round breaks out. One enemy is still alive then, which shows that the attempts ran out and
    // not the enemies.
    for (int i = 0; i < 5; ++i) {
        engine::Transform* t = bomb->target.Get();
        if (!t) break;
        r.h.rt().Destroy(&t->gameObject());
        r.h.Frames(2);
        retargets += bomb->target ? 1 : 0;
    }
    EXPECT_EQ(retargets, 3);
    EXPECT_EQ(bomb->retargetAttemptsLeft, 0);
    EXPECT_FALSE(bomb->target);
    engine::Ref<Bomb> ref(bomb);
    const double lostAt = engine::Time::timeAsDouble();
    while (ref && !ref->hasExploded()) r.h.Frames(1);
    // The clock was read up to two frames after the loss, which the tolerance of 0.1 s covers.
    EXPECT_NEAR(engine::Time::timeAsDouble() - lostAt, 5.0, 0.1) << "5 s of circling in all";
}

TEST(NeutronBombs, TheExplosionHitsEachTargetInTurnAndRemovesTheBomb) {
    // A run is capped at 20 hits, so 25 enemies leave 5 untouched. The larger crowds are hit at
    // half the pause, and a bomb set to go at once hits a single enemy.
    struct Case {
        int enemies;
        int hits;
        double pause;
        bool immediately;
    } cases[] = {
        {4, 4, 0.05, false}, {20, 20, 0.025, false}, {25, 20, 0.025, false}, {4, 1, 0.05, true}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enemies << " enemies" << (c.immediately ? ", at once" : ""));
        BombRange r;
        std::vector<TestEnemy*> enemies;
        // Rows of ten, 0.08 apart and 0.1 above one another. Enemy 24 lands at x -0.08, y 3.2, so
        // the whole crowd sits well inside the blast around (0, 3).
        for (int i = 0; i < c.enemies; ++i) {
            enemies.push_back(
                MakeEnemy(r.h.rt(), {0.08f * static_cast<float>(i % 10) - 0.4f, 3.0f + 0.1f * (i / 10)}, 0.05f));
        }
        Bomb* bomb = r.Launch({0, 3}, nullptr, c.immediately);
        engine::Ref<engine::GameObject> object(&bomb->gameObject());
        r.h.Frames(1);
        bomb->maxHeight = bomb->minHeight = -100;
        // These fields skip the climb and rule out a search for a new target, leaving the
        // self-destruct timer as the one thing that can act next.
        bomb->hasReachedHeight = true;
        bomb->retargetAttemptsLeft = 0;
        bomb->selfDestructTimer = 0.001f;  // no target: explodes on the next frame
        // Holds the number of errors logged so far; the same number at the end means the explosion
        // logged none.
        const int booms = r.h.log().Count(engine::LogLevel::Error);
        // Cleared right before the blast, so that the haptics counted below belong to it alone.
        kdtest::sounds::Clear(r.h.rt());
        engine::Ref<Bomb> bombRef(bomb);
        r.h.Frames(1);
        // With nothing to hit, the bomb is gone by the end of its explosion's frame.
        ASSERT_TRUE(!bombRef || bombRef->hasExploded());
        if (c.enemies == 0) {
            EXPECT_FALSE(object);
        }
        const double at = engine::Time::timeAsDouble();
        // Long enough for the longest run: 20 hits have 19 pauses of 0.025 s, or 0.475 s.
        r.h.Seconds(1.0);
        std::vector<double> times;
        for (TestEnemy* e : enemies) {
            for (auto& hit : e->hits) times.push_back(hit.time - at);
        }
        // The enemies need not be hit in the order they were made, so the times are sorted before
        // the gaps are measured.
        std::sort(times.begin(), times.end());
        ASSERT_EQ(static_cast<int>(times.size()), c.hits);
        // Hits fall on frames, so a gap may be off by one frame, about 0.0167 s.
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.pause, 0.017);
        EXPECT_FALSE(object) << "the bomb is removed after its run";
        EXPECT_EQ(kdtest::sounds::Haptics(engine::HapticPreset::HeavyImpact), 1 + c.hits)
            << "the blast and each hit are heard";
        EXPECT_EQ(r.h.log().Count(engine::LogLevel::Error), booms);
    }
}

// Just inside and just outside each reach: the blast's 3 units, the 0.1 unit that sets a bomb
// off, the bomber's 10-unit search.
TEST(NeutronBombs, EachReachEndsWhereItShould) {
    {
        SCOPED_TRACE("blast");
        BombRange r;
        TestEnemy* inside = MakeEnemy(r.h.rt(), {2.9f, 3}, 0.05f);
        TestEnemy* outside = MakeEnemy(r.h.rt(), {-3.1f, 3}, 0.05f);
        // Level with both enemies, so their x offsets of 2.9 and 3.1 are in effect their distances
        // from the blast.
        Bomb* bomb = r.Launch({0, 3}, nullptr);
        r.h.Frames(1);
        bomb->hasReachedHeight = true;
        bomb->retargetAttemptsLeft = 0;
        bomb->selfDestructTimer = 0.001f;
        r.h.Seconds(1.0);
        EXPECT_EQ(inside->hits.size(), 1u);
        EXPECT_TRUE(outside->hits.empty());
    }
    for (float gap : {0.09f, 0.11f}) {
        SCOPED_TRACE(gap);
        BombRange r;
        TestEnemy* target = MakeEnemy(r.h.rt(), {0, 5}, 0.05f);
        Bomb* bomb = r.Launch({gap, 5}, &target->transform());
        bomb->hasReachedHeight = true;
        // Exactly one frame: a homing bomb would close the gap of 0.11 soon after and go off as
        // well.
        r.h.Frames(1);
        EXPECT_EQ(bomb->hasExploded(), gap < 0.1f) << "sets off within 0.1 units of its target";
    }
    for (float distance : {9.9f, 10.2f}) {
        SCOPED_TRACE(distance);
        BombRange r;
        // Static, so the template's lambda can count without capturing. The value outlives the
        // loop pass, hence the reset that follows.
        static int launched = 0;
        launched = 0;
        engine::Templates::Register("bt-bomb", [](engine::Runtime& rt) {
            ++launched;
            return rt.CreateGameObject("bt-bomb");
        });
        engine::GameObject* bomberObject = r.Effect(BoosterType::NeutronBombs);
        // Kept inactive while the component is added and filled in, because the bomber starts
        // launching as soon as it is switched on.
        bomberObject->SetActive(false);
        const engine::Vector3 at = bomberObject->transform().position();
        MakeEnemy(r.h.rt(), {at.x, at.y + distance}, 0.05f);
        auto* bomber = bomberObject->AddComponent<BomberShip>();
        bomber->bombPrefab = "bt-bomb";
        bomber->bombSpawnPoint = &bomberObject->transform();
        bomber->enemyLayer = 1u << kEnemyLayer;
        bomberObject->SetActive(true);
        r.h.Frames(1);
        EXPECT_EQ(launched, distance < 10.0f ? 1 : 0) << "the bomber looks 10 units out";
    }
}

TEST(NeutronBombs, TheBomberLaunchesAtTheNearestEnemyAtOnceAndStopsWhenSwitchedOff) {
    BombRange r;
    static int launched = 0;
    launched = 0;
    engine::Templates::Register("bt-bomb", [](engine::Runtime& rt) {
        ++launched;
        engine::GameObject* g = rt.CreateGameObject("bt-bomb");
        g->AddComponent<Bomb>()->enemyLayer = 1u << kEnemyLayer;
        return g;
    });
    TestEnemy* far = MakeEnemy(r.h.rt(), {-4, 6});
    TestEnemy* near = MakeEnemy(r.h.rt(), {1, 3});
    MakeEnemy(r.h.rt(), {0, 20});  // out of range
    engine::GameObject* bomberObject = r.Effect(BoosterType::NeutronBombs);
    bomberObject->SetActive(false);
    auto* point = r.h.rt().CreateGameObject("SpawnPoint", &bomberObject->transform());
    point->transform().SetLocalPosition({0.5f, 0.5f, 0});
    auto* bomber = bomberObject->AddComponent<BomberShip>();
    bomber->bombPrefab = "bt-bomb";
    bomber->bombSpawnPoint = &point->transform();
    bomber->enemyLayer = 1u << kEnemyLayer;
    bomberObject->SetActive(true);
    auto bombs = r.h.rt().FindObjectsByType<Bomb>();
    ASSERT_EQ(bombs.size(), 1u) << "the first bomb leaves at once";
    EXPECT_EQ(bombs[0]->target.Get(), &near->transform());
    EXPECT_FLOAT_EQ(bombs[0]->damage, 3.0f);
    // A bomb still parented to the bomber would be carried along by the ship's movement.
    EXPECT_EQ(bombs[0]->transform().parent(), nullptr);
    // The x of 0.5 comes from the spawn point's offset, so the bomb left from there.
    EXPECT_FLOAT_EQ(bombs[0]->transform().position().x, 0.5f);
    r.h.Seconds(2.55);
    // With waits of 1 to 2.5 s, the slowest bomber has launched its second bomb by 2.55 s, and the
    // fastest has launched at 0, 1 and 2 s.
    EXPECT_GE(launched, 2) << "the next one within 1 to 2.5 s";
    EXPECT_LE(launched, 3);
    r.h.Seconds(7.5);
    EXPECT_GE(launched, 4);
    // About 10 s have passed in all: one bomb at the start and one a second after it make 11 at
    // most.
    EXPECT_LE(launched, 11);
    bomberObject->SetActive(false);
    const int before = launched;
    r.h.Seconds(5);
    EXPECT_EQ(launched, before) << "no launch while off";
    (void)far;
}

TEST(NeutronBombs, APausedBombNeitherMovesNorTurns) {
    BombRange r;
    TestEnemy* enemy = MakeEnemy(r.h.rt(), {3, 4});
    Bomb* bomb = r.Launch({0, -2}, &enemy->transform());
    // Half a second of flight first, so the pause has a moving bomb to stop.
    r.h.Seconds(0.5);
    r.gm->PauseGame(false);
    const engine::Vector3 at = bomb->transform().position();
    const float heading = BombRange::Heading(*bomb);
    // Frames go on running during the pause, so a bomb that ignored it would have moved by the
    // exact comparison below.
    r.h.Seconds(2);
    EXPECT_EQ(bomb->transform().position(), at);
    EXPECT_FLOAT_EQ(BombRange::Heading(*bomb), heading);
}

}  // namespace
