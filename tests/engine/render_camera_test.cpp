// Cameras: conversions between world, viewport and screen points in both projections, the
// drawing matrix against them, the main camera, and virtual camera rigs with their blends.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;

namespace {

// Compares each component on its own, with the expected point first.
void ExpectNear(const Vector3& expected, const Vector3& actual, float eps = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

class RenderCameraTest : public ::testing::Test {
protected:
    // The screen belongs to the current runtime, so this sets the one of rt, which is constructed
    // before SetUp runs.
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(540, 960); }
    Camera* MakeCamera(const char* name = "Main Camera", const char* tag = "MainCamera") {
        GameObject* g = rt.CreateGameObject(name);
        g->SetTag(tag);
        // The camera looks along +z, so points on the plane z = 0 have depth 10, the z that the
        // expected screen points carry.
        g->transform().SetPosition({0, 0, -10});
        return g->AddComponent<Camera>();
    }
    Runtime rt;
};

TEST_F(RenderCameraTest, EachRuntimeHasItsOwnScreen) {
    Screen::SetSize(1080, 1920);
    {
        Runtime other;
        // The default is 540 wide although the outer runtime was just set to 1080.
        EXPECT_EQ(540, Screen::width()) << "a new runtime's screen is the default, not another runtime's";
        Screen::SetSize(300, 400);
        EXPECT_EQ(400, Screen::height());
    }
    EXPECT_EQ(1080, Screen::width()) << "another runtime's size does not leak into this one";
    EXPECT_EQ(1920, Screen::height());
}

TEST_F(RenderCameraTest, OrthographicPointsMatchTheBattleView) {
    Camera* cam = MakeCamera();
    // Size 9 at 9:16 shows 10.125 x 18 world units.
    const float halfW = 9.0f * 540.0f / 960.0f;
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 0}, {270, 480, 10}},
        {{-halfW, -9, 0}, {0, 0, 10}},
        {{halfW, 9, 0}, {540, 960, 10}},
        {{halfW / 2, -4.5f, 5}, {405, 240, 15}},
    };
    // In the last case a quarter of the width right of the centre is 270 + 135 = 405, a quarter of
    // the height below it is 480 - 240 = 240, and z = 5 is 15 from the camera. The greater depth
    // does not move x and y, as the projection is orthographic.
    for (const Case& c : cases) {
        ExpectNear(c.screen, cam->WorldToScreenPoint(c.world));
        ExpectNear(c.world, cam->ScreenToWorldPoint(c.screen));
        ExpectNear({c.screen.x / 540, c.screen.y / 960, c.screen.z}, cam->WorldToViewportPoint(c.world));
        ExpectNear({c.screen.x / 540, c.screen.y / 960, c.screen.z}, cam->ScreenToViewportPoint(c.screen));
    }
    // The screen size is the logical screen's.
    Screen::SetSize(1080, 1920);
    // The camera was made before the resize, so it has to read the size at the time of the call.
    EXPECT_EQ(1080, cam->pixelWidth());
    ExpectNear({1080, 1920, 10}, cam->WorldToScreenPoint({halfW, 9, 0}));
}

TEST_F(RenderCameraTest, MovedAndTurnedCamerasConvertBothWays) {
    Camera* cam = MakeCamera();
    cam->transform().SetPosition({3, -2, -10});
    cam->transform().SetRotation(Euler(0, 0, 90));  // the screen's right is the world's up
    // The middle of the right edge is 5.0625 units from the centre. After the quarter turn that
    // distance goes up, from y = -2 to 3.0625, while x stays 3.
    Vector3 right = cam->ScreenToWorldPoint({540, 480, 10});
    ExpectNear({3, -2 + 9.0f * 540 / 960, 0}, right);
    for (bool ortho : {true, false}) {
        cam->orthographic = ortho;
        cam->transform().SetRotation(Euler(20, -35, 10));
        for (Vector3 world : {Vector3(0, 0, 0), Vector3(1.5f, 4, 2), Vector3(-3, -6, 7)}) {
            // Its z holds the depth. Without it a perspective screen point would stand for a whole
            // ray and could not be turned back into one world point.
            Vector3 screen = cam->WorldToScreenPoint(world);
            ExpectNear(world, cam->ScreenToWorldPoint(screen), 2e-3f);
            ExpectNear(world, cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), 2e-3f);
        }
    }
}

