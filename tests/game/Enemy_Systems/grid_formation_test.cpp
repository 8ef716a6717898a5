/*
 * Runs ship formations frame by frame and checks their cycle: ships spawn one by one, enter,
 * circle and dive, gather into a grid, hold it, then break up and fly again. Make creates a
 * formation and steps its first frame; the tests read its public lists and flight records between
 * frames. Expected times come from frame counts at 60 a second, with a small allowance for the
 * frame in which a change shows. A formation destroys itself once its ships are gone, and the list
 * and the records must lose a ship together.
 */
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cmath>

#include "enemy_fixture.h"
#include "support/Pause.h"
#include "engine/core/Random.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"

using Enemy_Systems::Enemy_Grid_Formation_Systems::GridSpaceship;
using Enemy_Systems::Enemy_Grid_Formation_Systems::SpaceshipFormationSystem;
using engine::Vector3;

namespace {

struct Formation : ::testing::Test, enemytest::Battle {
    // Raw, so it dangles once the formation has destroyed itself. Test `object` first: it turns
    // false when the game object goes.
    SpaceshipFormationSystem* f = nullptr;
    engine::Ref<engine::GameObject> object;

    // Made like the wave loop makes it; `tune` sets fields before its start step.
    template <class Tune>
    void Make(Tune tune) {
        engine::GameObject* g = h.rt().CreateGameObject("Formation");
        g->transform().SetPosition({2, 10, 0});  // has no effect on the ships
        f = g->AddComponent<SpaceshipFormationSystem>();
        f->spaceshipPrefab = "t-ship";
        // Runs after the defaults, so it can replace even the prefab, as the tall ship test does,
        // and before any frame, so the start step sees the tuned values.
        tune(*f);
        object = g;
        h.Frames(1);  // start step
    }
    void Make() {
        Make([](SpaceshipFormationSystem&) {});
    }
    // at() throws on a bad index instead of reading past the end. Indices shift when a ship leaves
    // the list, so keep a reference to a ship that must be followed across a loss.
    GridSpaceship& Ship(std::size_t i) { return f->spaceships.at(i).Checked(); }
};

float ZAngle(const engine::Quaternion& q) { return engine::EulerAngles(q).z; }

TEST_F(Formation, DefaultsMakeTwentyShipsThenArrangeAFiveByFourGridAtTenSeconds) {
    // Set before Make, since the first ship is made in Make's frame and another test may have left
    // a different value.
    enemytest::shipHealth = 3;
    Make();
    const float bx = f->screenBounds.x, by = f->screenBounds.y;
    EXPECT_NEAR(bx, 5.0625f, 1e-3f);
    // The view is 18 units over 960 pixels, so a padding of 2 pixels takes off 0.0375 and leaves
    // by = 8.9625.
    EXPECT_NEAR(by, 9.0f - 2.0f * 18.0f / 960.0f, 1e-3f) << "topPadding counts as pixels for the bounds";
    ASSERT_EQ(f->spaceships.size(), 1u);
    EXPECT_FLOAT_EQ(Ship(0).transform().position().y, by - 2.0f) << "the first ship comes before h is known";
    h.Seconds(0.5);
    ASSERT_EQ(f->spaceships.size(), 2u);
    // Two paused seconds are four spawn intervals; a wait on real time would have added ships.
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 2, [&] { return f->spaceships.size(); }))
        << "the spawn waits are game time";
    EXPECT_FLOAT_EQ(f->spaceshipWidth, 1.0f);
    EXPECT_FLOAT_EQ(f->spaceshipHeight, 1.0f);
    // A ship comes every 0.5 s from 0, so the twentieth appears at about 9.5 s. At 9.9 s all are
    // there, but the wait after the last one runs until 10 s.
    h.Seconds(9.4);
    EXPECT_EQ(f->spaceships.size(), 20u);
    EXPECT_FALSE(f->isInFormation);
    h.Seconds(0.15);
    EXPECT_TRUE(f->isInFormation) << "the cycle starts after the last spawn wait";
    // Ship i fills the rows from the left. Ship 7 has col 2 and row 1, which puts it at x = 0 and
    // y = by - 4.2; the step of 1.2 is the ship's side of 1 times the spacing multiplier.
    const auto slot = [&](int i) {
        const float col = static_cast<float>(i % 5), row = static_cast<float>(i / 5);
        return Vector3(1.2f * (col - 2.0f), by - 3.0f - 1.2f * row, 0);
    };
    const auto allOnSlots = [&] {
        for (int i = 0; i < 20; ++i) {
            const Vector3 d = Ship(static_cast<std::size_t>(i)).transform().position() - slot(i);
            if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f) return false;
        }
        return true;
    };
    // Moves are straight at formationMoveSpeed: the farthest ship decides when all are placed.
    float farthest = 0;
    // Measured before the ships have had time to travel, as this distance sets the expected
    // arrival: 12 units at speed 4 would take 3 s.
    for (int i = 0; i < 20; ++i) {
        farthest =
            std::max(farthest, engine::Distance(Ship(static_cast<std::size_t>(i)).transform().position(), slot(i)));
    }
    int arriving = 0;
    // The cap turns a ship that never arrives into a failed check instead of an endless loop.
    for (; !allOnSlots() && arriving < 60 * 5; ++arriving) h.Frames(1);
    EXPECT_LT(arriving, 60 * 5) << "the longest move into the grid is under 4.5 s";
    EXPECT_NEAR(arriving / 60.0, farthest / 4.0, 0.05);
    ASSERT_EQ(f->spaceships.size(), 20u);
    EXPECT_TRUE(f->isInFormation);
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = Ship(static_cast<std::size_t>(i)).transform().position();
        const float col = static_cast<float>(i % 5), row = static_cast<float>(i / 5);
        EXPECT_NEAR(p.x, 1.2f * (col - 2.0f), 1e-4f) << "ship " << i;
        EXPECT_NEAR(p.y, by - 3.0f - 1.2f * row, 1e-4f) << "ship " << i;
        EXPECT_NEAR(ZAngle(Ship(static_cast<std::size_t>(i)).transform().rotation()), 180.0f, 1e-3f) << "faces down";
    }
    std::vector<Vector3> oldEntries;
    // Copies the points rather than keeping record pointers, because the break replaces what the
    // records hold.
    for (int i = 0; i < 20; ++i)
        oldEntries.push_back(f->FlightData(Ship(static_cast<std::size_t>(i)))->EntryTargetPosition);
    // Six paused seconds outlast the 5 s hold, so a hold on real time would end here.
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 6, [&] { return f->isInFormation && allOnSlots(); }))
        << "the hold is game time";
    int holding = 0;
    for (; f->isInFormation && holding < 60 * 6; ++holding) {
        h.Frames(1);
        // Also checked after the frame that ends the hold: the ships may not leave their slots in
        // the frame the flag drops.
        EXPECT_TRUE(allOnSlots()) << "the grid holds still";
    }
    EXPECT_FALSE(f->isInFormation);
    EXPECT_NEAR(holding / 60.0, 5.0, 0.05) << "broken after the 5 s hold";
    // The break gives every ship a fresh record: a new entry point to fly to first.
    for (int i = 0; i < 20; ++i) {
        const auto* d = f->FlightData(Ship(static_cast<std::size_t>(i)));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsEnteringScreen) << "ship " << i;
        EXPECT_FALSE(d->IsPerformingDownwardMovement) << "ship " << i;
        EXPECT_NE(d->EntryTargetPosition, oldEntries[static_cast<std::size_t>(i)]) << "ship " << i;
        EXPECT_EQ(d->CurrentTarget, d->EntryTargetPosition) << "ship " << i;
    }
    // The break's own second, then ten of free flight, then the next arrangement.
    h.Seconds(2);  // past the break's second, into the free flight
    // Twelve paused seconds are longer than the 11 s from one break to the next grid.
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 12, [&] { return f->isInFormation; }))
        << "the free flight is game time";
    // Starts at two seconds' worth of frames, the game time already run since the break; the
    // paused stretch does not count.
    int flying = 2 * 60;
    for (; !f->isInFormation && flying < 60 * 15; ++flying) h.Frames(1);
    EXPECT_NEAR(flying / 60.0, 11.0, 0.05);
}

