// The guns: target choice, search cadence, the fire lock, pause and resume, the aim.
#include <gtest/gtest.h>

#include "game/Player_Systems/PlayerController.h"
#include "ship_fixture.h"

namespace {

using engine::ParticleSystem;
using engine::Transform;
using engine::Vector2;
using Player_Systems::PlayerController;
using shiptest::Off;
using shiptest::TestEnemy;

// A hand-built ship with two mounts and one emitter on each. Tests either call a controller method
// directly, for one step on its own, or run frames to see search, aim and fire work together.
struct Guns : ::testing::Test, shiptest::ShipWorld {
    PlayerController* pc = nullptr;
    Transform* ship = nullptr;
    std::vector<Transform*> anchors;
    std::vector<ParticleSystem*> emitters;

    // The ship at (0, -6); anchor 0 sits on the search centre, anchor 1 one unit right.
    void SetUp() override {
        engine::Runtime& rt = h.rt();
        {
            engine::Runtime::BuildScope build(rt);
            BuildServices();
            engine::GameObject* s = rt.CreateGameObject("Ship");
            s->transform().SetPosition({0, -6, 0});
            ship = &s->transform();
            pc = s->AddComponent<PlayerController>();
            // The ship is the centre of the search, which is why enemy positions below are often
            // written as -6 plus a distance.
            pc->rayPoint = ship;
            pc->enemyLayer = content::Layers::Mask(content::Layers::Enemy);
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* a = rt.CreateGameObject("Anchor", ship);
                a->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
                anchors.push_back(&a->transform());
                pc->shipAnchors.emplace_back(&a->transform());
                engine::GameObject* m = rt.CreateGameObject("Muzzle", &a->transform());
                m->transform().SetLocalRotation(engine::Euler(-90, 0, 0));
                auto* ps = m->AddComponent<ParticleSystem>();
                ps->main.startLifetime = 10.0f;  // slow, long-lived bullets: a clear is easy to see
                ps->main.startSpeed = 0.5f;
                ps->main.startSize = 0.1f;
                ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
                // The emitters must be silent until the controller plays them, or the checks for
                // held fire would mean nothing.
                ps->main.playOnAwake = false;
                // Two emitters at 30 per second give about 30 bullets in half a second; the tests
                // that need bullets in flight ask for more than 20.
                ps->emission.rateOverTime = 30.0f;
                ps->collision.enabled = true;
                ps->collision.collidesWith = content::Layers::Mask(content::Layers::Enemy);
                emitters.push_back(ps);
                pc->allFiringParticles.emplace_back(ps);
            }
        }
        // The turn per frame is speed times frame time: 1000 / 60 is about 16.7, far over the 1
        // that already means the whole way.
        upgrades->currentAimSpeed = 1000.0f;  // mounts land on their goal in one frame
    }
    // The time scale is global, so a test that stops time would otherwise leave it stopped for the
    // next one.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // Searches at once, without waiting for the 0.1 s interval, so a test can move an enemy and
    // look again with no frame in between.
    Transform* Search() {
        pc->FindNearestEnemy();
        return pc->currentTarget.Get();
    }
    int Bullets() const { return emitters[0]->particleCount() + emitters[1]->particleCount(); }
    // False as soon as one emitter is stopped, so a false result does not prove that both are
    // silent.
    bool Emitting() const { return emitters[0]->IsPlaying() && emitters[1]->IsPlaying(); }
};

TEST_F(Guns, StartHoldsTheGunsAndPlaysTheBattleMusic) {
    h.Frames(1);
    EXPECT_FALSE(Emitting());
    EXPECT_EQ(played().Plays("Music Battle 1"), 1);
    EXPECT_EQ(played().Plays("Music UI"), 0);
}

TEST_F(Guns, TheSearchReachesTenUnits) {
    TestEnemy* e = Enemy({0, -6 + 9.8f});  // its edge 9.5 away
    EXPECT_EQ(Search(), &e->transform());
    // With the same 0.3 radius the edge is now 10.1 away, just out of reach.
    e->transform().SetPosition({0, -6 + 10.4f, 0});
    EXPECT_EQ(Search(), nullptr);
}

