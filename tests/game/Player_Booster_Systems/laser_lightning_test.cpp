// The laser strike's sequence and beam, and the lightning strike's cadence.
#include <gtest/gtest.h>

#include "booster_fixture.h"
#include "support/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/LineRenderer.h"
#include "game/Player_Booster_Systems/Mechanics/LaserStrike.h"
#include "game/Player_Booster_Systems/Mechanics/LightningStrike.h"
#include "support/Pause.h"

namespace {

using namespace boostertest;
using Player_Booster_Systems::Mechanics::LaserStrike;
using Player_Booster_Systems::Mechanics::LightningStrike;

int OneShots(kdtest::Harness& h, const std::string& source) { return kdtest::sounds::OneShots(h.rt(), source); }
int Warnings() { return kdtest::sounds::Haptics(engine::HapticPreset::Warning); }

// Builds a battle with a laser strike that stays switched off. A test places its enemies first and
// then starts the sequence with SetActive(true), so all times in the laser tests count from that
// call.
struct LaserRange : Boosters {
    LaserStrike* laser = nullptr;
    engine::GameObject* object = nullptr;
    LaserRange() {
        Build({Wave(60, 0)});
        h.Frames(1);
        // A hit deals five times this rate, so the sequence test expects 5 x 2 = 10 per hit.
        ship->currentDamageRate = 2;
        object = Effect(BoosterType::LaserStrike);
        // Off before the component is added, so the strike does not run until its enemyLayer is
        // set and the sound record is cleared.
        object->SetActive(false);
        laser = object->AddComponent<LaserStrike>();
        laser->enemyLayer = 1u << kEnemyLayer;
        // Sounds played while the battle was built would otherwise be counted in the exact totals
        // below.
        engine::AudioSystem::Of(h.rt())->ClearRecorded();
        engine::Haptics::UseRecorder();
    }
};

// The fixture assigns neither laserLine nor impactParticles, so both objects checked here were
// made by the strike itself.
TEST(LaserStrike, ItMakesItsLineAndImpactParticlesWhenTheSceneHasNone) {
    LaserRange r;
    r.object->SetActive(true);
    engine::LineRenderer* line = r.laser->laserLine.Get();
    ASSERT_NE(line, nullptr);
    // Two points make the beam; index 1 is the end on the target. World space matters because the
    // later tests compare that point directly with the enemy's world position.
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(line->useWorldSpace);
    EXPECT_FALSE(line->enabled()) << "hidden until there is a target";
    engine::Transform* impact = r.object->transform().Find("LaserImpact");
    ASSERT_NE(impact, nullptr);
    auto* ps = impact->gameObject().GetComponent<engine::ParticleSystem>();
    // The child found by name must be the very emitter the strike holds, otherwise the settings
    // checked below would belong to an unused one.
    ASSERT_EQ(ps, r.laser->impactParticles.Get());
    EXPECT_TRUE(ps->main.looping);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.max, 0.2f);
    EXPECT_FLOAT_EQ(ps->main.startSpeed.max, 2.0f);
    EXPECT_FLOAT_EQ(ps->main.startSize.max, 0.2f);
    EXPECT_EQ(ps->main.simulationSpace, engine::ParticleSystemSimulationSpace::World);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 20.0f);
    EXPECT_EQ(ps->shape.shapeType, engine::ParticleSystemShapeType::Sphere);
    EXPECT_FLOAT_EQ(ps->shape.radius, 0.1f);
    EXPECT_FALSE(ps->IsEmitting());
}