TEST_F(Formation, AFlightRecordDrawsItsValuesInOrderWithinTheirRanges) {
    Make();
    GridSpaceship& ship = Ship(0);
    const float bx = f->screenBounds.x, by = f->screenBounds.y, w = f->spaceshipWidth, hh = f->spaceshipHeight;
    ASSERT_GT(w, 0.0f);
    // The same seed is set twice: once for the formation to fill the record, once for the test to
    // repeat the draws. The checks below must stay in drawing order, since one moved or added
    // Range call shifts every value after it.
    engine::Random::InitState(77);
    f->InitializeSpaceshipFlightData(ship);
    // A copy, so the comparison does not depend on the stored record.
    const auto d = *f->FlightData(ship);
    engine::Random::InitState(77);
    using engine::Random;
    EXPECT_FLOAT_EQ(d.EntrySpeed, Random::Range(1.0f, 3.0f));
    // Half a ship in from each side: with bx = 5.0625 and a width of 1 that is -4.5625 to 4.5625.
    EXPECT_FLOAT_EQ(d.EntryTargetPosition.x, Random::Range(w / 2 - bx, bx - w / 2));
    EXPECT_FLOAT_EQ(d.EntryTargetPosition.y, Random::Range(0.0f, by - hh / 2));
    EXPECT_FLOAT_EQ(d.Center.x, Random::Range(1 - bx, bx - 1));
    // The 2 is the top padding, here in world units, unlike in the bounds; with the further 1 the
    // centre lies between 0 and 5.9625.
    EXPECT_FLOAT_EQ(d.Center.y, Random::Range(0.0f, by - 2.0f - 1));
    EXPECT_FLOAT_EQ(d.Radius, Random::Range(1.0f, 3.0f));
    EXPECT_FLOAT_EQ(d.Speed, Random::Range(0.5f, 1.5f));
    EXPECT_FLOAT_EQ(d.AngleOffset, Random::Range(0.0f, 6.2831855f));
    EXPECT_TRUE(d.IsEnteringScreen);
    EXPECT_FALSE(d.IsPerformingDownwardMovement);
    EXPECT_EQ(d.CurrentTarget, d.EntryTargetPosition);
    EXPECT_EQ(d.Center.z, 0.0f);
}

