// Tweens, eases and curves, driven through a real runtime frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Default tolerance for values built from summed float steps. Checks that must hit a value
// exactly, such as a tween's end, use EXPECT_EQ instead.
constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure shows which component is off. The tolerance is absolute, not
// relative to the size of the vector.
void ExpectVec(const Vector3& actual, const Vector3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Gives each test its own runtime, log capture and one float to animate. Members are destroyed in
// reverse order, so the runtime goes before the test's own reference to the log sink.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink goes in before the manager is installed, so messages from the installation are
        // captured too. TearDown has to take it out again, or later tests would go on writing into
        // this test's sink.
        Log::AddSink(log);
        TweenManager::Install(rt);
    }
    void TearDown() override { Log::RemoveSink(log); }

    // The reference points into an object created by the runtime, so it is good only while that
    // object lives. Tests that destroy the object keep the GameObject pointer and work through
    // that.
    Transform& NewTransform(const char* name = "x") { return rt.CreateGameObject(name)->transform(); }
    // Runs n equal frames. Long stretches must be split into short steps, because of the cap on
    // frame time: Frames(4, 0.25) plays a full second, while one frame of 1.0 would play only a
    // third of it.
    void Frames(int n, double step) {
        for (int i = 0; i < n; ++i) rt.Frame(step);
    }
    // A float property with its getter and setter.
    Tween FloatTo(float end, float duration) {
        // Both lambdas go through the fixture's value, so all tweens made here drive the same
        // float. The getter runs when the tween starts and not when it is created, which lets a
        // test change value in between.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    Runtime rt;
    float value = 0;
};

// ---------------------------------------------------------------- eases and curves

const Ease kAllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// The ends are compared within 1e-3, but input outside 0..1 must give exactly 0 or 1. NaN has to
// come out as 0: it fails every comparison, so a clamp made of plain comparisons could let it
// through.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneAndClampsItsInput) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-3f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        EXPECT_EQ(EaseValue(e, std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, OutIsTheMirrorOfInAndInOutIsPointSymmetric) {
    // Out(t) = 1 - In(1 - t); InOut(t) = 1 - InOut(1 - t). Holds for the whole Penner set.
    for (int family = 0; family < 10; ++family) {
        // Relies on the order of kAllEases: Linear at index 0, then ten families as In, Out, InOut
        // triples. Family 6 gives 19, 20 and 21, the Circ eases. A new ease put in the middle of
        // the table would shift the triples.
        Ease in = kAllEases[1 + 3 * family], out = kAllEases[2 + 3 * family], inOut = kAllEases[3 + 3 * family];
        SCOPED_TRACE(EaseName(in));
        // Samples 0.05, 0.15 and so on up to 0.95, leaving out the ends, which have their own
        // test.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 1e-4f) << t;
            EXPECT_NEAR(EaseValue(inOut, t), 1.0f - EaseValue(inOut, 1.0f - t), 1e-4f) << t;
        }
    }
}

TEST(EaseTest, KnownValues) {
    // The expected numbers follow from the formulas: InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2,
    // and InExpo at 0.5 is 2^-5 = 0.03125. InBack dips below 0 and OutBack passes 1, so a setter
    // must expect values outside the range between start and end.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InCirc, 0.6f, 0.2f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
    // Elastic rings past the end before settling.
    float peak = 0;
    for (float t = 0; t <= 1.0f; t += 0.01f) peak = std::max(peak, EaseValue(Ease::OutElastic, t));
    EXPECT_GT(peak, 1.2f);
}

TEST(AnimationCurveTest, HermiteSegmentsWithTangents) {
    // The segment is two time units long, which checks that slopes are scaled by its length. At
    // time 0.5, s is 0.25: h01 * 4 = 0.625, and the two tangents add 0.09375 * 2 * 2 = 0.375,
    // together 1. Without the factor for the length the result would be 0.8125.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-6f);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);  // smoothstep
    // 3s^2 - 2s^3 at s = 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);

    // Leaving the first key with slope 2 and arriving flat: h10 * 2 + h01 at s = 0.5.
    AnimationCurve custom({{0, 0, 0, 2}, {1, 1, 0, 0}});
    // A key lists time, value, arriving slope and leaving slope. The leaving slope of 2 lifts the
    // middle from 0.5, where two flat tangents would put it, to 0.75.
    EXPECT_NEAR(custom.Evaluate(0.5f), 0.125f * 2 + 0.5f, 1e-6f);

    // Keys are sorted; the middle segment is found; outside the keys the ends hold.
    AnimationCurve three({{2, 10, 0, 0}, {0, 0, 0, 0}, {1, 5, 0, 0}});
    EXPECT_NEAR(three.Evaluate(1.5f), 7.5f, 1e-6f);
    EXPECT_EQ(three.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(three.Evaluate(9.0f), 10.0f);
    EXPECT_EQ(three.startTime(), 0.0f);
    EXPECT_EQ(three.endTime(), 2.0f);

    // An infinite tangent is a step.
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 3, 0, 0}});
    // The first key's value holds right up to the next key. This needs a case of its own, since an
    // infinite slope in the Hermite sum would give infinity or NaN.
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    // A curve without keys has no end value to hold and evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7.0f);
}

TEST(AnimationCurveTest, AddAndRemoveKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    // AddKey returns the index at which the key lands after sorting: 0.5 falls between the keys at
    // 0 and 1, so 1. Removing that key brings the straight line back, because the neighbours keep
    // their own tangents.
    EXPECT_EQ(c.AddKey({0.5f, 2, 0, 0}), 1);
    EXPECT_EQ(c.Evaluate(0.5f), 2.0f);
    c.RemoveKey(1);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    auto log = std::make_shared<CaptureSink>();
    Log::AddSink(log);
    // An index past the end is logged and changes nothing, so both keys are still there. This test
    // does not use the fixture, hence the sink of its own around the call.
    c.RemoveKey(5);
    Log::RemoveSink(log);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "out of range"));
    EXPECT_EQ(c.length(), 2);
}

