/*
 * Steps a snake through fixed 0.02 s physics steps and compares its leader and trailing segments
 * with hand-worked values. The leader steers, smooths its motion and records where it has been;
 * the segments, kept under a separate marker object, replay that record with growing delays.
 * Several cases overwrite the snake's public state between steps to isolate a single rule, such as
 * the bounce or the speed floor. The remaining cases cover the ways segments are lost, how the
 * leader moves on to the next one, and how the snake removes itself when none are left or its
 * set-up fails. The marker must exist before the snake's first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "enemy_fixture.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeCubeSystem.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeParentTag.h"
#include "game/Enemy_Systems/Snake_Systems/SnakePart.h"

using Enemy_Systems::Snake_Systems::SnakeCubeSystem;
using Enemy_Systems::Snake_Systems::SnakePart;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float Step = 0.02f;  // one physics step per frame in these tests

void RegisterSnakeTemplates() {
    engine::Templates::Register("t-cube", [](engine::Runtime& rt) {
        engine::GameObject* g = rt.CreateGameObject("t-cube");
        g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("t-unit"));
        g->AddComponent<Effects_Systems::HitEffect>();
        g->AddComponent<SnakePart>();
        return g;
    });
    // An object without a SnakePart, for the set-up case in which the template is found but yields
    // no segment.
    engine::Templates::Register("t-not-a-cube",
                                [](engine::Runtime& rt) { return rt.CreateGameObject("t-not-a-cube"); });
}

struct Snake : ::testing::Test, enemytest::Battle {
    SnakeCubeSystem* s = nullptr;
    engine::Ref<engine::GameObject> object;
    engine::GameObject* marker = nullptr;

    // The marker is made first because a snake that finds none at its start gives up and removes
    // itself.
    Snake() {
        RegisterSnakeTemplates();
        marker = h.rt().CreateGameObject("SnakeParent");
        marker->AddComponent<SnakeParentTag>();
    }
    // Made like the wave loop makes it; `tune` sets fields before its start step.
    template <class Tune>
    void Make(Vector3 at, Tune tune) {
        engine::GameObject* g = h.rt().CreateGameObject("Snake");
        g->transform().SetPosition(at);
        s = g->AddComponent<SnakeCubeSystem>();
        // Set before the callback runs, so a test can still replace it.
        s->cubePrefab = "t-cube";
        tune(*s);
        object = g;
        Step1();  // start step, then the first physics step
    }
    void Make(Vector3 at = {0, 0, 0}) {
        Make(at, [](SnakeCubeSystem&) {});
    }
    // One frame of exactly one physics step.
    void Step1() { h.rt().Frame(Step); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step1();
    }
    // The list shrinks as segments are lost, so the same index can mean another segment after a
    // kill; keep a Ref to follow one of them.
    SnakePart& Cube(std::size_t i) { return s->cubes.at(i).Checked(); }
    Vector3 Leader() const { return s->transform().position(); }
};

TEST(SnakeSmoothing, MatchesHandComputedSteps) {
    // Worked by hand from the critically damped step: T = 0.3, dt = 0.02, so omega = 6.667,
    // x = 0.1333 and k = 0.875329.
    constexpr float inf = std::numeric_limits<float>::infinity();
    // From rest toward (1, 0) the offset is -1 and the step term is 6.667 x -1 x 0.02 = -0.1333.
    // The new position is 1 - 1.1333 x 0.875329, about 0.00796, and the velocity 6.667 x 0.1333 x
    // 0.875329, about 0.778. With a top speed of 1 the offset is cut to 1 x 0.3, so those results
    // shrink to 0.3 of their size, along the diagonal. A starting velocity of 100 would land at
    // about 1.76, beyond the target, so it is held at 1 with velocity 0.
    struct Case {
        const char* what;
        Vector2 current, target, velocity;
        float maxSpeed, smoothTime;
        Vector2 out, velocityAfter;
    } cases[] = {
        {"from rest", {0, 0}, {1, 0}, {0, 0}, inf, 0.3f, {0.00795709f, 0}, {0.77807287f, 0}},
        {"along a diagonal the same",
         {0, 0},
         {3, 4},
         {0, 0},
         inf,
         0.3f,
         {0.6f * 5 * 0.00795709f, 0.8f * 5 * 0.00795709f},
         {0.6f * 5 * 0.77807287f, 0.8f * 5 * 0.77807287f}},
        {"top speed cuts the change to M x T",
         {0, 0},
         {3, 4},
         {0, 0},
         1.0f,
         0.3f,
         {0.6f * 0.00238713f, 0.8f * 0.00238713f},
         {0.6f * 0.23342186f, 0.8f * 0.23342186f}},
        {"an overshoot lands on the target and stops", {0, 0}, {1, 0}, {100, 0}, inf, 0.3f, {1, 0}, {0, 0}},
        {"a smooth time of 0 counts as 0.0001", {0, 0}, {1, 0}, {0, 0}, inf, 0.0f, {0.99997347f, 0}, {0.52919849f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Smooth both reads and rewrites the velocity through this argument, so it gets a copy and
        // the table keeps its starting value.
        Vector2 v = c.velocity;
        const Vector2 out = SnakeCubeSystem::Smooth(c.current, c.target, v, c.smoothTime, c.maxSpeed, 0.02f);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f);
        EXPECT_NEAR(out.y, c.out.y, 1e-5f);
        EXPECT_NEAR(v.x, c.velocityAfter.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocityAfter.y, 1e-4f);
    }
}

TEST_F(Snake, SegmentsStartOnTheLeaderAndTraceItsCourseAtTheirDelays) {
    Make({0, 2, 0}, [](SnakeCubeSystem& t) { t.initialCubeCount = 3; });
    ASSERT_EQ(s->cubes.size(), 3u);
    EXPECT_EQ(Cube(0).transform().parent(), &marker->transform()) << "segments live under the marker";
    EXPECT_FLOAT_EQ(Cube(0).health, 100.0f);
    // Leader positions after each physics step; segment i runs (i + 1) x 0.3 s = 15 (i + 1) steps behind.
    std::vector<Vector3> course{Leader()};
    // -1 marks a segment that has not moved yet; its first move is then stored once as a step
    // number.
    std::vector<int> firstMove(3, -1);
    // 120 steps are 2.4 s, longer than the 1.9 s of history, so old entries must have been dropped
    // by the end.
    for (int step = 1; step <= 120; ++step) {
        std::vector<Vector3> before;
        for (std::size_t i = 0; i < 3; ++i) before.push_back(Cube(i).transform().position());
        Step1();
        course.push_back(Leader());
        for (std::size_t i = 0; i < 3; ++i) {
            if (firstMove[i] < 0 && Cube(i).transform().position() != before[i]) firstMove[i] = step;
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The first segment should start at step 16, the second at 31 and the third at 46, with
        // two steps of slack for how times round.
        EXPECT_NEAR(firstMove[i], 15 * (i + 1) + 1, 2) << "stays put until the course is (i + 1) x 0.3 s old";
        // The course holds 121 entries, the last at index 120. The first segment is compared with
        // entry 105 and the third with entry 75.
        const Vector3 expected = course[course.size() - 1 - static_cast<std::size_t>(15 * (i + 1))];
        EXPECT_NEAR(engine::Distance(Cube(static_cast<std::size_t>(i)).transform().position(), expected), 0.0f, 0.02f);
    }
    // The history keeps the span the last segment needs plus 1 s: 3 x 0.3 + 1 = 1.9 s.
    EXPECT_NEAR(s->positionHistory.back().time - s->positionHistory.front().time, 1.9f, Step + 1e-3f);
}

TEST_F(Snake, TheBounceBoxHoldsTheLeaderAndFlipsOnlyTheDirection) {
    Make();
    s->screenBounds = {5, 9};  // padding 1, top and bottom offsets 2: x in [-4, 4], y in [-7, 7]
    // At the right edge x = 4.5 is pulled back to 4 and only the x direction changes sign, while y
    // and z pass through. The corner row breaks both limits at once, so both signs change.
    struct Case {
        const char* what;
        Vector3 in;
        Vector2 direction;
        Vector3 out;
        Vector2 directionAfter;
    } cases[] = {
        {"right edge", {4.5f, 1, 3}, {0.6f, 0.8f}, {4, 1, 3}, {-0.6f, 0.8f}},
        {"left edge", {-4.5f, 1, 0}, {-0.6f, -0.8f}, {-4, 1, 0}, {0.6f, -0.8f}},
        {"top edge", {0, 7.5f, 0}, {0.6f, 0.8f}, {0, 7, 0}, {0.6f, -0.8f}},
        {"bottom corner", {-6, -8, 0}, {-0.6f, -0.8f}, {-4, -7, 0}, {0.6f, 0.8f}},
        {"inside", {1, 1, 0}, {0.6f, 0.8f}, {1, 1, 0}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->moveDirection = c.direction;
        // Set again for each row, and to a value a flip would visibly change, so a bounce that
        // touched the target direction would show up.
        s->targetMoveDirection = {0, 1};
        EXPECT_EQ(s->ClampPositionToScreen(c.in), c.out);
        EXPECT_EQ(s->moveDirection, c.directionAfter);
        EXPECT_EQ(s->targetMoveDirection, Vector2(0, 1)) << "the target direction keeps pointing where it did";
    }
}

TEST_F(Snake, ASlowLeaderIsRaisedToTheSpeedFloorAndAStandstillStays) {
    Make({0, 0, 0}, [](SnakeCubeSystem& t) {
        // Without waves or turns, the speed floor is the one thing that can alter the leader's
        // motion in the next step.
        t.primaryWaveAmplitude = 0;
        t.secondaryWaveAmplitude = 0;
        t.intervalMin = t.intervalMax = 100;  // no turn
    });
    // Make has already run a physics step, so position, direction and both smoothing velocities
    // are put back to known values first.
    s->transform().SetPosition({0, 0, 0});
    s->moveDirection = s->targetMoveDirection = {0, 1};
    s->directionSmoothVelocity = {0, 0};
    // A speed of 0.5 is below the floor of 3, so it must be scaled up along its own direction. The
    // step then covers 3 x 0.02 = 0.06.
    s->positionSmoothVelocity = {0, 0.5f, 0};
    Step1();
    EXPECT_NEAR(engine::Magnitude(s->positionSmoothVelocity), 3.0f, 1e-5f) << "raised to exactly minMoveSpeed";
    EXPECT_NEAR(s->positionSmoothVelocity.x, 0.0f, 1e-6f) << "in the same direction";
    EXPECT_NEAR(Leader().y, 3.0f * Step, 1e-5f) << "and the step uses the raised speed";

    s->moveDirection = s->targetMoveDirection = {0, 0};
    // A zero velocity has no direction to scale along, so the floor must leave it alone. Dividing
    // by its length would give NaN.
    s->positionSmoothVelocity = {0, 0, 0};
    const Vector3 before = Leader();
    Steps(5);
    EXPECT_EQ(Leader(), before);
    EXPECT_EQ(s->positionSmoothVelocity, Vector3(0, 0, 0));
}

TEST_F(Snake, TurnsStayWithinHalfTheTurnAngle) {
    Make({0, 0, 0}, [](SnakeCubeSystem& t) {
        t.intervalMin = t.intervalMax = 0.02f;  // a turn every step
    });
    bool left = false, right = false;
    for (int i = 0; i < 200; ++i) {
        // Taken before the step because the turn is measured from the direction the leader had
        // when the new target was drawn.
        const Vector2 before = s->moveDirection;
        const float scheduled = s->nextDirectionChangeTime;
        Step1();
        // A new schedule time is the sign that a turn was drawn in this step; steps without one
        // are left out of the measurement.
        if (s->nextDirectionChangeTime != scheduled) {
            const float turn = engine::SignedAngle(before, s->targetMoveDirection);
            EXPECT_LE(std::fabs(turn), 22.5f + 1e-3f);
            // More than one degree is asked for, so that rounding noise around zero does not count
            // as a turn to that side.
            left = left || turn > 1.0f;
            right = right || turn < -1.0f;
        }
    }
    EXPECT_TRUE(left && right) << "each turn is drawn, to either side";
}

TEST_F(Snake, KillingTheHeadMovesTheLeaderOnAndTheLastKillEndsTheSnake) {
    Make({0, 2, 0});
    // 100 steps are 2 s, longer than the fifth segment's delay of 1.5 s, so the segments have
    // spread out and a jump to the second one can be seen.
    Steps(100);
    ASSERT_EQ(s->cubes.size(), 5u);
    SnakePart& head = Cube(0);
    engine::Ref<SnakePart> second = &Cube(1);
    // Read before the kill, since the leader should jump to where the second segment stood at that
    // moment.
    const Vector3 secondAt = second->transform().position();
    engine::Haptics::ClearRecorded();
    head.TakeDamage(60);
    EXPECT_EQ(s->cubes.size(), 5u) << "a hit that leaves health changes nothing";
    // 60 of the 100 points are gone, so this deals the remaining 40 and ends on 0.
    head.TakeDamage(head.health);  // exactly to 0
    head.TakeDamage(1000);         // dead in the same frame: ignored
    EXPECT_EQ(Leader(), secondAt);
    ASSERT_EQ(s->cubes.size(), 4u);
    EXPECT_EQ(s->cubes[0], second) << "the second segment is the new head";
    EXPECT_EQ(coins->coins, 1);
    EXPECT_EQ(enemytest::Battle::DeathSounds(), 1);
    EXPECT_EQ(EffectsNamed("t-death"), 1);

    while (!s->cubes.empty()) Cube(0).TakeDamage(1000);
    // One coin for the head and four for the rest. The loop above ends because a kill takes its
    // segment off the list at once, making the next one index 0.
    EXPECT_EQ(coins->coins, 5);
    Step1();
    EXPECT_FALSE(object) << "the last kill destroys the snake, so its wave can end";
}

TEST_F(Snake, SegmentsLostElsewhereArePrunedAndTheSnakeGoesWithTheLast) {
    Make({0, 2, 0}, [](SnakeCubeSystem& t) { t.initialCubeCount = 4; });
    Steps(60);
    // A Ref follows this segment while its index changes from 2 to 0.
    engine::Ref<SnakePart> third = &Cube(2);
    // As the outer bounds do: the object goes, no death report.
    engine::Destroy(&Cube(1).gameObject());
    // The head dies in the same frame: the leader skips the segment already on its way out.
    const Vector3 thirdAt = third->transform().position();
    // The second segment is already marked for removal but may still be listed, so moving the
    // leader to whatever comes next would put it on a segment about to vanish.
    Cube(0).TakeDamage(1000);
    EXPECT_EQ(Leader(), thirdAt);
    // One step clears the list: four segments less the killed head and the one removed directly
    // leaves two.
    Step1();
    ASSERT_EQ(s->cubes.size(), 2u);
    EXPECT_EQ(s->cubes[0], third);
    for (const auto& c : s->cubes) EXPECT_TRUE(c) << "no gone entries are kept";
    // These go without a kill, so no death report reaches the snake. It has to notice the empty
    // list itself during the next steps.
    engine::Destroy(&Cube(0).gameObject());
    engine::Destroy(&Cube(1).gameObject());
    Steps(2);
    EXPECT_FALSE(object) << "with none left the snake removes itself";
    EXPECT_EQ(coins->coins, 1) << "no pay for those lost to the bounds";
}

TEST_F(Snake, ItsSegmentsAreRemovedWithIt) {
    Make({0, 2, 0});
    // The segments are children of the marker, not of the snake, so destroying the snake's object
    // does not take them along. The snake has to remove them as it goes.
    ASSERT_EQ(marker->transform().childCount(), 5);
    engine::Destroy(&s->gameObject());  // as a won wave destroys its children
    Steps(2);
    EXPECT_FALSE(object);
    EXPECT_EQ(marker->transform().childCount(), 0);
    EXPECT_EQ(coins->coins, 0);
}

// Each row takes away one thing the set-up needs and leaves the others in place, so the logged
// message can be tied to that one cause.
TEST(SnakeSetUp, ASnakeThatCannotSetUpSaysSoOnceAndRemovesItself) {
    struct Case {
        const char* what;
        bool marker, camera;
        const char* cube;
        const char* message;
    } cases[] = {
        {"no marker", false, true, "t-cube", "no active SnakeParentTag"},
        {"no template", true, true, "", "cubePrefab is not set"},
        {"unknown template", true, true, "t-nowhere", "cubePrefab names no template"},
        {"a template without a segment", true, true, "t-not-a-cube", "no segment was made"},
        {"no camera", true, false, "t-cube", "no main camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new battle for each row starts with an empty log, which the count of exactly one error
        // depends on.
        enemytest::Battle b;
        RegisterSnakeTemplates();
        engine::Runtime& rt = b.h.rt();
        if (c.marker) rt.CreateGameObject("SnakeParent")->AddComponent<SnakeParentTag>();
        if (!c.camera) engine::Destroy(rt.Find("Main Camera"));
        // Lets the camera's removal take effect before the snake is made and looks for it.
        b.h.Frames(1);
        engine::GameObject* g = rt.CreateGameObject("Snake");
        g->AddComponent<SnakeCubeSystem>()->cubePrefab = c.cube;
        engine::Ref<engine::GameObject> snake = g;
        // Covers the failed start and the removal that follows; a snake that retried its set-up
        // would log a second error here.
        b.h.Frames(2);
        EXPECT_FALSE(snake) << "it would hold its wave for good";
        EXPECT_EQ(b.h.log().Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(b.h.log().Contains(engine::LogLevel::Error, c.message));
    }
}

}  // namespace