TEST_F(Formation, ShipsEnterThenCircleInsideTheBoxAboveTheFloor) {
    Make([](SpaceshipFormationSystem& s) {
        s.rows = 1;
        s.columns = 2;
    });
    const float by = f->screenBounds.y, bx = f->screenBounds.x;
    while (f->spaceships.size() < 2) h.Frames(1);
    // The tolerance covers one frame of entry flight: at most 3 units per second, or 0.05 in 1/60
    // s.
    EXPECT_NEAR(Ship(1).transform().position().y, by - 2.0f + 1.0f, 0.06f) << "later ships one ship height higher";
    // The entry ends within 0.1 of the entry point.
    GridSpaceship& ship = Ship(0);
    auto* d = f->FlightData(ship);
    float lastDistance = 1e9f;
    for (int frame = 0; frame < 60 * 20 && d->IsEnteringScreen; ++frame) {
        // Taken before the frame runs, so when the loop ends it holds the distance one frame
        // before the entry finished.
        lastDistance = engine::Distance(ship.transform().position(), d->EntryTargetPosition);
        h.Frames(1);
        d = f->FlightData(ship);
    }
    ASSERT_FALSE(d->IsEnteringScreen);
    EXPECT_GE(lastDistance, 0.1f) << "still entering one frame before";
    EXPECT_LT(engine::Distance(ship.transform().position(), d->EntryTargetPosition), 0.1f);
    // A circle reaching past the right edge and below the floor: its targets stay in the box
    // and no lower than one ship height above the bottom bound.
    d->Center = Vector3(bx - 1.0f, 1.0f - by, 0);
    // The centre is (4.0625, -7.9625), so the bare circle would reach x = 7.0625 and y = -10.9625.
    // The targets must stop at 4.5625, half a ship inside the edge, and at -6.9625.
    d->Radius = 3.0f;
    float lowest = 1e9f, rightmost = -1e9f, fastest = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        const Vector3 before = ship.transform().position();
        h.Frames(1);
        // Ships move into the grid at 4 units per second, which would spoil the circling speed
        // measured here.
        if (f->isInFormation) break;
        // A dive may aim half a unit lower than a circling ship, so its frames would break the
        // floor check.
        if (d->IsPerformingDownwardMovement) continue;
        lowest = std::min(lowest, d->CurrentTarget.y);
        rightmost = std::max(rightmost, d->CurrentTarget.x);
        fastest = std::max(fastest, engine::Distance(before, ship.transform().position()));
    }
    EXPECT_NEAR(lowest, 1.0f - by + 1.0f, 1e-4f);
    EXPECT_NEAR(rightmost, bx - 0.5f, 1e-4f);
    EXPECT_NEAR(fastest, 2.0f / 60.0f, 1e-4f) << "circling at moveSpeed";
}