TEST_F(Guns, TheNearestLiveHitIsChosenAndTiesGoToTheFirstReturned) {
    // 3 across and 4 up from the ship at (0, -6) is 5 units, the same on both sides.
    TestEnemy* left = Enemy({-3, -2});
    TestEnemy* right = Enemy({3, -2});  // exactly as far
    EXPECT_EQ(Search(), &left->transform());
    // The distance drops to about 4.94, a small lead that must still decide it.
    right->transform().SetPosition({2.9f, -2, 0});
    EXPECT_EQ(Search(), &right->transform()) << "strictly nearer wins";

    TestEnemy* nearest = Enemy({0, -5});
    EXPECT_EQ(Search(), &nearest->transform());
    nearest->gameObject().SetActive(false);
    EXPECT_EQ(Search(), &right->transform()) << "an inactive enemy is never chosen";
    // Switched on again so that the destruction below is the only reason to pass it over.
    nearest->gameObject().SetActive(true);
    // No frame runs before the search, so the object is only marked for removal at that point and
    // the search must notice the mark.
    h.rt().Destroy(&nearest->gameObject());
    EXPECT_EQ(Search(), &right->transform()) << "an enemy being destroyed counts as gone";

    // Half a unit from the ship, nearer than both others, so only its layer can keep it from being
    // chosen.
    Enemy({0, -5.5f}, 0.3f, content::Layers::Shield);
    Enemy({0, 5}, 0.3f);  // 11 units away, outside the 10-unit circle
    EXPECT_EQ(Search(), &right->transform()) << "other layers and far enemies are not seen";
}

TEST_F(Guns, InactiveParentsHideEnemiesAndNoHitMeansNoTarget) {
    engine::GameObject* group = h.rt().CreateGameObject("Group");
    TestEnemy* member = Enemy({0, -4});
    member->transform().SetParent(&group->transform());
    h.Frames(2);
    EXPECT_EQ(pc->currentTarget.Get(), &member->transform());
    EXPECT_TRUE(pc->isAutoFiring);
    // The enemy's own switch stays on; only its parent is off. The target check must therefore
    // look at the whole chain of parents.
    group->SetActive(false);
    h.Frames(1);
    EXPECT_FALSE(pc->isAutoFiring) << "a hidden target stops the fire at once";
    // Just over the 0.1 s search interval. Until that search the target is still remembered,
    // though no longer fired at.
    h.Seconds(0.12);
    EXPECT_EQ(pc->currentTarget.Get(), nullptr) << "the next search finds nothing";
    EXPECT_FALSE(pc->isAutoFiring);
}

TEST_F(Guns, ASearchSeesOnlyTheFirst128Hits) {
    // 128 enemies 4 to 8 units away (the one at index 100 nearest of them), then two at 1 unit.
    std::vector<TestEnemy*> enemies;
    for (int i = 0; i < 128; ++i) {
        // The distances run from 4.0 at index 0 to about 7.97 at index 127, with 3.0 at index 100.
        const float d = i == 100 ? 3.0f : 4.0f + 4.0f * static_cast<float>(i) / 128.0f;
        enemies.push_back(Enemy({0, -6 + d}, 0.05f));
    }
    // The 129th and 130th enemies, by far the nearest, but behind a full buffer of 128.
    TestEnemy* late1 = Enemy({-1, -6}, 0.05f);
    Enemy({1, -6}, 0.05f);
    EXPECT_EQ(Search(), &enemies[100]->transform()) << "hits past the buffer are not seen";

    h.rt().Destroy(&enemies[5]->gameObject());
    h.Frames(1);  // gone from the world: the 129th hit moves into the buffer
    // late1 now holds the last place in the buffer and, at 1 unit, beats the enemy at 3. The other
    // one at 1 unit is still left out.
    EXPECT_EQ(Search(), &late1->transform());
}

TEST_F(Guns, ASearchEveryTenthOfASecondOfGameTime) {
    TestEnemy* far = Enemy({0, 2});
    h.Frames(1);
    ASSERT_EQ(pc->currentTarget.Get(), &far->transform());
    // Wait for a search, then put a nearer enemy down right after it.
    float last = pc->nextTargetUpdateTime;
    while (pc->nextTargetUpdateTime == last) h.Frames(1);
    // The next search time has just changed, so a search ran in this very frame and the full
    // interval lies ahead.
    const float searchedAt = engine::Time::time();
    TestEnemy* nearer = Enemy({0, -3});
    int frames = 0;
    // The limit of 30 frames turns a search that never comes into a failed check instead of an
    // endless loop.
    while (pc->currentTarget.Get() != &nearer->transform() && frames < 30) {
        h.Frames(1);
        ++frames;
    }
    EXPECT_GE(engine::Time::time() - searchedAt, 0.1f - 1e-4f);
    EXPECT_LE(frames, 7) << "at most one frame past the interval";
    // 0.1 s is six frames of 1/60 s; rounding can push the search into the seventh.
    EXPECT_GE(frames, 6);

    engine::Time::SetTimeScale(0.0f);
    // The two trade places: this one is now 9 units away and the other 1, so a single search would
    // change the target.
    nearer->transform().SetPosition({0, 3, 0});
    far->transform().SetPosition({0, -5, 0});
    h.Seconds(1.0);
    EXPECT_EQ(pc->currentTarget.Get(), &nearer->transform()) << "no search while game time stands still";
}