TEST_F(TweenTest, CurveAsEaseIsReadOverItsOwnKeyRange) {
    FloatTo(10, 1).SetEase(AnimationCurve::EaseInOut(0, 0, 2, 1));
    Frames(1, 0.25);
    // Progress 0..1 is mapped onto the keys' range 0..2. A quarter of the way reads the curve at
    // time 0.5, where it gives 0.15625, times 10 is 1.5625. Reading it at time 0.25 would give
    // about 0.43.
    EXPECT_NEAR(value, 1.5625f, kEps);
    Frames(1, 0.25);
    EXPECT_NEAR(value, 5.0f, kEps);
}

// ---------------------------------------------------------------- playing

TEST_F(TweenTest, MoveFrameByFrameReadsTheStartWhenItStarts) {
    Transform& t = NewTransform();
    int completed = 0, updates = 0;
    // The callbacks hold references to the local counters, so the counters have to outlive each
    // frame in which the tween can still run.
    Tween tween =
        Tweens::Move(t, Vector3(6, 3, 0), 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++completed;
        });
    t.SetPosition(Vector3(1, 0, 0));  // before its first update: the tween starts from here
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f);
    for (int i = 1; i <= 10; ++i) {
        rt.Frame(0.1);
        float k = i / 10.0f;
        ExpectVec(t.position(), Vector3(1 + 5 * k, 3 * k, 0));
        // The handle goes inactive within the very frame that reaches the end, not one frame
        // later.
        EXPECT_EQ(tween.IsActive(), i < 10) << i;
    }
    EXPECT_EQ(t.position(), Vector3(6, 3, 0));  // exactly the end
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 10);
    // A second at 60 frames a second ends on frame 60 although the float steps sum a hair short.
    Tween second = Tweens::MoveX(t, 0, 1.0f);
    Frames(59, 1.0 / 60);
    EXPECT_TRUE(second.IsActive());
    Frames(1, 1.0 / 60);
    EXPECT_FALSE(second.IsActive());
    // Frames after the end must not bring the finished move back to life: its completion count
    // stays at 1.
    Frames(3, 0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(1, 1);
    Frames(2, 0.25);
    // Half way through, 1 - (1 - 0.5)^2 = 0.75, where a linear ease would show 0.5.
    EXPECT_NEAR(value, 0.75f, kEps);
}

TEST_F(TweenTest, DelayHoldsTheStartAndCarriesTheRemainder) {
    int started = 0;
    Tween tween = FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] { ++started; });
    Frames(2, 0.1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(started, 0);
    // Elapsed leaves the delay out. After two frames 0.2 s of the 0.25 s delay have gone by, so it
    // is still 0. The third frame reaches 0.3 s and passes the 0.05 s left over on to the tween,
    // giving 2 + 8 * 0.05 = 2.4.
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    value = 2;  // read as the start once the delay is over
    Frames(1, 0.1);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(value, 2 + 8 * 0.05f, kEps);
    EXPECT_NEAR(tween.Elapsed(), 0.05f, kEps);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        std::vector<float> expected;  // after each quarter second
    } cases[] = {
        {LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10}},
        {LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}},
        {LoopType::Incremental, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 22.5f, 25, 27.5f, 30}},
    };
    // Four frames make one loop. A Restart loop that ends exactly on a frame already shows the
    // next loop's start, so frame 4 gives 0, while the last loop stays at the end value. Yoyo runs
    // each second loop backwards and ends at 10 since three is odd. Incremental adds the distance
    // again per loop: 10, 20, 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0;
        int completed = 0;
        Tween tween = FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] { ++completed; });
        EXPECT_FLOAT_EQ(tween.Duration(), 3.0f);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            rt.Frame(0.25);
            EXPECT_NEAR(value, c.expected[i], kEps) << "after frame " << i + 1;
        }
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    int completed = 0, killed = 0;
    Tween tween =
        FloatTo(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    // Duration counts the loops, so endless ones make it infinite. Passing false gives the length
    // of a single loop.
    EXPECT_TRUE(std::isinf(tween.Duration()));
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
    Frames(600, 1.0 / 60);
    EXPECT_TRUE(tween.IsActive());
    // 600 frames of 1/60 s are 10 s, or twenty loops of 0.5 s. The tween never completes by
    // itself, so ending it with Kill runs OnKill but not OnComplete.
    EXPECT_EQ(tween.CompletedLoops(), 20);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenTest, RealTimeRunsWhileTheGameIsPausedAndGameTimeFreezes) {
    float real = 0;
    Tween game = FloatTo(1, 1).SetEase(Ease::Linear);
    Tween ui =
        Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    bool called = false;
    // The null owner ties the call to no object, and the last argument puts it on real time. It
    // therefore fires at 0.5 s, within the six frames played at time scale 0.
    Tweens::DelayedCall(
        0.5f, [&] { called = true; }, nullptr, true);
    Time::SetTimeScale(0);
    Frames(6, 0.1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(real, 0.6f, kEps);
    EXPECT_TRUE(called);
    Frames(4, 0.1);
    EXPECT_FALSE(ui.IsActive());
    EXPECT_TRUE(game.IsActive());
    Time::SetTimeScale(0.5f);
    Frames(2, 0.1);
    EXPECT_NEAR(value, 0.1f, kEps);  // game time runs at half speed
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdateWithItsCallbacks) {
    std::vector<std::string> events;
    Tween tween = FloatTo(5, 0)
                      .OnStart([&] { events.push_back("start"); })
                      .OnUpdate([&] { events.push_back("update"); })
                      .OnComplete([&] { events.push_back("complete"); })
                      .OnKill([&] { events.push_back("kill"); });
    // Even with no duration, nothing is applied at creation. The first frame sets the end value
    // and runs all four callbacks in this order, so OnKill also follows a natural end and can
    // serve as the one place for cleanup.
    EXPECT_EQ(value, 0.0f);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "complete", "kill"}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TweenCreatedDuringThePassStartsInTheNextOne) {
    float second = 0;
    // A tween made inside a callback waits for the next pass. If it joined the running one, second
    // would already be 1 after the first frame, and a chain of zero length tweens that restart
    // themselves would never let the frame end.
    FloatTo(1, 0).OnComplete([&] { Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.0f); });
    rt.Frame(0.1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(second, 0.0f);
    rt.Frame(0.1);
    EXPECT_EQ(second, 1.0f);
}