TEST_F(Formation, ATallShipSpacesTheGridByItsHeight) {
    // The sides differ on purpose: with a square ship, spacing by width and spacing by the larger
    // side would give the same grid.
    engine::SpriteDef d;
    d.width = 64;
    d.height = 128;
    d.pixelsPerUnit = 64;  // 1 x 2 units
    d.shapes.push_back(engine::ShapeOp::Circle(d.centre(), 30, engine::Paint::Solid(engine::Color::White())));
    engine::Sprites::Register("t-tall", d);
    engine::Templates::Register("t-tall-ship", [](engine::Runtime& rt) {
        engine::GameObject* g = rt.CreateGameObject("t-tall-ship");
        g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("t-tall"));
        g->AddComponent<GridSpaceship>()->health = 3;
        return g;
    });
    Make([](SpaceshipFormationSystem& s) {
        s.spaceshipPrefab = "t-tall-ship";
        s.rows = 2;
        s.columns = 2;
        s.spawnInterval = 0.1f;
    });
    EXPECT_FLOAT_EQ(f->spaceshipHeight, 2.0f);
    EXPECT_EQ(f->GetFormationPosition(1).x - f->GetFormationPosition(0).x, 2.4f) << "1.2 x the larger side";
    // With two columns, slot 2 is the first of the second row, so this is the step between rows:
    // 1.2 x 2 = 2.4, the same as between columns.
    EXPECT_FLOAT_EQ(f->GetFormationPosition(0).y - f->GetFormationPosition(2).y, 2.4f);
}

TEST_F(Formation, ACircleNearTheTopStaysBelowThePadding) {
    Make([](SpaceshipFormationSystem& s) { s.spawnInterval = 100; });  // one ship, no grid
    // With the last dive set this far ahead of the clock, the cooldown cannot run out during the
    // test.
    f->lastDownwardMovementTime = 1e9f;                                // and no dives
    auto* d = f->FlightData(Ship(0));
    // Skips the entry flight, so the circle set below is what drives the target from the next
    // frame on.
    d->IsEnteringScreen = false;
    // Centre by - 1 and radius 3 would carry the target to by + 2, above the screen; the expected
    // cap is by - 2.5 = 6.4625.
    d->Center = Vector3(0, f->screenBounds.y - 1.0f, 0);
    d->Radius = 3.0f;
    d->Speed = 1.5f;
    float highest = -1e9f;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        h.Frames(1);
        highest = std::max(highest, f->FlightData(Ship(0))->CurrentTarget.y);
    }
    EXPECT_NEAR(highest, f->screenBounds.y - 2.0f - 0.5f, 1e-4f) << "topPadding and half a ship below the top";
}