TEST_F(Guns, TheFireLockComesBeforeSearchAndAim) {
    TestEnemy* first = Enemy({0, 0});
    h.Frames(2);
    ASSERT_TRUE(pc->isAutoFiring);
    EXPECT_TRUE(Emitting());
    // Counts are taken as a baseline, because the sounds of the first start are already in the
    // record.
    const int loops = played().Plays("BulletLoop");
    const int ends = played().OneShots("BulletEnd");

    gm->cannotFire = true;
    h.Frames(1);
    EXPECT_FALSE(pc->isAutoFiring);
    EXPECT_FALSE(emitters[0]->IsPlaying());
    EXPECT_FALSE(am->bulletShotLoop->isPlaying());
    EXPECT_EQ(played().OneShots("BulletEnd"), ends + 1);

    // 3 units from the search centre against 6 for the first enemy. One search would switch to it
    // and one aim step would turn anchor 0 to -90.
    TestEnemy* second = Enemy({3, -6});  // nearer, straight right of anchor 0
    const engine::Quaternion held = anchors[0]->rotation();
    const float next = pc->nextTargetUpdateTime;
    h.Seconds(1.0);
    EXPECT_EQ(pc->currentTarget.Get(), &first->transform()) << "no search while locked";
    // Not even the timer moves, which leaves the search overdue and lets it run in the first
    // unlocked frame.
    EXPECT_EQ(pc->nextTargetUpdateTime, next);
    EXPECT_LT(engine::Angle(anchors[0]->rotation(), held), 1e-3f) << "no aim while locked";
    pc->StartAutoFiring();
    EXPECT_FALSE(pc->isAutoFiring) << "the lock also refuses a direct start";
    EXPECT_EQ(played().Plays("BulletLoop"), loops);

    gm->cannotFire = false;
    h.Frames(1);  // the overdue search, the aim and the fire in one frame
    EXPECT_EQ(pc->currentTarget.Get(), &second->transform());
    EXPECT_LT(Off(anchors[0]->rotation(), -90), 0.01f);
    EXPECT_TRUE(pc->isAutoFiring);
    EXPECT_TRUE(Emitting());
    EXPECT_EQ(played().Plays("BulletLoop"), loops + 1);
}

TEST_F(Guns, AKilledTargetStopsTheFireAndTheNextSearchTakesTheNext) {
    // 4 units away, and the next enemy 7, so the order of the two choices is fixed.
    TestEnemy* first = Enemy({0, -2});
    TestEnemy* second = Enemy({0, 1});
    h.Frames(2);
    ASSERT_EQ(pc->currentTarget.Get(), &first->transform());
    const int ends = played().OneShots("BulletEnd");
    h.rt().Destroy(&first->gameObject());
    // One frame is shorter than the search interval: the fire stops because the target is gone,
    // before a new one is looked for.
    h.Frames(1);
    EXPECT_FALSE(pc->isAutoFiring);
    EXPECT_FALSE(am->bulletShotLoop->isPlaying()) << "shot loop off";
    EXPECT_EQ(played().OneShots("BulletEnd"), ends + 1) << "end sound";
    h.Seconds(0.12);
    EXPECT_EQ(pc->currentTarget.Get(), &second->transform());
    EXPECT_TRUE(pc->isAutoFiring);
}

TEST_F(Guns, PauseStopsTheGunsAndTheFirstUnlockedFrameFiresAgainKeepingTheBullets) {
    Enemy({0, 2});
    h.Seconds(0.5);
    ASSERT_TRUE(pc->isAutoFiring);
    const int flying = Bullets();
    ASSERT_GT(flying, 20);
    const int loops = played().Plays("BulletLoop");
    const int ends = played().OneShots("BulletEnd");

    // No frame runs before the checks below, so the guns are stopped within this call and not by
    // the next update.
    gm->PauseGame(false);
    EXPECT_FALSE(pc->isAutoFiring);
    EXPECT_FALSE(emitters[0]->IsPlaying());
    EXPECT_FALSE(emitters[1]->IsPlaying());
    EXPECT_EQ(Bullets(), flying) << "stopped emitting; the bullets live on";
    EXPECT_FALSE(am->bulletShotLoop->isPlaying());
    EXPECT_EQ(played().OneShots("BulletEnd"), ends + 1);

    h.Seconds(2.0);  // real time; the game stands still
    EXPECT_FALSE(pc->isAutoFiring);
    EXPECT_EQ(Bullets(), flying);
    EXPECT_EQ(played().Plays("BulletLoop"), loops);

    gm->ResumeGame();
    EXPECT_FALSE(Emitting()) << "the resume's replay is refused: the lock is still set inside it";
    h.Frames(1);
    EXPECT_TRUE(pc->isAutoFiring) << "the remembered target is fired at in the first unlocked frame";
    EXPECT_TRUE(Emitting());
    EXPECT_EQ(played().Plays("BulletLoop"), loops + 1);
    // A clear would show here: a single frame emits only about one bullet from both guns, against
    // more than 20 in flight.
    EXPECT_GE(Bullets(), flying) << "a restart within the pending delay keeps the bullets in flight";

    // The delay ends 0.1 s after the resume and clears the flag once more: one more start,
    // again without a clear.
    const int before = Bullets();
    // Past the 0.1 s delay together with the frame already run, so the second start has happened.
    h.Seconds(0.15);
    EXPECT_EQ(played().Plays("BulletLoop"), loops + 2);
    EXPECT_TRUE(pc->isAutoFiring);
    EXPECT_GE(Bullets(), before);
}