TEST_F(TweenTest, LaterTweensOnOnePropertyWin) {
    // Tweens on the same property do not stop each other. Both run in the order of their creation,
    // and the later write stays. Here that leaves 2.5 - 12.5 * 0.5 = -3.75 after two frames.
    FloatTo(10, 1).SetEase(Ease::Linear);
    FloatTo(-10, 1).SetEase(Ease::Linear);
    Frames(2, 0.25);
    // The first sets 2.5 in the first frame, which the second reads as its start.
    EXPECT_NEAR(value, 2.5f - 12.5f * 0.5f, kEps);
}

TEST_F(TweenTest, RelativeFromAndPause) {
    value = 3;
    FloatTo(2, 1).SetEase(Ease::Linear).SetRelative();
    Frames(4, 0.25);  // frames are capped at a third of a second
    EXPECT_NEAR(value, 5.0f, kEps);

    // From swaps the direction: the value at the time of the call, 5, becomes the goal and 20 the
    // start. A quarter of the way back is 20 - 15 * 0.25 = 16.25.
    Tween from = FloatTo(20, 1).SetEase(Ease::Linear).From();
    EXPECT_EQ(value, 20.0f);  // jumps at once
    rt.Frame(0.25);
    EXPECT_NEAR(value, 20 - 15 * 0.25f, kEps);
    // A paused tween still counts as active and keeps its place. The three paused frames add
    // nothing, so three more after Play complete the second.
    from.Pause();
    EXPECT_TRUE(from.IsActive());
    EXPECT_FALSE(from.IsPlaying());
    Frames(3, 0.25);
    EXPECT_NEAR(value, 16.25f, kEps);
    from.Play();
    Frames(3, 0.25);
    EXPECT_NEAR(value, 5.0f, kEps);

    value = 1;
    FloatTo(4, 1).SetEase(Ease::Linear).From(true);  // from current + 4 back to the current value
    EXPECT_EQ(value, 5.0f);
    Frames(4, 0.25);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ValueTypesAndFade) {
    Color color = Color::Black();
    Vector2 v2(0, 0);
    Quaternion q = Identity();
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color(1, 0.5f, 0, 0), 1).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, -4), 1).SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, AngleAxis(90, Vector3(0, 0, 1)), 1)
        .SetEase(Ease::Linear);
    // This one writes 0 in each frame, and the next tween, created later, overwrites it. Half way
    // to 3 gives the 1.5 checked below. The end there is a plain int, which must be accepted for a
    // float property.
    FloatTo(0, 1);
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 3, 1).SetEase(Ease::Linear);  // any number

    // Fade works with any type that has the right pair of methods. Locals like these are not
    // tracked by the tweens, so no frame may run once they are out of scope.
    struct Panel {  // no Object: a fade through alpha()/SetAlpha
        float a = 1;
        float alpha() const { return a; }
        void SetAlpha(float v) { a = v; }
    } panel;
    struct Sprite {  // fades the alpha of its colour
        Color c{1, 0, 0, 1};
        Color color() const { return c; }
        void SetColor(const Color& v) { c = v; }
    } sprite, tinted;
    Tweens::Fade(panel, 0, 1).SetEase(Ease::Linear);
    Tweens::Fade(sprite, 0, 1).SetEase(Ease::Linear);
    // Lasts twice as long as the others, so after half a second it is only a quarter done: red
    // 0.75 and blue 0.25.
    Tweens::ColorTo(tinted, Color(0, 0, 1, 1), 2).SetEase(Ease::Linear);
    float level = 0;
    GameObject* owner = rt.CreateGameObject("owner");
    Tweens::Float(*owner, 2, 4, 1, [&](float v) { level = v; }).SetEase(Ease::Linear);

    Frames(2, 0.25);
    EXPECT_NEAR(color.g, 0.25f, kEps);
    EXPECT_NEAR(color.a, 0.5f, kEps);
    EXPECT_NEAR(v2.y, -2.0f, kEps);
    EXPECT_NEAR(value, 1.5f, kEps);
    EXPECT_NEAR(Angle(q, AngleAxis(45, Vector3(0, 0, 1))), 0.0f, 0.05f);
    EXPECT_NEAR(panel.a, 0.5f, kEps);
    EXPECT_NEAR(sprite.c.a, 0.5f, kEps);
    EXPECT_EQ(sprite.c.r, 1.0f);
    EXPECT_NEAR(tinted.c.r, 0.75f, kEps);
    EXPECT_NEAR(tinted.c.b, 0.25f, kEps);
    EXPECT_NEAR(level, 3.0f, kEps);
    EXPECT_TRUE(Tweens::IsTweening(*owner));
    // Just the Float tween names the owner, hence the count of 1. The property tweens above have
    // no target to be found by and keep running.
    EXPECT_EQ(Tweens::Kill(*owner), 1);
}