TEST_F(Formation, TheFirstDiveCanStartWithTheFirstShip) {
    h.Seconds(2.5);  // the clock is past the cooldown
    Make();
    ASSERT_EQ(f->spaceships.size(), 1u);
    EXPECT_EQ(f->currentDownwardMovers.size(), 1u);
    EXPECT_TRUE(f->FlightData(Ship(0))->IsPerformingDownwardMovement);
}

TEST_F(Formation, KillingTheFirstShipBeforeTheSecondEndsTheFormationAtOnce) {
    enemytest::shipHealth = 3;
    Make();
    h.Frames(1);
    Ship(0).TakeDamage(1000);
    // No frame has run since the hit: the ship leaves the list within TakeDamage itself.
    EXPECT_TRUE(f->spaceships.empty());
    h.Frames(1);
    // The next ship was due at 0.5 s. An empty list must end the formation even while most of its
    // ships are still to come.
    EXPECT_FALSE(object) << "destroyed with only one ship made";
    EXPECT_EQ(coins->coins, 1);
}

TEST_F(Formation, NoRowsMakesNothingAndTheCheckEndsItAfterThreeSeconds) {
    // No ship is made, so none can die and end the formation; that is left to the timed check at 3
    // s. The waits below stop just before it, at about 2.9 s, and just after, at about 3.05 s.
    Make([](SpaceshipFormationSystem& s) { s.rows = 0; });
    EXPECT_EQ(f->transform().childCount(), 0);
    h.Seconds(2.9);
    EXPECT_TRUE(object);
    EXPECT_FALSE(h.log().Contains("No children remaining"));
    h.Seconds(0.15);
    EXPECT_FALSE(object);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Info, "No children remaining - destroying formation system"));

    // A child that is no ship: the check's second line.
    Make([](SpaceshipFormationSystem& s) { s.rows = 0; });
    // The child keeps the child count above zero, so the check has to go on to look for ships.
    h.rt().CreateGameObject("Leftover", &f->transform());
    h.Seconds(3.05);
    EXPECT_FALSE(object);
    // This text differs from the first formation's, so the line already in the log cannot satisfy
    // it.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Info, "No spaceships remaining - destroying formation system"));
}

TEST_F(Formation, DisablingDestroysTheShipsAndEnablingDoesNotStartOver) {
    enemytest::shipHealth = 3;
    Make();
    // Ships come at about 0, 0.5, 1 and 1.5 s, which makes four.
    h.Seconds(1.6);
    ASSERT_EQ(f->spaceships.size(), 4u);
    // The formation's own list is emptied by the disabling, so the test needs its own references
    // to see the objects go.
    std::vector<engine::Ref<engine::GameObject>> ships;
    for (std::size_t i = 0; i < 4; ++i) ships.emplace_back(&Ship(i).gameObject());
    object->SetActive(false);
    h.Frames(1);
    for (const auto& s : ships) EXPECT_FALSE(s);
    EXPECT_TRUE(f->spaceships.empty());
    EXPECT_TRUE(f->spaceshipFlightData.empty());
    object->SetActive(true);
    // Four spawn intervals, long enough for a restarted spawn loop to show itself.
    h.Seconds(2);
    EXPECT_TRUE(f->spaceships.empty()) << "the start step runs once";
    EXPECT_EQ(f->transform().childCount(), 0);
}

