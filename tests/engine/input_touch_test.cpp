// The frame's touch and mouse state built from queued events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// Drives an input system through whole runtime frames: a test injects events, calls Step and then
// reads the result through the static Input functions.
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override { input.Attach(rt); }
    // Injected events wait in a queue until a frame runs, so each check of new input needs a Step
    // first.
    void Step() { rt.Frame(1.0 / 60); }
    TouchPhase Phase0() { return Input::GetTouch(0).phase; }
    Runtime rt;
    // Declared after rt and therefore destroyed before it, so the input system goes while the
    // runtime it is attached to still exists.
    InputSystem input;
};

TEST_F(TouchTest, ATouchGoesThroughItsPhasesAndLeavesAfterEnding) {
    input.InjectTouch(3, TouchPhase::Began, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0);  // applied at the next input phase
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Phase0(), TouchPhase::Began);
    Step();
    EXPECT_EQ(Phase0(), TouchPhase::Stationary);
    input.InjectTouch(3, TouchPhase::Moved, {110, 200});
    input.InjectTouch(3, TouchPhase::Moved, {130, 190});  // moves in one frame add up
    Step();
    EXPECT_EQ(Phase0(), TouchPhase::Moved);
    // The delta covers the whole frame, from (100, 200) to (130, 190), and not just the last of
    // the two moves.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));
    Step();
    // A frame without an event for the finger turns it Stationary and sets its delta back to zero;
    // the old movement is not reported twice.
    EXPECT_EQ(Phase0(), TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    input.InjectTouch(3, TouchPhase::Canceled, {130, 190});
    // A cancelled touch stays in the list for one frame so that it can be seen, then leaves it in
    // the next, just as an ended one does.
    Step();
    EXPECT_EQ(Phase0(), TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Three events for finger 0 arrive before a single frame and are spread over three: Began, Moved,
// Ended. If they were merged, a tap shorter than a frame would never show its Began.
TEST_F(TouchTest, EachTouchChangesOncePerFrameSoQuickTapsAreSeen) {
    input.InjectTouch(0, TouchPhase::Began, {10, 10});
    input.InjectTouch(0, TouchPhase::Moved, {20, 10});
    input.InjectTouch(0, TouchPhase::Ended, {20, 10});
    input.InjectTouch(1, TouchPhase::Began, {50, 50});  // another finger is not held back
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Phase0(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Phase0(), TouchPhase::Moved);
    Step();
    EXPECT_EQ(Phase0(), TouchPhase::Ended);
    Step();
    // With finger 0 gone, finger 1 moves up to index 0. An index is only a place in this frame's
    // list; fingerId is what follows a finger from frame to frame.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(TouchTest, TheLeftButtonActsAsTouchZero) {
    input.InjectMouse(MouseAction::Down, {5, 6});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Phase0(), TouchPhase::Began);
    input.InjectMouse(MouseAction::Move, {9, 6});
    Step();
    // The Down query holds for one frame only, while the touch carries on from Began to Moved.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Phase0(), TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), Vector3(9, 6, 0));
    input.InjectMouse(MouseAction::Up, {9, 6});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Phase0(), TouchPhase::Ended);
    // The right button is only a button.
    input.InjectMouse(MouseAction::Down, {1, 1}, 1);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, InputReadsTheCurrentRuntimesSystem) {
    input.InjectTouch(1, TouchPhase::Began, {10, 10});
    Step();
    {
        // The new runtime becomes the current one, and the first is current again once this block
        // ends: its touch is back without another Step.
        Runtime other;
        EXPECT_EQ(Input::touchCount(), 0) << "a runtime with no input system has no touches";
    }
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(TouchTest, PlatformEventsMapThroughTheLetterbox) {
    // A 1000 x 1000 window showing a 500 x 1000 logical screen at scale 0.9 with bars.
    input.SetViewport(275, 50, 0.9f, 500, 1000);
    input.SetWindowSize(1000, 1000);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Undoing the viewport gives 90 / 0.9 = 100 for x. For y, 900 / 0.9 = 1000 down from the top,
    // which is 0 because the engine counts y upwards from the bottom.
    e.button.x = 275 + 90;
    e.button.y = 50 + 900;
    FeedSdlEvent(input, e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, so they are first scaled by the
    // window size: 0.725 x 1000 - 275 = 450, and 450 / 0.9 = 500.
    f.tfinger.x = (275 + 450) / 1000.0f;
    f.tfinger.y = 0.5f;
    FeedSdlEvent(input, f);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 100, 1e-3);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 1000 - 1000, 1e-3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);  // touch 0 is the mouse's
    EXPECT_NEAR(Input::GetTouch(1).position.x, 500, 1e-3);
    EXPECT_NEAR(Input::GetTouch(1).position.y, 1000 - 450 / 0.9f, 1e-2);
}

TEST_F(TouchTest, BadRequestsAreLoggedNotTrusted) {
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    // Finger 4 never began, so neither event makes a touch. Each one logs a warning, which gives
    // the count of 2 below.
    input.InjectTouch(4, TouchPhase::Moved, {1, 1});
    input.InjectTouch(4, TouchPhase::Ended, {1, 1});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Reading past the list logs an error and returns a touch in phase Ended, so a caller does not
    // take it for a live finger.
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "out of range"));
    EXPECT_EQ(capture->Count(LogLevel::Warning), 2);
    Log::RemoveSink(capture);
}

}  // namespace