TEST_F(TweenTest, FadeOnAComponentIsBoundToIt) {
    struct Glow : Component {
        float a = 0;
        float alpha() const { return a; }
        void SetAlpha(float v) { a = v; }
    };
    GameObject* g = rt.CreateGameObject("glow");
    Glow* glow = g->AddComponent<Glow>();
    // The target is a Component this time, so the tween is tied to its lifetime without any extra
    // call. Otherwise the frames after the object is destroyed would call SetAlpha on a component
    // that is gone.
    Tween fade = Tweens::Fade(*glow, 1, 1);
    EXPECT_TRUE(Tweens::IsTweening(*glow));
    EXPECT_TRUE(Tweens::IsTweening(*g));  // through its object too
    rt.Destroy(g);
    // Destroy takes effect at the end of this frame. The checks after it show that the fade went
    // with its component and that nothing was logged as an error.
    rt.Frame(0.1);
    EXPECT_FALSE(fade.IsActive());
    Frames(2, 0.1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

// ---------------------------------------------------------------- transform helpers

TEST_F(TweenTest, AxisAndLocalMoves) {
    Transform& parent = NewTransform("parent");
    parent.SetPosition(Vector3(10, 0, 0));
    Transform& child = NewTransform("child");
    child.SetParent(&parent, false);
    // Two tweens share localPosition here. Each may write only its own axis and has to leave the
    // other as it finds it, or the later one would undo the earlier.
    Tweens::LocalMoveX(child, 2, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveY(child, -2, 1).SetEase(Ease::Linear);
    Transform& other = NewTransform("other");
    other.SetPosition(Vector3(1, 1, 1));
    Tweens::MoveX(other, 3, 1).SetEase(Ease::Linear);
    Tweens::MoveY(other, 5, 1).SetEase(Ease::Linear);
    Transform& world = NewTransform("world");
    world.SetParent(&parent, false);
    // Works in world space. With false, SetParent kept the local position at zero, so the object
    // starts at the parent's x of 10, is at 5 half way, and ends at world 0, which is local -10.
    Tweens::Move(world, Vector3(0, 0, 0), 1).SetEase(Ease::Linear);
    Tweens::LocalMove(NewTransform("local"), Vector3(1, 2, 3), 1);
    Tweens::Scale(other, 3.0f, 1).SetEase(Ease::Linear);
    Frames(2, 0.25);
    ExpectVec(child.localPosition(), Vector3(1, -1, 0));
    ExpectVec(other.position(), Vector3(2, 3, 1));
    ExpectVec(other.localScale(), Vector3(2, 2, 2));
    ExpectVec(world.position(), Vector3(5, 0, 0));
    Frames(2, 0.25);
    ExpectVec(world.position(), Vector3(0, 0, 0));
    ExpectVec(world.localPosition(), Vector3(-10, 0, 0));
}

TEST_F(TweenTest, RotateModes) {
    Transform& fast = NewTransform();
    Tweens::Rotate(fast, Vector3(0, 0, 270), 1, RotateMode::Fast).SetEase(Ease::Linear);  // the short way: -90
    Transform& beyond = NewTransform();
    // 720 degrees is the same orientation as 0, so blending from start to end rotation would not
    // move at all. This mode has to interpolate the angles themselves: 720 * 0.0625 = 45 degrees
    // per frame.
    Tween twoTurns = Tweens::Rotate(beyond, Vector3(0, 0, 720), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Transform& add = NewTransform();
    add.SetLocalEulerAngles(Vector3(0, 0, 30));
    Tweens::LocalRotate(add, Vector3(0, 0, 400), 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Transform& quat = NewTransform();
    Tweens::RotateQuaternion(quat, AngleAxis(90, Vector3(0, 1, 0)), 1).SetEase(Ease::Linear);

    std::vector<float> beyondAngles;
    twoTurns.OnUpdate([&] { beyondAngles.push_back(beyond.eulerAngles().z); });
    for (int i = 0; i < 8; ++i) rt.Frame(0.0625);  // half way
    // Half of the short way is -45 degrees, which reads back as 315. Going the long way round
    // would show 135.
    EXPECT_NEAR(fast.eulerAngles().z, 315.0f, 0.01f);
    EXPECT_NEAR(Angle(beyond.rotation(), Identity()), 0.0f, 0.05f);  // one full turn done
    EXPECT_NEAR(add.localEulerAngles().z, 30 + 200, 0.01f);
    EXPECT_NEAR(Angle(quat.rotation(), AngleAxis(45, Vector3(0, 1, 0))), 0.0f, 0.05f);
    // Two turns in 16 steps of 45 degrees each.
    ASSERT_EQ(beyondAngles.size(), 8u);
    EXPECT_NEAR(beyondAngles[0], 45.0f, 0.01f);
    EXPECT_NEAR(beyondAngles[3], 180.0f, 0.01f);
    Frames(8, 0.0625);
    EXPECT_NEAR(fast.eulerAngles().z, 270.0f, 0.01f);
    // The added 400 degrees end at 430, which reads back as 70.
    EXPECT_NEAR(add.localEulerAngles().z, 70.0f, 0.01f);
}

TEST_F(TweenTest, JumpHopsAndLands) {
    Transform& t = NewTransform();
    std::vector<float> heights;
    Tweens::Jump(t, Vector3(4, 0, 0), 2, 2, 1).OnUpdate([&] { heights.push_back(t.position().y); });
    // Two hops share the second, so each takes four of the eight frames. Index 1 is sampled at
    // 0.25 s, the middle of the first hop, and index 3 at 0.5 s, where it lands.
    Frames(8, 0.125);
    ASSERT_EQ(heights.size(), 8u);
    EXPECT_NEAR(heights[1], 2.0f, kEps);  // top of the first hop
    EXPECT_NEAR(heights[3], 0.0f, kEps);  // down between hops
    EXPECT_NEAR(heights[5], 2.0f, kEps);
    ExpectVec(t.position(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, PunchAndShakeSettleBackWhereTheyStarted) {
    Transform& t = NewTransform();
    t.SetLocalPosition(Vector3(1, 1, 0));
    Transform& s = NewTransform();
    float maxOffset = 0, maxScale = 0;
    Tweens::PunchPosition(t, Vector3(0, 1, 0), 1, 6).OnUpdate([&] {
        maxOffset = std::max(maxOffset, Magnitude(t.localPosition() - Vector3(1, 1, 0)));
    });
    Tweens::ShakeScale(s, 1, Vector3(0.5f, 0.5f, 0)).OnUpdate([&] {
        maxScale = std::max(maxScale, Magnitude(s.localScale() - Vector3(1)));
    });
    Frames(60, 1.0 / 60);
    // The course of the swing is checked by bounds only. The punch must pass half of its vector's
    // length of 1 but never exceed it, and after the full second both the position and the scale
    // must be back at their start.
    EXPECT_GT(maxOffset, 0.5f);
    EXPECT_LE(maxOffset, 1.0f);
    EXPECT_GT(maxScale, 0.05f);
    ExpectVec(t.localPosition(), Vector3(1, 1, 0));
    ExpectVec(s.localScale(), Vector3(1));
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, ShakeRepeatsWithTheSameSeed) {
    auto run = [&] {
        // Seeding right before the shake makes both runs draw the same numbers. Ten frames are
        // only a sixth of a second, so the first shake is still running during the second run and
        // must not take numbers away from it.
        Random::InitState(7);
        Transform& t = NewTransform();
        Tweens::ShakePosition(t, 1, Vector3(1, 1, 0));
        Frames(10, 1.0 / 60);
        return t.localPosition();
    };
    Vector3 a = run();
    // Rules out the empty success in which neither shake moves and two zero positions compare
    // equal.
    EXPECT_GT(Magnitude(a), 0.0f);
    EXPECT_EQ(a, run());
}

// ---------------------------------------------------------------- sequences

TEST_F(TweenTest, SequenceTimelineWithAppendJoinInsertAndCallbacks) {
    Transform& t = NewTransform();
    std::vector<std::string> events;
    // Builds a callback that records its label. The label pointer is copied, and since string
    // literals live as long as the program, it stays valid after note has returned. The events
    // vector is held by reference.
    auto note = [&](const char* what) { return [&events, what] { events.push_back(what); }; };
    Tween a = Tweens::MoveX(t, 4, 1).SetEase(Ease::Linear).OnStart(note("a start")).OnComplete(note("a done"));
    Tween b = Tweens::MoveY(t, 2, 0.5f).SetEase(Ease::Linear).OnComplete(note("b done"));
    Tween c = Tweens::MoveX(t, 8, 1).SetEase(Ease::Linear).OnStart(note("c start"));
    Sequence seq = Tweens::NewSequence()
                       .Append(a)
                       .Join(b)
                       .Append(c)
                       .InsertCallback(0.25f, note("at 0.25"))
                       .AppendInterval(0.5f)
                       .AppendCallback(note("end"))
                       .OnComplete(note("seq done"));
    // Only appended lengths add up: 1 + 1 + 0.5. Join places b at the start of a, where it ends
    // earlier, and callbacks take no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the nested tweens do not run on their own
    EXPECT_TRUE(a.IsActive());

    struct Expect {
        float x, y;
        std::vector<std::string> events;
    } frames[] = {
        {1, 1, {"a start", "at 0.25"}},
        {2, 2, {"b done"}},
        {3, 2, {}},
        {4, 2, {"a done", "c start"}},  // c reads its start (4) when it starts
        {5, 2, {}},
        {6, 2, {}},
        {7, 2, {}},
        {8, 2, {}},
        {8, 2, {}},
        {8, 2, {"end", "seq done"}},
    };
    // Each row is one frame of 0.25 s, and the events are cleared first so that a row lists just
    // what that frame fired. In the fourth frame, at 1 s, a completes before c starts, so c sets
    // out from 4 and reaches 5 one frame later. In the last, the timeline's own callbacks come
    // before the sequence's OnComplete.
    for (const Expect& f : frames) {
        events.clear();
        rt.Frame(0.25);
        ExpectVec(t.position(), Vector3(f.x, f.y, 0));
        EXPECT_EQ(events, f.events) << "at x " << f.x;
    }
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(TweenTest, SequenceLoopsRewindAndYoyo) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(static_cast<int>(type));
        Transform& t = NewTransform();
        int starts = 0, ends = 0, completes = 0;
        // Both moves read their start during the first loop and must keep it. On a restart the
        // position is at 4, and reading it again would make the second loop run from 4 instead of
        // 0.
        Tweens::NewSequence()
            .Append(Tweens::MoveX(t, 2, 1).SetEase(Ease::Linear))
            .Append(Tweens::MoveX(t, 4, 1).SetEase(Ease::Linear))
            .InsertCallback(0, [&] { ++starts; })
            .AppendCallback([&] { ++ends; })
            .SetLoops(2, type)
            .OnComplete([&] { ++completes; });
        std::vector<float> xs;  // every half second
        for (int i = 0; i < 8; ++i) {
            Frames(2, 0.25);
            xs.push_back(t.position().x);
        }
        // Restart shows the start right on the loop boundary, as a single tween does.
        std::vector<float> expected = type == LoopType::Restart ? std::vector<float>{1, 2, 3, 0, 1, 2, 3, 4}
                                                                : std::vector<float>{1, 2, 3, 4, 3, 2, 1, 0};
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], kEps) << i;
        EXPECT_EQ(ends, type == LoopType::Restart ? 2 : 1);  // yoyo passes the end once
        EXPECT_EQ(starts, 2);                                // each loop, or there and back
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, SequencePrependInsertAndEaseOfTheWhole) {
    // PrependInterval moves what is already there one second back, so the float now plays from 1
    // to 2. Insert takes a time on the whole timeline instead, and its two second tween fits, so
    // the duration stays 2.
    Sequence seq =
        Tweens::NewSequence().Append(FloatTo(1, 1).SetEase(Ease::Linear)).PrependInterval(1).SetEase(Ease::InQuad);
    float other = 0;
    seq.Insert(0, Tweens::To([&] { return other; }, [&](float v) { other = v; }, 2.0f, 2.0f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    Frames(4, 0.25);  // eased timeline time: InQuad(0.5) * 2 = 0.5
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(other, 0.5f, kEps);
    Frames(2, 0.25);  // InQuad(0.75) * 2 = 1.125
    EXPECT_NEAR(value, 0.125f, kEps);
    Frames(2, 0.25);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 2.0f);
}

TEST_F(TweenTest, NestedSequencesAndRealTime) {
    std::vector<std::string> events;
    Sequence inner = Tweens::NewSequence()
                         .AppendCallback([&] { events.push_back("inner start"); })
                         .Append(FloatTo(1, 0.5f).SetEase(Ease::Linear))
                         .AppendCallback([&] { events.push_back("inner end"); });
    // Only the outer sequence is set to real time. The inner one and its tween are driven by the
    // outer timeline, so they go on at time scale 0 although they were never switched themselves.
    Sequence outer = Tweens::NewSequence().AppendInterval(0.5f).Append(inner).SetUpdate(true);
    Time::SetTimeScale(0);
    rt.Frame(0.25);
    EXPECT_TRUE(events.empty());
    rt.Frame(0.25);
    EXPECT_EQ(events, std::vector<std::string>{"inner start"});
    rt.Frame(0.25);
    EXPECT_NEAR(value, 0.5f, kEps);
    rt.Frame(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"inner start", "inner end"}));
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceMisuseIsReportedAndIgnored) {
    Tween child = FloatTo(1, 1);
    Sequence seq = Tweens::NewSequence().Append(child);
    // The second Append is refused and the child stays where it was, since a tween driven by two
    // timelines would be advanced twice.
    Tweens::NewSequence().Append(child);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "in a sequence already"));
    // Once nested, a tween is no longer controlled through its own handle. Both calls only log a
    // warning, so the child keeps one loop and stays active.
    child.SetLoops(3);
    child.Kill();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "controlled by its sequence"));
    EXPECT_TRUE(child.IsActive());
    seq.Append(seq);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "cannot contain itself"));
    Tween endless = FloatTo(2, 1).SetLoops(-1);
    seq.Append(endless);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "endless loops"));
    // The endless tween counts as a single loop: 1 second for the child plus 1 for it. With its
    // infinite length the sequence could never end.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    seq.Append(Tween{});
    EXPECT_TRUE(log->Contains(LogLevel::Error, "is empty, has ended"));
    // This frame starts the sequence, which fixes its content. An Append after it is rejected with
    // an error.
    rt.Frame(0.1);
    float lone = 0;
    seq.Append(Tweens::To([&] { return lone; }, [&](float v) { lone = v; }, 3.0f, 1.0f));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "has started already"));
    Frames(30, 0.1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(lone, 3.0f);  // the refused tween ran on its own
}