TEST_F(Formation, HitTable) {
    // Health is not held at zero: 2 - 1000 leaves -998. The first row starts dead, so its hit must
    // change nothing, not even the flash.
    struct Case {
        const char* what;
        float health, damage;
        float healthAfter;
        bool flash, dies;
    } cases[] = {
        {"dead", 0, 1, 0, false, false},
        {"hit", 3, 1, 2, true, false},
        {"kill", 3, 3, 0, true, true},
        {"overkill", 2, 1000, -998, true, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> order;  // outlives the battle, whose ships' callbacks write to it
        // A new battle for each row starts coins and effects at zero. Use b's members in this
        // loop, as the fixture's own battle exists beside it.
        enemytest::Battle b;
        engine::Runtime& rt = b.h.rt();
        engine::GameObject* g = rt.Instantiate("t-ship", Vector3(1, 2, 0), engine::Identity());
        auto* ship = g->GetComponent<GridSpaceship>();
        auto* fx = g->GetComponent<Effects_Systems::HitEffect>();
        b.h.Frames(1);
        // Set after the first frame, so the start step has run before the row's health goes in.
        ship->health = c.health;
        // This listener and the callback below run inside TakeDamage and note what has happened by
        // then. Together they pin the order on a kill: effect, coin, callback, sound.
        b.coins->OnCoinsChanged.AddListener([&] {
            order.push_back("coin");
            EXPECT_EQ(b.EffectsNamed("t-death"), 1) << "the effect comes first";
        });
        ship->onDeathCallback = [&](GridSpaceship& dead) {
            EXPECT_EQ(&dead, ship);
            order.push_back("callback");
            EXPECT_EQ(enemytest::Battle::DeathSounds(), 0) << "the sound comes last";
        };
        // The recorder is shared between battles, so without this a kill in an earlier row would
        // be counted here.
        engine::Haptics::ClearRecorded();
        ship->TakeDamage(c.damage);
        EXPECT_FLOAT_EQ(ship->health, c.healthAfter) << c.what;
        EXPECT_EQ(fx->currentGlowIntensity > 0, c.flash) << c.what;
        EXPECT_EQ(b.EffectsNamed("t-death"), c.dies ? 1 : 0) << c.what;
        EXPECT_EQ(b.coins->coins, c.dies ? 1 : 0) << c.what;
        EXPECT_EQ(enemytest::Battle::DeathSounds(), c.dies ? 1 : 0) << c.what << ": the death sound only on the kill";
        const std::vector<std::string> expected =
            c.dies ? std::vector<std::string>{"coin", "callback"} : std::vector<std::string>{};
        EXPECT_EQ(order, expected) << c.what;
        if (c.dies) {
            // The spawner has one active effect after the kill; it must stand where the ship died,
            // not at the spawner.
            const auto p = b.effects->transform().GetChild(0)->position();
            EXPECT_EQ(p, Vector3(1, 2, 0));
            // No frame has run since the kill, so the ship object is still there to take the hit.
            ship->TakeDamage(5);
            EXPECT_EQ(b.coins->coins, 1) << "later hits are ignored";
        }
    }
}

TEST_F(Formation, ABulletHitTakesTheShipsDamageRate) {
    enemytest::shipHealth = 5;
    Make();
    Management_Systems::References::ShipUpgradeImplementer->currentDamageRate = 2;
    // The ship's own object is passed as the other party, so the damage has to come from the
    // ship's values: 5 - 2 = 3.
    Ship(0).OnParticleCollision(Ship(0).gameObject());
    EXPECT_FLOAT_EQ(Ship(0).health, 3.0f);
}

TEST_F(Formation, SurvivorsTakeTheFirstSlotsAndShipsLostElsewhereLeaveEveryList) {
    enemytest::shipHealth = 3;
    Make([](SpaceshipFormationSystem& s) {
        s.rows = 1;
        s.columns = 4;
    });
    // The fourth ship comes at about 1.5 s and the wait after it ends at 2 s, so all four exist
    // and the grid has not begun.
    h.Seconds(1.7);
    ASSERT_EQ(f->spaceships.size(), 4u);
    // Taken before the losses, because they move these two to indices 0 and 1.
    engine::Ref<GridSpaceship> second = &Ship(1), fourth = &Ship(3);
    GridSpaceship& outside = Ship(2);
    engine::Ref<engine::GameObject> killed(&Ship(0).gameObject());
    Ship(0).TakeDamage(1000);
    // With no callback the formation has to notice the dead reference itself, and drop the ship
    // from its list, its records and the divers.
    engine::Destroy(&outside.gameObject());  // as the outer bounds do: no callback
    h.Frames(1);
    ASSERT_EQ(f->spaceships.size(), 2u);
    EXPECT_FALSE(killed) << "a killed ship's object goes";
    EXPECT_EQ(f->spaceshipFlightData.size(), 2u);
    for (const auto& m : f->currentDownwardMovers) EXPECT_TRUE(m);
    EXPECT_EQ(coins->coins, 1) << "no pay for the one lost to the bounds";
    // The grid starts at about 2 s and is held for 5 s after that, so it cannot break before 7 s.
    // The clock now stands at about 6.7 s, with the ships long in place.
    h.Seconds(0.5 + 4.5);
    ASSERT_TRUE(f->isInFormation);
    const float by = f->screenBounds.y;
    // The grid stays centred for four columns, not for the two survivors: slot 0 is at 1.2 x (0 -
    // 1.5) = -1.8 and slot 1 at -0.6.
    EXPECT_NEAR(second->transform().position().x, 1.2f * -1.5f, 1e-4f) << "slot 0";
    EXPECT_NEAR(fourth->transform().position().x, 1.2f * -0.5f, 1e-4f) << "slot 1";
    EXPECT_NEAR(fourth->transform().position().y, by - 3.0f, 1e-4f);
    // The last ones lost from outside end the formation in that frame.
    engine::Destroy(&second->gameObject());
    engine::Destroy(&fourth->gameObject());
    h.Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(Formation, OneDiverAtATimeAtLeastTheCooldownApart) {
    enemytest::shipHealth = 3;
    // At 0.05 s apart, all twenty ships are there after about a second, so the dives have many
    // ships to choose from.
    Make([](SpaceshipFormationSystem& s) { s.spawnInterval = 0.05f; });
    std::vector<float> starts;
    std::set<const GridSpaceship*> divers;
    float last = f->lastDownwardMovementTime;
    float longestDive = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        h.Frames(1);
        // The set keeps bare pointers just to tell divers apart; they are not followed later.
        for (const auto& diver : f->currentDownwardMovers) divers.insert(diver.Get());
        if (!f->currentDownwardMovers.empty())
            longestDive = std::max(longestDive, engine::Time::time() - f->lastDownwardMovementTime);
        EXPECT_LE(f->currentDownwardMovers.size(), 1u);
        int diving = 0;
        // The flag in the records and the list of divers are kept separately and must agree on at
        // most one.
        for (auto& [ship, d] : f->spaceshipFlightData) diving += d.IsPerformingDownwardMovement ? 1 : 0;
        EXPECT_LE(diving, 1);
        // A changed time is the sign of a new dive. Watching the list instead could miss one that
        // starts in the frame another ends.
        if (f->lastDownwardMovementTime != last) {
            last = f->lastDownwardMovementTime;
            starts.push_back(last);
        }
    }
    ASSERT_GE(starts.size(), 6u);
    EXPECT_GE(divers.size(), 3u) << "each diver is drawn from the ships not diving";
    float shortest = 1e9f;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 2.0f - 1e-4f);
        shortest = std::min(shortest, starts[i] - starts[i - 1]);
    }
    EXPECT_LT(shortest, 2.1f) << "the cooldown, not the dive, sets the pace at times";
    EXPECT_GT(longestDive, 2.5f) << "dives last up to 3 s";
    EXPECT_LE(longestDive, 3.0f + 2.0f / 60);
}

