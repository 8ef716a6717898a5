/*
 * Checks when routines on a component start, resume and end, using a trace of strings as the
 * evidence. Tests start a Worker's routines, drive the runtime frame by frame at 1/60 s, and
 * compare the trace with the exact expected order. The fixture gives each test a new runtime with
 * one Worker, and collects log output so that reported errors can be checked too. The trace and
 * the time scale outlive a single test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

std::vector<std::string> g_trace;

class Worker : public Component {
public:
    // The tag is taken by value because parameters are copied into the coroutine's frame. A
    // reference to the caller's temporary string would dangle after the first suspension.
    Routine Waits(std::string tag, float seconds) {
        g_trace.push_back(tag + " begin");
        co_await WaitForSeconds(seconds);
        g_trace.push_back(tag + " end");
    }
    Routine RealWait(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        g_trace.push_back("real end");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            g_trace.push_back("frame " + std::to_string(i));
        }
    }
    Routine Inner() {
        g_trace.push_back("inner begin");
        co_await WaitForSeconds(0.1f);
        g_trace.push_back("inner end");
    }
    Routine Outer() {
        g_trace.push_back("outer begin");
        co_await Inner();
        g_trace.push_back("outer end");
    }
    // The stop covers the running routine too, but its body goes on to the next co_await, where it
    // ends. The routine started in between comes after the stop and must survive it.
    Routine StopsItself() {
        g_trace.push_back("before stop");
        StopAllCoroutines();
        StartCoroutine(Waits("after", 0));
        g_trace.push_back("still runs until it suspends");
        co_await NextFrame();
        g_trace.push_back("never");
    }
    Routine UntilFlag() {
        // The lambda reads the flag through this when the condition is tested, so a change made
        // between frames is noticed.
        co_await WaitUntil([this] { return flag; });
        g_trace.push_back("flag seen");
    }
    Routine Fails() {
        co_await NextFrame();
        // The reference is empty, so using it raises an error that carries the name given to it,
        // and the line after it is not reached.
        missing->Frames(1);
        g_trace.push_back("never");
    }
    Routine WaitsForOther(Coroutine other) {
        co_await other;
        g_trace.push_back("other done");
    }
    bool flag = false;
    Ref<Worker> missing{"missing"};
};

struct Routines : ::testing::Test {
    void SetUp() override {
        g_trace.clear();
        capture = std::make_shared<CaptureSink>();
        Log::AddSink(capture);
        w = rt.CreateGameObject("w")->AddComponent<Worker>();
    }
    void TearDown() override {
        Log::RemoveSink(capture);
        // The time scale is static, so a test that pauses the game would otherwise freeze the
        // waits of the tests that follow.
        Time::SetTimeScale(1);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Frame(1.0 / 60.0);
    }
    Runtime rt;
    Worker* w = nullptr;
    std::shared_ptr<CaptureSink> capture;
};

TEST_F(Routines, BodyRunsAtOnceAndSecondsWaitResumesOnTheFrameTimeIsReached) {
    w->StartCoroutine(w->Waits("a", 0.5f));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a begin"}));
    // 29 frames make about 0.483 s, just short of the 0.5 s asked for.
    Step(29);
    EXPECT_EQ(g_trace.size(), 1u);
    Step();
    EXPECT_EQ(g_trace.back(), "a end") << "30 frames of 1/60 s reach 0.5 s";
}

TEST_F(Routines, ZeroOrNegativeWaitResumesNextFrame) {
    w->StartCoroutine(w->Waits("z", 0));
    w->StartCoroutine(w->Waits("n", -1));
    // Both bodies have begun, yet neither has ended: a wait of 0 or less still suspends once
    // instead of running straight through.
    EXPECT_EQ(g_trace.size(), 2u);
    Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"z begin", "n begin", "z end", "n end"}));
}

TEST_F(Routines, PauseFreezesGameWaitsButNotRealOrFrameWaits) {
    w->StartCoroutine(w->Waits("g", 0.1f));
    w->StartCoroutine(w->RealWait(0.1f));
    w->StartCoroutine(w->Frames(2));
    Time::SetTimeScale(0);
    // Ten frames are about 0.167 s of real time, enough for the 0.1 s real wait, while game time
    // stands still. The frame waits resume on the first two frames, ahead of the real one.
    Step(10);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"g begin", "frame 0", "frame 1", "real end"}));
    Time::SetTimeScale(1);
    // Six frames at normal scale give the game wait its full 0.1 s, as nothing was counted during
    // the pause.
    Step(6);
    EXPECT_EQ(g_trace.back(), "g end");
}

TEST_F(Routines, SameFrameResumesRunInStartOrder) {
    w->StartCoroutine(w->Waits("1", 0.1f));
    w->StartCoroutine(w->Waits("2", 0.05f));
    w->StartCoroutine(w->Waits("3", 0.1f));
    // The 0.05 s wait is due on frame 3. The two 0.1 s waits fall due together on frame 6, where
    // start order decides.
    Step(6);
    std::vector<std::string> expected = {"1 begin", "2 begin", "3 begin", "2 end", "1 end", "3 end"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(Routines, AwaitingASubRoutineRunsItAsPartOfTheCaller) {
    w->StartCoroutine(w->Outer());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"outer begin", "inner begin"}));
    // Inner's 0.1 s is over on frame 6, and Outer goes on within that same frame, without losing
    // one on the way back.
    Step(6);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(Routines, StoppingEndsAtOnceAndAnEndedHandleCanStillBeStopped) {
    Coroutine c = w->StartCoroutine(w->Waits("s", 0.1f));
    EXPECT_TRUE(c.IsRunning());
    w->StopCoroutine(c);
    EXPECT_FALSE(c.IsRunning());
    // Stopping an ended handle has no effect. The count checked at the end would show it if the
    // second stop were subtracted again.
    w->StopCoroutine(c);
    Step(10);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"s begin"}));
    EXPECT_EQ(w->routineCount, 0);
}

TEST_F(Routines, StoppingAllFromInsideKeepsRoutinesStartedAfterTheStop) {
    w->StartCoroutine(w->Waits("other", 1.0f));
    w->StartCoroutine(w->StopsItself());
    // Three frames are far too few for the 1 s wait of "other", so a count of zero means that it
    // was stopped and did not simply finish.
    Step(3);
    std::vector<std::string> expected = {"other begin", "before stop", "after begin", "still runs until it suspends",
                                         "after end"};
    EXPECT_EQ(g_trace, expected);
    EXPECT_EQ(rt.routines().Count(), 0u);
}

TEST_F(Routines, DisablingOrDeactivatingEndsRoutinesAndInactiveStartLogsAnError) {
    w->StartCoroutine(w->Waits("d", 0.1f));
    w->SetEnabled(false);
    // Enabling again does not bring the routine back: ten frames would have covered its 0.1 s, but
    // no end is recorded.
    w->SetEnabled(true);
    Step(10);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"d begin"}));
    w->StartCoroutine(w->Frames(5));
    w->gameObject().SetActive(false);
    // Starting on an inactive object hands back a handle that is not running and logs an error,
    // and does not throw.
    Coroutine none = w->StartCoroutine(w->Frames(1));
    EXPECT_FALSE(none.IsRunning());
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "inactive"));
    w->gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"d begin"}));
}

TEST_F(Routines, DestroyedOwnerEndsItsRoutines) {
    w->StartCoroutine(w->Frames(10));
    Step();
    rt.Destroy(&w->gameObject());
    Step(5);
    // The object lives until the end of the frame, so that frame's resume still happens.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"frame 0", "frame 1"}));
    EXPECT_EQ(rt.routines().Count(), 0u);
}

TEST_F(Routines, ConditionWaitsAndWaitingForAnotherRoutine) {
    w->StartCoroutine(w->UntilFlag());
    Coroutine frames = w->StartCoroutine(w->Frames(3));
    w->StartCoroutine(w->WaitsForOther(frames));
    Step(2);
    // Set after two frames, so the third sees the flag. "flag seen" comes before "frame 2" because
    // that routine was started first, and the waiter follows once the awaited routine has ended.
    w->flag = true;
    Step(3);
    std::vector<std::string> expected = {"frame 0", "frame 1", "flag seen", "frame 2", "other done"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(Routines, AnErrorInsideARoutineEndsOnlyThatRoutine) {
    w->StartCoroutine(w->Fails());
    w->StartCoroutine(w->Frames(2));
    // The first routine fails on frame 1. The other still gets both of its frames, so the error is
    // logged and does not leave the frame loop.
    Step(3);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"frame 0", "frame 1"}));
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "'missing'"));
    EXPECT_EQ(rt.routines().Count(), 0u);
}

// Ended routines hand their bookkeeping and frames to the next ones started: a new routine
// must act as if it were the first, and a handle of an ended one must not reach its successor.
TEST_F(Routines, ARoutineStartedAfterOthersEndedActsFreshAndOldHandlesDoNotReachIt) {
    w->flag = true;
    Coroutine cond = w->StartCoroutine(w->UntilFlag());
    Coroutine nested = w->StartCoroutine(w->Outer());
    Coroutine ended = w->StartCoroutine(w->Waits("first", 0));
    // The longest of the three is Outer with 0.1 s, or 6 frames, so 12 leave room to spare.
    Step(12);  // all three end and are swept
    ASSERT_EQ(rt.routines().Count(), 0u);
    g_trace.clear();
    w->flag = false;
    Coroutine fresh = w->StartCoroutine(w->UntilFlag());
    Coroutine timed = w->StartCoroutine(w->Waits("second", 0.5f));
    for (const Coroutine* old : {&cond, &nested, &ended}) {
        EXPECT_FALSE(old->IsRunning()) << "an ended routine stays ended when its entry is reused";
        // These stops are the real test: a handle that identified its routine by entry alone would
        // end one of the two just started.
        w->StopCoroutine(*old);
    }
    EXPECT_TRUE(fresh.IsRunning()) << "stopping an old handle must not stop the routine that took its place";
    EXPECT_TRUE(timed.IsRunning());
    Step(29);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"second begin"})) << "the new wait starts from its own start";
    Step();
    EXPECT_EQ(g_trace.back(), "second end");
    EXPECT_TRUE(fresh.IsRunning()) << "the old condition (flag was true) must not carry over";
    w->flag = true;
    Step();
    EXPECT_EQ(g_trace.back(), "flag seen");
    EXPECT_EQ(w->routineCount, 0);
}

}  // namespace