// ---------------------------------------------------------------- kills and lifetime

TEST_F(TweenTest, KillByTargetAndAllWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Transform& a = NewTransform("a");
        Transform& b = NewTransform("b");
        Transform& c = NewTransform("c");
        int completed = 0, killed = 0;
        // The returned handle may be ignored, as the tweens are run by the manager and do not
        // depend on it. The counters are captured by reference and live through this pass of the
        // loop.
        auto move = [&](Transform& t) {
            return Tweens::MoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] {
                ++killed;
            });
        };
        move(a);
        move(a).SetDelay(5);  // not started: completing reads its start first
        move(b);
        move(c);
        Frames(2, 0.25);
        // After half a second the running tween is at 5. A plain kill leaves it there, while
        // completing jumps to 10 and runs OnComplete as well. OnKill runs either way, so the
        // killed count is 2 in both passes.
        EXPECT_EQ(Tweens::Kill(a.gameObject(), complete), 2);  // by its object: the transform's tweens go too
        EXPECT_EQ(a.position().x, complete ? 10.0f : 5.0f);
        EXPECT_EQ(completed, complete ? 2 : 0);
        EXPECT_EQ(killed, 2);
        EXPECT_FALSE(Tweens::IsTweening(a));
        EXPECT_EQ(Tweens::KillAll(complete), 2);
        EXPECT_EQ(b.position().x, complete ? 10.0f : 5.0f);
        EXPECT_EQ(completed, complete ? 4 : 0);
        EXPECT_EQ(killed, 4);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        // Further frames must leave the object where the kill put it.
        Frames(2, 0.25);
        EXPECT_EQ(c.position().x, complete ? 10.0f : 5.0f);
    }
}