TEST_F(Formation, ADiveHeadsStraightDownForOneToThreeSeconds) {
    enemytest::shipHealth = 3;
    h.Seconds(2.5);  // past the cooldown: the first ship dives at once
    Make([](SpaceshipFormationSystem& s) { s.spawnInterval = 100; });  // no grid meanwhile
    ASSERT_EQ(f->currentDownwardMovers.size(), 1u);
    GridSpaceship& ship = Ship(0);
    // The bottom bound is 1 - by and the ship's centre stays half its height above it: 1 - 8.9625
    // + 0.5 = -7.4625.
    const float floorY = 1.0f - f->screenBounds.y + f->spaceshipHeight / 2;
    const float startX = ship.transform().position().x, startY = ship.transform().position().y;
    const double began = h.rt().frameTime();
    float lastTargetY = startY;
    // The 4 s limit lies beyond the longest dive, so a dive that never ends fails the duration
    // check instead of looping forever.
    while (f->FlightData(ship)->IsPerformingDownwardMovement && h.rt().frameTime() - began < 4) {
        const auto* d = f->FlightData(ship);
        EXPECT_FLOAT_EQ(d->CurrentTarget.x, f->ClampToScreenBounds({startX, 0, 0}).x);
        EXPECT_LE(d->CurrentTarget.y, lastTargetY + 1e-4f) << "only down";
        // The value left at the end was read before the last frame. In a dive of 1 s a frame is
        // 1/60 of the time, about 1.7% of a steady drop, which the 3% tolerance on the end point
        // covers.
        lastTargetY = d->CurrentTarget.y;
        h.Frames(1);
    }
    const double lasted = h.rt().frameTime() - began;
    EXPECT_GE(lasted, 1.0 - 1e-3);
    EXPECT_LE(lasted, 3.0 + 2.0 / 60);
    EXPECT_NEAR(lastTargetY, floorY, (startY - floorY) * 0.03f) << "the target ends at the box's bottom";
    EXPECT_TRUE(f->currentDownwardMovers.empty());
    EXPECT_LT(ship.transform().position().y, startY - 0.5f) << "the diver follows its target";
    EXPECT_NEAR(ship.transform().position().x, startX, 1e-3f) << "straight down";
}