TEST_F(Guns, AFreshStartAfterTheDelayClearsTheOldBullets) {
    TestEnemy* target = Enemy({0, 2});
    h.Seconds(0.5);
    // Stops the fire without a pause. The bullets live for 10 s, so none of them runs out during
    // the waits below.
    target->gameObject().SetActive(false);
    h.Frames(1);
    ASSERT_FALSE(pc->isAutoFiring);
    const int flying = Bullets();
    ASSERT_GT(flying, 20);
    h.Seconds(0.3);  // past the delay
    target->gameObject().SetActive(true);
    // Enough for one search to find the target again and start the guns.
    h.Seconds(0.12);
    ASSERT_TRUE(pc->isAutoFiring);
    // At most 0.12 s of fire follows the clear, about 7 bullets, while half of the old count is
    // more than 10.
    EXPECT_LT(Bullets(), flying / 2) << "a start from idle clears the systems before playing";
}

TEST_F(Guns, ReplayAfterAPauseOnlyWithoutTheLock) {
    h.Frames(1);
    // There is no enemy here, so the emitters run only because of this call and the controller
    // does not stop them.
    pc->PlayAllFiringParticles();
    h.Seconds(0.5);
    ASSERT_GT(Bullets(), 0);
    pc->PlayAllFiringParticles();
    EXPECT_EQ(Bullets(), 0) << "the replay clears first";
    EXPECT_TRUE(Emitting()) << "no lock: cleared and played";
    EXPECT_FALSE(pc->isAutoFiring) << "the replay sets no firing state";
    // Stopped first, so that an emitter playing at the end could only come from the refused
    // replay.
    pc->StopAllFiringParticles();
    gm->cannotFire = true;
    pc->PlayAllFiringParticles();
    EXPECT_FALSE(emitters[0]->IsPlaying());
}

TEST_F(Guns, AimAngles) {
    struct Case {
        const char* what;
        Vector2 offset;  // from anchor 0
        // Measured from straight up, left being positive: atan2(y, x) - 90. Up and right gives 45
        // - 90 = -45. On the anchor, atan2(0, 0) is 0, which gives the -90 of the last case.
        float angle;
    } cases[] = {{"above", {0, 3}, 0},    {"right", {3, 0}, -90},        {"left", {-3, 0}, 90},
                 {"below", {0, -3}, 180}, {"up and right", {3, 3}, -45}, {"on the anchor", {0, 0}, -90}};
    h.Frames(1);  // a frame time to turn by
    for (const Case& c : cases) {
        TestEnemy* e = Enemy({c.offset.x, -6 + c.offset.y}, 0.05f);
        // Set by hand, so the result depends on the aim alone and not on what a search would pick.
        pc->currentTarget = &e->transform();
        pc->AimAtTarget();
        EXPECT_LT(Off(anchors[0]->rotation(), c.angle), 0.01f) << c.what;
        h.rt().Destroy(&e->gameObject());
    }
}

TEST_F(Guns, TheAimSpeedIsTheLerpRateOfTheMounts) {
    TestEnemy* e = Enemy({3, -6}, 0.05f);  // straight right of anchor 0: goal -90
    pc->currentTarget = &e->transform();
    // Speed 0 makes the turn per frame 0, although the target stands a quarter turn away.
    upgrades->currentAimSpeed = 0.0f;
    h.Frames(3);
    EXPECT_LT(Off(anchors[0]->rotation(), 0), 1e-3f) << "aim speed 0 leaves the mounts still";
    EXPECT_EQ(pc->rotationSpeed, 0.0f);
    // 30 / 60 = 0.5 of the turn from 0 to -90, so one frame ends at -45.
    upgrades->currentAimSpeed = 30.0f;  // x 1/60 s = half way
    h.Frames(1);
    EXPECT_LT(Off(anchors[0]->rotation(), -45), 0.01f);
    EXPECT_EQ(pc->rotationSpeed, 30.0f);
}

}  // namespace