TEST_F(TweenTest, CompletingASequenceRunsItsTimelineToTheEnd) {
    Transform& t = NewTransform();
    int calls = 0;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveX(t, 3, 1))
                       .AppendCallback([&] { ++calls; })
                       .Append(Tweens::MoveY(t, 3, 1));
    rt.Frame(0.25);
    // Stops the first move a quarter of the way and plays out the rest in order: the move ends,
    // the callback fires once, and the second move, not yet started, still goes all the way to its
    // end.
    seq.Complete();
    ExpectVec(t.position(), Vector3(3, 3, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutCallbacks) {
    GameObject* g = rt.CreateGameObject("doomed");
    int calls = 0;
    auto count = [&] { ++calls; };
    Tween move = Tweens::Move(g->transform(), Vector3(5, 0, 0), 1)
                     .OnStart([g] { g->SetActive(false); })  // inactive objects keep their tweens
                     .OnUpdate(count)
                     .OnComplete(count)
                     .OnKill(count);
    // Due in the fourth frame, as 0.35 s falls between 0.3 and 0.4. Its owner goes at the end of
    // the third, so it must never add to calls.
    Tween call = Tweens::DelayedCall(0.35f, count, g);
    // A sequence goes on without a child whose target is gone.
    float other = 0;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveX(g->transform(), 3, 1))
                       .Join(Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f));
    rt.Frame(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(g->activeSelf());
    rt.Frame(0.1);
    EXPECT_EQ(calls, 2);
    rt.Destroy(g);
    EXPECT_TRUE(move.IsActive());  // destroyed at the end of the frame
    rt.Frame(0.1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(calls, 3);  // the update of the frame it was destroyed in
    Frames(20, 0.1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(other, 1.0f);
    EXPECT_FALSE(seq.IsActive());
    move.Kill(true);  // no-ops on dead handles
    move.SetEase(Ease::InBack).SetLoops(3).Pause();
    EXPECT_EQ(move.Elapsed(), 0.0f);
    // Losing a target is a normal end and not a fault, so the log stays empty, even after the
    // calls on the dead handle.
    EXPECT_EQ(log->entries.size(), 0u);
}

TEST_F(TweenTest, DelayedCallFiresOnTimeAndDiesWithItsOwner) {
    GameObject* keeper = rt.CreateGameObject("keeper");
    GameObject* doomed = rt.CreateGameObject("doomed");
    std::uint64_t firedAt = 0;
    bool doomedFired = false;
    Tweens::DelayedCall(
        1.0f, [&] { firedAt = Time::frameCount(); }, keeper);
    Tweens::DelayedCall(
        1.0f, [&] { doomedFired = true; }, doomed);
    rt.Frame(1.0 / 60);
    rt.Destroy(doomed);
    Frames(70, 1.0 / 60);
    // The frame count is 1 during the first frame, so the call comes in the sixtieth and not one
    // frame late.
    EXPECT_EQ(firedAt, 60u);  // sixty float steps of 1/60 sum to 0.9999997: the tolerance counts it
    EXPECT_FALSE(doomedFired);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTween) {
    int updates = 0, kills = 0, completes = 0;
    // Declared before it is assigned because the callback refers to the variable itself. It has to
    // stay in scope as long as the tween can call back.
    Tween self;
    self = FloatTo(1, 1)
               .OnUpdate([&] {
                   // The kill comes while the manager is in the middle of this tween's update. It
                   // must take effect at once: no fourth update and no completion, and OnKill just
                   // once.
                   if (++updates == 3) self.Kill();
               })
               .OnKill([&] { ++kills; })
               .OnComplete([&] { ++completes; });
    Frames(10, 0.1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);

    // Completing itself from inside an update, and killing itself from its OnComplete.
    Tween other;
    int otherCompletes = 0;
    // Complete is called from within the tween's own update and Kill from within its completion.
    // Neither may start the ending over again, so the completion count stays at 1.
    other = FloatTo(7, 1).OnUpdate([&] { other.Complete(); }).OnComplete([&] {
        ++otherCompletes;
        other.Kill();
    });
    rt.Frame(0.1);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(otherCompletes, 1);
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, OnCompleteStartsTheNextTweenFromTheEndValue) {
    Transform& t = NewTransform();
    Tween second;
    Tweens::MoveX(t, 2, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        second = Tweens::MoveX(t, 0, 0.5f).SetEase(Ease::Linear);
    });
    Frames(5, 0.1);
    EXPECT_NEAR(t.position().x, 2.0f, kEps);
    EXPECT_TRUE(second.IsActive());
    rt.Frame(0.1);
    // The follow-up was created during the pass of the fifth frame and first plays in the sixth.
    // It starts from the 2 just reached: 2 - 2 * 0.1 / 0.5 = 1.6.
    EXPECT_NEAR(t.position().x, 1.6f, kEps);
    Frames(4, 0.1);
    EXPECT_NEAR(t.position().x, 0.0f, kEps);
}

TEST_F(TweenTest, KillAllFromACallbackAndCallbacksThatCreateTweens) {
    int killed = 0;
    for (int i = 0; i < 3; ++i) FloatTo(1, 1).OnKill([&] { ++killed; });
    FloatTo(1, 0.1f).OnComplete([&] {
        // Runs while the manager is still going through its tweens, including the one whose
        // callback this is. The three others must each get their OnKill once, and the tween made
        // afterwards must not be swept away with them.
        Tweens::KillAll();
        FloatTo(-1, 0.1f);  // created after the kill: it lives
    });
    rt.Frame(0.1);
    EXPECT_EQ(killed, 3);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    rt.Frame(0.1);
    EXPECT_EQ(value, -1.0f);
}

TEST_F(TweenTest, ThrowingCallbacksAndSettersAreLoggedAndKillOnlyTheirTween) {
    // A reference that was never set. Using it in the setter throws, and the name given here has
    // to turn up in the logged error so the message points at the right field.
    Ref<Transform> missing("hull");
    int kills = 0;
    Tween bad =
        Tweens::To([&] { return 0.0f; }, [&](float) { missing->SetPosition(Vector3(0)); }, 1.0f, 1.0f).OnKill([&] {
            ++kills;
        });
    Tween throws = FloatTo(1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    float other = 0;
    Tween good = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.1);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(throws.IsActive());
    // A tween ended by an exception does not get its OnKill. The exception must not leave the pass
    // either, or the tween created after the two failing ones would not have reached 0.2.
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "MissingReferenceError"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "'hull'"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "boom"));
    // One error per failing tween, although two frames ran: each is dropped at its first exception
    // and does not fail again in the next frame.
    EXPECT_EQ(log->Count(LogLevel::Error), 2);
    EXPECT_TRUE(good.IsActive());
    EXPECT_NEAR(other, 0.2f, kEps);
}