// The numbers fit together like this: about 0.5 s of warm-up, then three beams of about 2 s each
// (18 to 20 hits, 0.1 s apart) make 6.5 s, which leaves about 3 s of the 9.5 without a beam.
TEST(LaserStrike, ASequenceIsThreeBurstsOverNineAndAHalfSecondsWithOneEndEach) {
    LaserRange r;
    TestEnemy* enemy = MakeEnemy(r.h.rt(), {0, 5});
    r.object->SetActive(true);
    const double on = engine::Time::timeAsDouble();
    r.h.Seconds(0.45);
    EXPECT_TRUE(enemy->hits.empty()) << "warming up";
    r.h.Seconds(0.1);
    // 0.55 s after the switch-on, just past the warm-up.
    EXPECT_TRUE(r.laser->lineShown());
    EXPECT_FALSE(kdtest::ChangesWhilePaused(r.h, 5, [&] { return r.laser->lineShown(); }))
        << "a burst's beam time is game time";
    EXPECT_EQ(r.laser->laserLine->GetPosition(1), enemy->transform().position());
    EXPECT_TRUE(r.laser->impactParticles->IsEmitting());
    // The effect's object itself turns, not only the line. A z angle of 0 means up, and the enemy
    // stands straight above.
    EXPECT_NEAR(r.object->transform().eulerAngles().z, 0.0f, 0.01f) << "aimed straight up at the target";
    while (r.object->activeSelf() && engine::Time::timeAsDouble() - on < 12) r.h.Frames(1);
    // The loop above gives up after 12 s, so a strike that never switches itself off fails here
    // instead of hanging the test. The tolerance is a little over two frames.
    EXPECT_NEAR(engine::Time::timeAsDouble() - on, 9.5, 0.04) << "switches itself off";
    ASSERT_FALSE(enemy->hits.empty());
    // Both counts start at 1 because the first hit already opens the first burst, and the loop
    // begins with the second hit.
    int bursts = 1;
    int inBurst = 1;
    for (std::size_t i = 1; i < enemy->hits.size(); ++i) {
        const double gap = enemy->hits[i].time - enemy->hits[i - 1].time;
        // The small allowance is for rounding in the recorded times.
        EXPECT_GE(gap, 0.1 - 1e-4) << "at most one hit per 0.1 s";
        // Hits within a burst are about 0.1 s apart, so a gap of more than a second can only lie
        // between two bursts. The finished burst is measured when the next one opens.
        if (gap > 1.0) {
            EXPECT_GE(inBurst, 18);
            EXPECT_LE(inBurst, 20);
            ++bursts;
            // Zero, not one: the increment below counts this hit as the first of the new burst.
            inBurst = 0;
        }
        ++inBurst;
        EXPECT_FLOAT_EQ(enemy->hits[i].amount, 10.0f) << "five times the damage rate";
    }
    EXPECT_EQ(bursts, 3);
    EXPECT_EQ(OneShots(r.h, "Laser Start"), 3);
    EXPECT_EQ(kdtest::sounds::Starts(r.h.rt(), "Laser Loop"), 3) << "the beam's loop starts once per burst";
    EXPECT_EQ(OneShots(r.h, "Laser End"), 3) << "the switch-off after the last burst adds no second end";
    EXPECT_EQ(Warnings(), 3);
    EXPECT_FALSE(r.laser->lineShown());
}

TEST(LaserStrike, SwitchedOffMidBeamItEndsAtOnceWithItsEndSound) {
    LaserRange r;
    TestEnemy* enemy = MakeEnemy(r.h.rt(), {1, 4});
    r.object->SetActive(true);
    // The beam runs from about 0.5 to 2.5 s, so 1.5 s is in the middle of the first one.
    r.h.Seconds(1.5);
    r.object->SetActive(false);
    EXPECT_FALSE(r.laser->lineShown());
    EXPECT_FALSE(r.laser->impactParticles->IsEmitting());
    EXPECT_EQ(OneShots(r.h, "Laser End"), 1);
    // Taken after the switch-off. The count must hold for three more seconds, which shows that the
    // sequence stopped along with its object.
    const std::size_t hits = enemy->hits.size();
    r.h.Seconds(3);
    EXPECT_EQ(enemy->hits.size(), hits);
    // Off in the gap between two bursts: that burst's end was played already.
    r.object->SetActive(true);
    // Switching on again starts the sequence from its warm-up. The beam ends near 2.5 s, and the
    // extra 0.5 s lands in the gap.
    r.h.Seconds(2.5 + 0.5);
    r.object->SetActive(false);
    // One end sound from the beam cut off above and one from the burst that ran out; this
    // switch-off adds none.
    EXPECT_EQ(OneShots(r.h, "Laser End"), 2);
}

// The sparks mark where the beam hits: none before a beam, none left over from the last one.
TEST(LaserStrike, ItsSparksStartWithTheBeamNotWhenItIsSwitchedOn) {
    LaserRange r;
    engine::ParticleSystem* sparks = nullptr;
    // Round 0 covers freshly made particles and round 1 a plain second switch-on. Round 1 also
    // brings in an enemy, which stays, so round 2 starts after a beam that really threw sparks.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round == 0 ? "first switch-on" : round == 1 ? "switched on again" : "after a beam on a target");
        r.object->SetActive(true);
        // Read after the switch-on, because the strike makes its emitter only then.
        sparks = r.laser->impactParticles.Get();
        ASSERT_NE(sparks, nullptr);
        r.h.Seconds(0.4);  // warming up: no beam yet
        EXPECT_FALSE(sparks->IsEmitting());
        EXPECT_EQ(sparks->particleCount(), 0);
        if (round == 1) {
            MakeEnemy(r.h.rt(), {1, 4});
            // 0.4 + 0.5 = 0.9 s after the switch-on, well inside the first beam.
            r.h.Seconds(0.5);
            EXPECT_TRUE(sparks->IsEmitting()) << "the beam has its target";
            EXPECT_GT(sparks->particleCount(), 0);
        }
        r.object->SetActive(false);
        // Round 1 is the telling one: sparks were in the air just before, so stopping the emitter
        // alone would not bring the count to zero.
        EXPECT_EQ(sparks->particleCount(), 0) << "they go with the line";
    }
}