TEST_F(Formation, SlotsOutsideTheBoxOnANarrowScreenStillLetTheCycleGoOn) {
    enemytest::shipHealth = 3;
    Make([](SpaceshipFormationSystem& s) {
        s.rows = 1;
        s.columns = 5;
        // The step is 3 x 1, so the outer slots are two steps from the middle, while the box ends
        // at 5.0625 - 0.5 = 4.5625.
        s.formationSpacingMultiplier = 3.0f;  // outer slots at x = +-6, past the box's 4.56
        s.spawnInterval = 0.1f;
        s.formationDuration = 1.0f;
    });
    h.Seconds(0.5);
    ASSERT_TRUE(f->isInFormation);
    float first = 0, last = 0;
    int frames = 0;
    for (; f->isInFormation && frames < 60 * 10; ++frames) {
        // Read before each frame, so after the loop these are the positions just before the frame
        // that broke the grid.
        first = Ship(0).transform().position().x;
        last = Ship(4).transform().position().x;
        h.Frames(1);
    }
    // A move that waited to reach x = 6 while the ship was held at 4.56 would never finish, and
    // the loop would run to its cap.
    EXPECT_LT(frames, 60 * 10) << "every move ended, the hold ran, the grid broke";
    const float edge = f->screenBounds.x - 0.5f;
    EXPECT_NEAR(first, -edge, 1e-4f) << "parked on the clamped slot";
    EXPECT_NEAR(last, edge, 1e-4f);
}

TEST(FormationSetUp, WithoutACameraItSaysSoOnceAndRemovesItself) {
    enemytest::Battle b;
    engine::Destroy(b.h.rt().Find("Main Camera"));
    // Lets the destroyed camera leave before the formation's start step looks for one.
    b.h.Frames(1);
    engine::GameObject* g = b.h.rt().CreateGameObject("Formation");
    g->AddComponent<SpaceshipFormationSystem>()->spaceshipPrefab = "t-ship";
    engine::Ref<engine::GameObject> formation = g;
    b.h.Frames(2);
    EXPECT_FALSE(formation) << "it would hold its wave for good";
    // The count is taken after two frames, so an error repeated in each frame would show as 2.
    EXPECT_EQ(b.h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(b.h.log().Contains(engine::LogLevel::Error, "no main camera"));
}

}  // namespace