TEST_F(RenderCameraTest, PerspectiveScalesWithDistance) {
    Camera* cam = MakeCamera();
    cam->orthographic = false;
    cam->fieldOfView = 60;
    // Half of the 60 degree view, about 0.577, so at depth 10 the top edge is 5.77 units above the
    // axis.
    const float t = std::tan(30.0f * Mathf::Deg2Rad);
    // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
    for (float d : {5.0f, 10.0f, 40.0f}) {
        // The camera stands at z = -10, so depth d is the world plane z = d - 10.
        ExpectNear({270, 960, d}, cam->WorldToScreenPoint({0, d * t, d - 10}));
        ExpectNear({0, d * t, d - 10}, cam->ScreenToWorldPoint({270, 960, d}));
        // Viewport x = 0 is the left edge; 0.5625 is the aspect 540 / 960 that turns the half
        // height into the half width.
        ExpectNear({-d * t * 0.5625f, 0, d - 10}, cam->ViewportToWorldPoint({0, 0.5f, d}));
    }
}

// The matrix draw sources use must put things where the conversions say.
TEST_F(RenderCameraTest, DrawingContextAgreesWithTheConversions) {
    Camera* cam = MakeCamera();
    // Turned about all three axes, so a swapped axis or a wrong order of rotation shows up in the
    // comparison.
    cam->transform().SetRotation(Euler(10, 15, 5));
    for (bool ortho : {true, false}) {
        cam->orthographic = ortho;
        RenderContext ctx;
        cam->FillContext(ctx, 540, 960);
        EXPECT_EQ(!ortho, ctx.perspective);
        for (Vector3 world : {Vector3(0, 0, 0), Vector3(2, 3, 1), Vector3(-4, -7, 3)}) {
            Vector3 screen = cam->WorldToScreenPoint(world);
            Vector3 drawn = ctx.Project(world);
            EXPECT_NEAR(screen.x, drawn.x, 1e-2f);
            EXPECT_NEAR(960 - screen.y, drawn.y, 1e-2f);  // drawing is y-down
            EXPECT_NEAR(screen.z, ctx.Depth(world), 1e-3f);
        }
    }
    cam->orthographic = true;
    RenderContext ctx;
    cam->FillContext(ctx, 540, 960);
    // 960 pixels show 2 * 9 units, about 53.3 pixels a unit.
    EXPECT_NEAR(960.0f / 18.0f, ctx.PixelsPerUnitAt({0, 0, 0}), 1e-3f);
}

TEST_F(RenderCameraTest, CanSeeOnlyWhatIsInTheView) {
    Camera* cam = MakeCamera();
    EXPECT_TRUE(cam->CanSee(Bounds({0, 0, 0}, {1, 1, 0})));
    // The edge is at x = 5.0625, so the centre of this box is outside and still part of it shows.
    // A test of centres alone would drop it.
    EXPECT_TRUE(cam->CanSee(Bounds({5.5f, 0, 0}, {1, 1, 0})));  // overlaps the right edge
    EXPECT_FALSE(cam->CanSee(Bounds({7, 0, 0}, {1, 1, 0})));
    EXPECT_FALSE(cam->CanSee(Bounds({0, -10, 0}, {1, 1, 0})));
    EXPECT_FALSE(cam->CanSee(Bounds({0, 0, -20}, {1, 1, 1})));  // behind the camera
}

TEST_F(RenderCameraTest, MainPrefersTheTaggedActiveCamera) {
    EXPECT_EQ(nullptr, Camera::main());
    Camera* first = MakeCamera("first", "Untagged");
    // An untagged camera serves as long as no tagged one is active.
    EXPECT_EQ(first, Camera::main());
    Camera* tagged = MakeCamera("tagged", "MainCamera");
    EXPECT_EQ(tagged, Camera::main());
    // An inactive object and, below, a disabled component both take a camera out of the choice.
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(first, Camera::main());
    first->SetEnabled(false);
    EXPECT_EQ(nullptr, Camera::main());
    // The first camera is still disabled, so this also shows that the choice is made anew on each
    // call.
    tagged->gameObject().SetActive(true);
    EXPECT_EQ(tagged, Camera::main());
}

// ---------------------------------------------------------------- virtual cameras