// Leaving the scene also ends the strike in mid-beam, as a switch-off does, but the sources that
// would play the end sound are going too. Reaching for them would show up in the log.
TEST(LaserStrike, ASceneGoingAwayMidBeamPlaysNoEndSound) {
    LaserRange r;
    MakeEnemy(r.h.rt(), {1, 4});
    r.object->SetActive(true);
    r.h.Seconds(1.5);
    r.h.rt().LoadScene("Home");
    r.h.Frames(2);
    EXPECT_EQ(r.h.log().Count(engine::LogLevel::Warning), 0) << "the sound sources go with the scene";
    EXPECT_EQ(r.h.log().Count(engine::LogLevel::Error), 0);
}

TEST(LaserStrike, ATargetIsKeptOutOfRangeAndADeadOneReplacedInTheSameFrame) {
    LaserRange r;
    TestEnemy* first = MakeEnemy(r.h.rt(), {0, 3});
    TestEnemy* second = MakeEnemy(r.h.rt(), {2, 6});
    TestEnemy* damageless = MakeEnemy(r.h.rt(), {0, 2});
    // Destroy is given the component, not its game object, so the object and its collider stay at
    // (0, 2). The next frame lets the removal take effect.
    r.h.rt().Destroy(damageless);  // a collider without IDamageable is no target
    r.h.Frames(1);
    r.object->SetActive(true);
    r.h.Seconds(0.6);
    EXPECT_EQ(r.laser->currentTarget.Get(), &first->transform());
    // Far away but still alive: distance counts when a target is picked, not while it is held.
    first->transform().SetPosition({0, 30, 0});
    r.h.Seconds(0.2);
    EXPECT_EQ(r.laser->currentTarget.Get(), &first->transform()) << "no range check once taken";
    // Now the target is gone for the strike, and one frame must be enough both to pick the other
    // enemy and to move the beam's end onto it.
    first->gameObject().SetActive(false);
    r.h.Frames(1);
    EXPECT_EQ(r.laser->currentTarget.Get(), &second->transform());
    EXPECT_EQ(r.laser->laserLine->GetPosition(1), second->transform().position());
}

// Builds a battle with a lightning strike that is switched off and has two bolts. The tests pass
// the same value for both delays, which fixes the wait between strikes and makes hits countable.
struct LightningRange : Boosters {
    LightningStrike* strike = nullptr;
    engine::GameObject* object = nullptr;
    std::vector<engine::LightningBolt*> bolts;
    LightningRange(float minDelay, float maxDelay) {
        Build({Wave(60, 0)});
        h.Frames(1);
        // Five times this rate is one hit: 5 x 3 = 15.
        ship->currentDamageRate = 3;
        object = Effect(BoosterType::LightningStrike);
        object->SetActive(false);
        strike = object->AddComponent<LightningStrike>();
        strike->enemyLayer = 1u << kEnemyLayer;
        strike->minTimeBetweenStrikes = minDelay;
        strike->maxTimeBetweenStrikes = maxDelay;
        for (int i = 0; i < 2; ++i) {
            auto* b = h.rt().CreateGameObject("Bolt", &object->transform())->AddComponent<engine::LightningBolt>();
            // Puts the bolts at x = -2 and x = 2, high above the enemies.
            b->transform().SetPosition({-2.0f + 4.0f * i, 9, 0});
            strike->lightningBolts.emplace_back(b);
            bolts.push_back(b);
        }
        engine::AudioSystem::Of(h.rt())->ClearRecorded();
    }
};

TEST(LightningStrike, ItStrikesEveryDelayWhileEnemiesAreInItsBox) {
    LightningRange r(1.5f, 1.5f);
    TestEnemy* enemy = MakeEnemy(r.h.rt(), {1, 2});
    r.object->SetActive(true);
    // Four hits in 6.1 s fit strikes at about 1.5, 3.0, 4.5 and 6.0 s. A strike right at the
    // switch-on would make a fifth.
    r.h.Seconds(6.1);
    ASSERT_EQ(enemy->hits.size(), 4u);
    for (std::size_t i = 1; i < enemy->hits.size(); ++i) {
        EXPECT_NEAR(enemy->hits[i].time - enemy->hits[i - 1].time, 1.5, 0.02);
    }
    EXPECT_FLOAT_EQ(enemy->hits[0].amount, 15.0f);
    EXPECT_EQ(OneShots(r.h, "Lightning"), 4);
    bool struck = false;
    // Either bolt may have been the one used, so one match is enough.
    for (auto* b : r.bolts) struck = struck || b->endPoint() == enemy->transform().position();
    EXPECT_TRUE(struck) << "a bolt ends on the enemy";
}

