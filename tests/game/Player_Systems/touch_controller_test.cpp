// The drag and the tilt.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Player_Systems/TouchController.h"
#include "ship_fixture.h"

namespace {

using engine::TouchPhase;
using engine::Transform;
using Player_Systems::TouchController;
using shiptest::kHalfScreen;
using shiptest::Off;
using shiptest::ScreenX;

// The tests vary only the screen x, because the drag moves the ship sideways and leaves its y
// alone.
constexpr float kTouchY = 300.0f;

struct Drag : ::testing::Test, shiptest::ShipWorld {
    TouchController* tc = nullptr;
    Transform* carrier = nullptr;
    Transform* parent = nullptr;
    Transform* model = nullptr;

    // A one-unit-wide carrier at (0, -6) under a parent (the intro's object), with one model.
    void SetUp() override {
        engine::SpriteDef square;
        // 64 pixels at 64 per unit make the ship one unit wide, which is where the half unit in
        // the expected bounds comes from.
        square.width = square.height = 64;
        square.pixelsPerUnit = 64;
        engine::Sprites::Register("touch-test-square", square);
        engine::Runtime& rt = h.rt();
        engine::Runtime::BuildScope build(rt);
        BuildServices();
        parent = &rt.CreateGameObject("ShipParent")->transform();
        engine::GameObject* c = rt.CreateGameObject("Carrier", parent);
        c->transform().SetPosition({0, -6, 0});
        carrier = &c->transform();
        c->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("touch-test-square"));
        model = &rt.CreateGameObject("Model", carrier)->transform();
        tc = c->AddComponent<TouchController>();
        tc->spaceships.emplace_back(model);
        tc->rotationSpeed = 1000.0f;  // the tilt lands in one frame
    }
    // The time scale is static and outlives a test, so one that pauses must not leave the next one
    // paused.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    void Touch(int finger, TouchPhase phase, float screenX) {
        // One frame runs for each injected touch, so the controller sees every phase in a frame of
        // its own. Tests that count warnings per frame rely on this.
        h.input().InjectTouch(finger, phase, {screenX, kTouchY});
        h.Frames(1);
    }
    float X() const { return carrier->position().x; }
};

TEST_F(Drag, BoundsAreTheScreenEdgesLessHalfTheShip) {
    h.Frames(1);
    // The camera stands at z -10 and the ship at z 0.
    EXPECT_NEAR(tc->zDistance, 10.0f, 1e-5f);
    // Half the screen is 9 x 540 / 960 = 5.0625 units, so the bounds are 4.5625 either side of the
    // middle.
    EXPECT_NEAR(tc->minX, -kHalfScreen + 0.5f, 1e-4f);
    EXPECT_NEAR(tc->maxX, kHalfScreen - 0.5f, 1e-4f);
}

TEST_F(Drag, TheShipMovesByTheFingersTravelWherever) {
    h.Frames(1);
    Touch(0, TouchPhase::Began, 100);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "a touch alone does not move the ship";
    Touch(0, TouchPhase::Moved, 100 + 54);  // 54 px = 1.0125 units
    EXPECT_NEAR(X(), 1.0125f, 1e-4f);
    EXPECT_FLOAT_EQ(carrier->position().y, -6.0f);
    Touch(0, TouchPhase::Ended, 154);
    Touch(0, TouchPhase::Began, 500);  // far right of the ship: only the travel counts
    Touch(0, TouchPhase::Moved, 500 - 27);
    EXPECT_NEAR(X(), 0.50625f, 1e-4f);

    tc->touchSensitivity = 2.0f;
    // 27 px are 0.50625 units, doubled by the sensitivity to 1.0125 and added to the 0.50625
    // already travelled.
    Touch(0, TouchPhase::Moved, 500);
    EXPECT_NEAR(X(), 1.5187f, 1e-3f);

    // A cancelled touch ends the drag like a lifted one.
    for (TouchPhase end : {TouchPhase::Ended, TouchPhase::Canceled}) {
        Touch(0, TouchPhase::Began, 300);
        EXPECT_TRUE(tc->isDragging);
        Touch(0, end, 300);
        EXPECT_FALSE(tc->isDragging) << static_cast<int>(end);
        const float before = X();
        // The finger moves on without a new begin, which must not revive the ended drag.
        Touch(0, TouchPhase::Moved, 400);
        EXPECT_FLOAT_EQ(X(), before) << static_cast<int>(end);
    }
}

TEST_F(Drag, ClampedToTheBounds) {
    h.Frames(1);
    Touch(0, TouchPhase::Began, 270);
    Touch(0, TouchPhase::Moved, 540);
    Touch(0, TouchPhase::Moved, 2000);
    EXPECT_FLOAT_EQ(X(), tc->maxX);
    // A single step of 5000 px, far wider than the screen, must still stop at the other bound.
    Touch(0, TouchPhase::Moved, -3000);
    EXPECT_FLOAT_EQ(X(), tc->minX);
}

TEST_F(Drag, OnlyTheFirstFingerDragsAndOnlyAfterItsBegin) {
    h.Frames(1);
    Touch(0, TouchPhase::Began, 200);
    Touch(1, TouchPhase::Began, 300);
    // These 100 px would move the ship 1.875 units if the second finger counted.
    Touch(1, TouchPhase::Moved, 400);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "a second finger is ignored";
    Touch(0, TouchPhase::Moved, 254);
    EXPECT_NEAR(X(), 1.0125f, 1e-4f);
    Touch(0, TouchPhase::Ended, 254);
    Touch(1, TouchPhase::Ended, 400);

    // The disabled controller misses the begin. Once enabled it must not measure the move from the
    // finger's last known place, 254, which would shift the ship by 46 px.
    tc->SetEnabled(false);
    Touch(0, TouchPhase::Began, 200);  // unseen
    tc->SetEnabled(true);
    Touch(0, TouchPhase::Moved, 300);
    EXPECT_NEAR(X(), 1.0125f, 1e-4f) << "a move without a seen begin does nothing";
}