class RenderRigTest : public RenderCameraTest {
protected:
    void SetUp() override {
        // The base sets the screen size, and overriding SetUp would otherwise skip it.
        RenderCameraTest::SetUp();
        camera = MakeCamera();
        brain = camera->gameObject().AddComponent<CameraBrain>();
        // With the 0.1 s frames of Step, one step moves a blend on by a tenth.
        brain->defaultBlendTime = 1.0f;
    }
    VirtualCamera* Rig(const char* name, Vector3 position, int priority, float size = 9) {
        GameObject* g = rt.CreateGameObject(name);
        g->transform().SetPosition(position);
        // The component is added after the object is placed. Rigs made later count as activated
        // later, which decides ties in priority.
        auto* v = g->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.orthographicSize = size;
        return v;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Frame(0.1);
    }
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(RenderRigTest, HighestPriorityDrivesTheCameraTiesGoToTheLatest) {
    VirtualCamera* low = Rig("low", {1, 0, -10}, 5);
    VirtualCamera* high = Rig("high", {2, 0, -10}, 20, 6);
    Step();
    EXPECT_EQ(high, brain->liveRig());
    ExpectNear({2, 0, -10}, camera->transform().position());  // the first rig is a cut
    EXPECT_FLOAT_EQ(6, camera->orthographicSize);

    low->priority = 20;  // a tie: the one activated last (high) keeps it
    Step();
    EXPECT_EQ(high, brain->liveRig());
    low->gameObject().SetActive(false);
    low->gameObject().SetActive(true);  // activated again: now the latest
    // No Step in between: Live answers from the rigs as they are now, while the brain takes up a
    // change when a frame runs.
    EXPECT_EQ(low, VirtualCamera::Live());
    high->gameObject().SetActive(false);
    EXPECT_EQ(low, VirtualCamera::Live());
}

TEST_F(RenderRigTest, ChangingTheLiveRigBlendsWithEaseInOut) {
    Rig("a", {0, 0, -10}, 10, 9);
    // Makes the first rig live before the second exists; otherwise the second would be the first
    // one seen and the camera would cut to it.
    Step();
    VirtualCamera* b = Rig("b", {10, 0, -10}, 30, 5);
    Step();  // the switch frame: still where it was
    EXPECT_TRUE(brain->isBlending());
    ExpectNear({0, 0, -10}, camera->transform().position());
    // Five steps of 0.1 s: x is half of 10, and the size is (9 + 5) / 2 = 7.
    Step(5);  // half way through the 1 s blend: ease-in-out is at one half
    EXPECT_NEAR(0.5f, brain->blendProgress(), 1e-4f);
    ExpectNear({5, 0, -10}, camera->transform().position());
    EXPECT_NEAR(7.0f, camera->orthographicSize, 1e-3f);
    Step(1);  // ease-in-out is ahead of linear after the middle
    // At 0.6 of the time a linear blend would be at exactly 6.
    EXPECT_GT(camera->transform().position().x, 6.0f);
    // Brings the blend to 1.1 s, past its end, so rounding in the sum of the steps cannot leave it
    // unfinished.
    Step(5);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear({10, 0, -10}, camera->transform().position());
    EXPECT_FLOAT_EQ(5, camera->orthographicSize);

    // A rig that follows a target sits at the target plus the offset and may look at one.
    GameObject* target = rt.CreateGameObject("target");
    target->transform().SetPosition({4, 4, 0});
    // Following replaces the rig's own position (10, 0, -10): the target at (4, 4, 0) plus the
    // offset gives (4, 4, -8), from where the target lies straight along +z.
    b->follow = &target->transform();
    b->followOffset = {0, 0, -8};
    b->lookAt = &target->transform();
    Step();
    ExpectNear({4, 4, -8}, camera->transform().position());
    ExpectNear({0, 0, 1}, camera->transform().forward());
}

TEST_F(RenderRigTest, CutStyleAndTimeScale) {
    Rig("a", {0, 0, -10}, 10);
    Step();
    brain->blendStyle = CameraBrain::Blend::Cut;
    Rig("b", {3, 0, -10}, 30);
    Step();
    // One step is enough with a cut; a blend would still show the old position on this frame.
    ExpectNear({3, 0, -10}, camera->transform().position());

    brain->blendStyle = CameraBrain::Blend::Linear;
    Rig("c", {6, 0, -10}, 40);
    // The switch frame of the linear blend, which starts from x = 3.
    Step();
    Time::SetTimeScale(0);  // a paused game holds the blend unless it runs on real time
    Step(3);
    ExpectNear({3, 0, -10}, camera->transform().position());
    brain->ignoreTimeScale = true;
    // Half of the 1 s blend in real time, from 3 to 6, gives 4.5. The three paused steps before it
    // added nothing.
    Step(5);
    ExpectNear({4.5f, 0, -10}, camera->transform().position());
}

}  // namespace