TEST(LightningStrike, EachStrikeDrawsItsEnemyAndItsBolt) {
    LightningRange r(0.3f, 0.3f);
    const std::vector<TestEnemy*> enemies = {MakeEnemy(r.h.rt(), {-1, 2}), MakeEnemy(r.h.rt(), {0, 3}),
                                             MakeEnemy(r.h.rt(), {1, 2})};
    r.object->SetActive(true);
    // About a dozen strikes at 0.3 s each, enough for a varying choice to reach two of the three
    // enemies and both bolts.
    r.h.Seconds(4);
    int struck = 0;
    for (TestEnemy* e : enemies) struck += !e->hits.empty();
    EXPECT_GE(struck, 2) << "not always the first enemy in the box";
    for (engine::LightningBolt* b : r.bolts) {
        bool onAnEnemy = false;
        for (TestEnemy* e : enemies) onAnEnemy = onAnEnemy || b->endPoint() == e->transform().position();
        EXPECT_TRUE(onAnEnemy) << "every bolt has struck";
    }
}

TEST(LightningStrike, ItsBoxIsTenUnitsAroundItsCentrePlusTheOffset) {
    LightningRange r(0.3f, 0.3f);
    r.strike->detectionOffset = {0, 3};
    const engine::Vector3 at = r.object->transform().position();
    const engine::Vector2 centre{at.x, at.y + 3};
    // The box reaches 5 units to each side of its centre. 4.9 is inside; 5.2 stays outside even
    // with the enemy's small size of 0.05 taken off.
    TestEnemy* inside = MakeEnemy(r.h.rt(), {centre.x + 4.9f, centre.y}, 0.05f);
    TestEnemy* right = MakeEnemy(r.h.rt(), {centre.x + 5.2f, centre.y}, 0.05f);
    // 3 - 5.2 puts it 2.2 units below the object itself, so a box that ignored the offset would
    // hit it.
    TestEnemy* below = MakeEnemy(r.h.rt(), {centre.x, centre.y - 5.2f}, 0.05f);  // inside without the offset
    r.object->SetActive(true);
    r.h.Seconds(2);
    EXPECT_FALSE(inside->hits.empty());
    EXPECT_TRUE(right->hits.empty());
    EXPECT_TRUE(below->hits.empty());
}

TEST(LightningStrike, AnEmptyBoxStrikesTheFirstEnemyThatComesInAtOnce) {
    LightningRange r(1.5f, 1.5f);
    r.object->SetActive(true);
    // Longer than the 1.5 s delay, so a strike has long been due and is waiting for an enemy.
    r.h.Seconds(4);
    TestEnemy* enemy = MakeEnemy(r.h.rt(), {-1, 1});
    r.h.Frames(2);
    // Exactly one: the delay starts again with the strike, so the second frame adds no hit.
    EXPECT_EQ(enemy->hits.size(), 1u);
    TestEnemy* outside = MakeEnemy(r.h.rt(), {0, 20});
    // Two full delays pass, while the first enemy in the box keeps the strikes going.
    r.h.Seconds(3);
    EXPECT_TRUE(outside->hits.empty());
}

TEST(LightningStrike, WithoutAnActiveBoltOrAColliderUnderTheEndThereIsNoDamage) {
    {
        LightningRange r(0.2f, 0.2f);
        // The enemy stands in the box all the while, so the missing bolts are the only reason for
        // no damage.
        for (auto* b : r.bolts) b->gameObject().SetActive(false);
        TestEnemy* enemy = MakeEnemy(r.h.rt(), {1, 2});
        r.object->SetActive(true);
        r.h.Seconds(3);
        EXPECT_TRUE(enemy->hits.empty());
        r.bolts[1]->gameObject().SetActive(true);
        // Two frames are far less than the 0.2 s delay, so the hit cannot come from a newly
        // started wait.
        r.h.Frames(2);
        EXPECT_EQ(enemy->hits.size(), 1u) << "tried again every frame";
        EXPECT_TRUE(r.bolts[1]->isStriking());
    }
    {
        LightningRange r(0.2f, 0.2f);
        TestEnemy* enemy = MakeEnemy(r.h.rt(), {1, 2});
        // Moves the collider a unit to the right of the enemy's position. The box still finds it,
        // but the point where the bolt ends is no longer covered.
        enemy->GetComponent<engine::CircleCollider2D>()->SetOffset({1.0f, 0});
        r.object->SetActive(true);
        r.h.Seconds(1);
        EXPECT_TRUE(enemy->hits.empty()) << "the bolt hits the enemy's position, which its collider misses";
        // The sound proves that strikes did take place, so the missing damage comes from the end
        // point and not from an idle strike.
        EXPECT_GT(OneShots(r.h, "Lightning"), 0);
    }
}

}  // namespace