TEST_F(Drag, WorksWhilePausedWhileTheTiltHolds) {
    h.Frames(1);
    EXPECT_LT(Off(model->rotation(), 0), 0.01f);
    engine::Time::SetTimeScale(0.0f);
    Touch(0, TouchPhase::Began, 100);
    Touch(0, TouchPhase::Moved, 250);
    // 150 px are 2.8125 units, the same as at normal speed, so the drag does not depend on frame
    // time.
    EXPECT_NEAR(X(), 150.0f / 540.0f * 2 * kHalfScreen, 1e-3f);
    h.Frames(5);
    EXPECT_LT(Off(model->rotation(), 0), 0.01f) << "frame time 0: no tilt";
    engine::Time::SetTimeScale(1.0f);
    h.Frames(1);
    // The target for this place is about 55 degrees to one side. The check only asks that the tilt
    // has clearly set off once time runs again.
    EXPECT_GT(Off(model->rotation(), 0), 10.0f);
}

TEST_F(Drag, TiltByPlaceBetweenTheBounds) {
    h.Frames(1);
    struct Case {
        float t;  // 0 at minX, 1 at maxX
        float tilt;
    } cases[] = {{0, 90}, {1, -90}, {0.5f, 0}, {0.25f, 45}, {-1, 90}};
    // The tilt is 90 - 180 x t, so t = 0.25 gives 45. For t = -1, outside the bounds, the formula
    // would give 270, and t is held at 0 instead.
    for (const Case& c : cases) {
        carrier->SetPosition({tc->minX + (tc->maxX - tc->minX) * c.t, -6, 0});
        h.Frames(1);
        EXPECT_LT(Off(model->rotation(), c.tilt), 0.01f) << "t " << c.t;
    }
    // The last case left the model at 90 degrees. At maxX the target is -90, so any turning at
    // rate 0 would show.
    tc->rotationSpeed = 0.0f;
    carrier->SetPosition({tc->maxX, -6, 0});
    h.Frames(3);
    EXPECT_LT(Off(model->rotation(), 90), 0.01f) << "rate 0: the models stay as they are";
}

TEST_F(Drag, TiltWarningsRepeatAndTheDragGoesOn) {
    h.Frames(1);
    engine::GameObject* gone = h.rt().CreateGameObject("Gone");
    // Put in front of the living model, so that stopping at the null entry would leave that model
    // untilted.
    tc->spaceships.insert(tc->spaceships.begin(), engine::Ref<Transform>(&gone->transform()));
    // Destruction takes effect as the frame ends, so of the three frames below only the last two
    // find the entry null.
    h.rt().Destroy(gone);
    carrier->SetPosition({tc->minX, -6, 0});
    h.Frames(3);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 2) << "\"ship is null\" each frame after it went";
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "ship is null"));
    EXPECT_LT(Off(model->rotation(), 90), 0.01f) << "the other models still tilt";

    tc->spaceships.clear();
    h.log().entries.clear();
    Touch(0, TouchPhase::Began, 100);
    Touch(0, TouchPhase::Moved, 154);
    EXPECT_NEAR(X(), tc->minX + 1.0125f, 1e-4f);
    // One warning for each of the two frames run by the Touch calls, as the log was emptied before
    // them.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(h.log().Contains("Spaceship Transform is not assigned in the Inspector."));
}

TEST_F(Drag, TheBoundsFollowTheShipAsTheIntroScalesIt) {
    h.Frames(1);
    ASSERT_NEAR(tc->maxX, kHalfScreen - 0.5f, 1e-4f);
    parent->SetLocalScale({0.5f, 0.5f, 1});  // the intro shrinks the ship after the start
    h.Frames(1);
    // Half the ship is now 0.25 units, so bounds worked out only once at the start would be off by
    // 0.25.
    EXPECT_NEAR(tc->minX, -kHalfScreen + 0.25f, 1e-4f);
    EXPECT_NEAR(tc->maxX, kHalfScreen - 0.25f, 1e-4f);
    Touch(0, TouchPhase::Began, 0);
    Touch(0, TouchPhase::Moved, 5000);
    EXPECT_NEAR(X(), kHalfScreen - 0.25f, 1e-4f);
}

TEST_F(Drag, AShipWiderThanTheScreenStaysCentred) {
    // At 12 units wide the ship exceeds the 10.125 of the screen. Its plain bounds would be 0.9375
    // and -0.9375, the lower above the upper, so both are set to the middle, 0.
    parent->SetLocalScale({12, 1, 1});
    carrier->SetPosition({0.5f, -6, 0});
    h.Frames(1);
    EXPECT_FLOAT_EQ(tc->minX, tc->maxX);
    EXPECT_NEAR(tc->minX, 0.0f, 1e-5f);
    Touch(0, TouchPhase::Began, 100);
    Touch(0, TouchPhase::Moved, 300);
    EXPECT_NEAR(X(), 0.0f, 1e-5f) << "held in the middle, not thrown past an inverted clamp";
    // With equal bounds the ship's place between them would be a division by zero, so the tilt is
    // skipped with a warning.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "maxX and minX are equal, cannot compute rotation."));
}

TEST_F(Drag, NoCameraIsReported) {
    // Switched off before the first frame, so the controller finds no camera when it starts.
    camera->gameObject().SetActive(false);
    h.Frames(2);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no camera"));
    // After reporting the error it disables itself, as it cannot work out bounds without a camera.
    EXPECT_FALSE(tc->enabled());
}

}  // namespace