TEST_F(TweenTest, BadNumbersAreReported) {
    Tween t = FloatTo(1, -1);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "not a valid number of seconds"));
    t.SetDelay(std::nanf(""));
    EXPECT_EQ(log->Count(LogLevel::Warning), 2);
    rt.Frame(0.1);
    // Both bad numbers act as zero: the tween starts without delay and is done in one frame. A NaN
    // kept as the delay would fail each comparison with the elapsed time.
    EXPECT_EQ(value, 1.0f);
}

struct Waiter : Component {
    std::vector<std::uint64_t> resumed;
    // Takes the handle by value, so the coroutine holds its own copy while suspended. With a
    // reference, the temporary Tween{} passed by the test would be gone once the call expression
    // ends.
    Routine Wait(Tween tween) {
        co_await tween.WaitForCompletion();
        resumed.push_back(Time::frameCount());
    }
};

TEST_F(TweenTest, RoutineAwaitsCompletionOrKill) {
    Waiter* w = rt.CreateGameObject("waiter")->AddComponent<Waiter>();
    Tween done = FloatTo(1, 0.5f);
    Tween killed = FloatTo(1, 5.0f);
    w->StartCoroutine(w->Wait(done));
    w->StartCoroutine(w->Wait(killed));
    w->StartCoroutine(w->Wait(Tween{}));  // nothing to wait for: goes straight on
    // StartCoroutine runs the body up to its first suspension at once. The routine with the empty
    // handle never suspends and records frame 0, before any frame has run, while the other two are
    // waiting.
    EXPECT_EQ(w->resumed, std::vector<std::uint64_t>{0});
    Frames(2, 0.1);
    killed.Kill();
    Frames(5, 0.1);
    // Killed in frame 2 after the routines ran: resumes in frame 3. Done in frame 5's tween phase: resumes in 6.
    EXPECT_EQ(w->resumed, (std::vector<std::uint64_t>{0, 3, 6}));
}

TEST(TweenRuntimeTest, ANewRuntimeAtTheSameAddressGetsWorkingTweens) {
    std::optional<Runtime> rt;
    float a = 0;
    for (int round = 0; round < 3; ++round) {
        // The optional builds each runtime in the same storage, so anything remembered by the
        // runtime's address would take the new one for the old one and use a manager that no
        // longer exists.
        rt.emplace();
        if (round == 1) TweenManager::Install(*rt);  // explicit and implicit installs both work
        Tween t = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.2f);
        // The delay of 0.3 s outlasts the two frames, so this tween never writes to a. It is there
        // to be still pending when the runtime is reset.
        Tween leftOver = Tweens::To([&] { return a; }, [&](float v) { a = v; }, -5.0f, 10.0f).SetDelay(0.3f);
        TweenManager::Install(*rt);  // idempotent
        a = 0;
        rt->Frame(0.1);
        rt->Frame(0.1);
        EXPECT_EQ(a, 1.0f) << round;
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(leftOver.IsActive());
        rt.reset();  // the leftover dies quietly with its runtime
        EXPECT_FALSE(leftOver.IsActive());
    }
}

// The manager goes with its runtime; the next one hands out the same slots and generations,
// so only the handle's check on its own manager keeps an old handle off the new tweens.
TEST(TweenRuntimeTest, AHandleFromAnEndedRuntimeLeavesTheNextRuntimesTweensAlone) {
    std::optional<Runtime> rt;
    rt.emplace();
    float a = 0, b = 0;
    Sequence oldSequence = Tweens::NewSequence();
    Tween old = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    // Destroys the first runtime before building the next in its place, which leaves old and
    // oldSequence pointing to tweens that are gone.
    rt.emplace();
    Sequence freshSequence = Tweens::NewSequence().AppendInterval(1.0f);
    Tween fresh = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    // Both runtimes create a sequence and then a tween, so the ids match. If they did not, the
    // stale handles would miss the new tweens anyway and the checks below would prove nothing.
    ASSERT_EQ(old.id(), fresh.id()) << "the new manager hands out the same slots and generations";
    ASSERT_EQ(oldSequence.id(), freshSequence.id());
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(old.Duration(), 0.0f);
    old.SetDelay(5.0f).SetLoops(3).Pause();
    old.Kill();
    // If the stale sequence handle got through, it would take fresh into a timeline and stop it
    // from playing by itself.
    oldSequence.Append(fresh);
    EXPECT_TRUE(fresh.IsActive());
    rt->Frame(0.25);
    // OutQuad at a quarter is 1 - 0.75^2 = 0.4375. A delay, a pause or a place in a sequence would
    // each leave b at another value.
    EXPECT_NEAR(b, EaseValue(Ease::OutQuad, 0.25f), kEps) << "played on its own, undelayed, unpaused";
}

TEST(TweenRuntimeTest, WithoutARuntimeCallsAreLoggedNoOps) {
    auto log = std::make_shared<CaptureSink>();
    Log::AddSink(log);
    float v = 0;
    // Uses no fixture, so no runtime exists here. The call still has to return a handle that can
    // be chained, an empty one with id 0, so that setup code does not crash.
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::InQuad);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(t.id(), 0u);
    EXPECT_EQ(Tweens::KillAll(), 0);
    Log::RemoveSink(log);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "no engine runtime"));
}

TEST_F(TweenTest, SlotsAreReusedAfterTweensEnd) {
    // Creates 1500 tweens in all, but only 300 are alive at a time. The capacity bound of 512
    // leaves room for one round and fails if slots of ended tweens are not used again.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 300; ++i) FloatTo(1, 0.1f);
        Frames(2, 0.1);
    }
    TweenManager& m = TweenManager::Install(rt);
    EXPECT_EQ(m.ActiveCount(), 0);
    EXPECT_LE(m.Capacity(), 512u);
}

}  // namespace
}  // namespace engine
