// The lightning bolt and the glowing line: what they draw, that a seeded strike repeats, and
// that a bolt fades out on game time.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "support/Pixels.h"

using namespace engine;

namespace {

// Pixels are 0xRRGGBBAA; 540 x 960 over an orthographic camera of size 9 (about 53 px a unit).
struct Scene {
    // Declared before the renderer, which is constructed from it; members are built in this order
    // and destroyed in reverse.
    Runtime rt;
    Renderer renderer{rt, {RenderMode::None, 540, 960}};
    Scene() {
        GameObject* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->orthographicSize = 9;
        // Black, so a brightness of 0 means that nothing was drawn there.
        c->backgroundColor = Color(0, 0, 0, 1);
    }
    kdtest::Screen Pixels() { return kdtest::Take(renderer); }
    // Brightest channel sum near a world point, within `radius` pixels.
    int Brightness(const kdtest::Screen& px, Vector2 world, int radius = 3) {
        // The point is taken on the plane z = 0. A sum runs from 0 to 765, and radius 0 reads a
        // single pixel.
        return px.BrightestNear(renderer.context(), Vector3(world.x, world.y, 0), radius);
    }
};

TEST(LightningBolt, AStrikeRunsFromItsStartToItsEndAndFadesOut) {
    Scene s;
    GameObject* sky = s.rt.CreateGameObject("Sky");
    sky->transform().SetPosition({-2, 7, 0});
    auto* bolt = s.rt.CreateGameObject("Bolt")->AddComponent<LightningBolt>();
    // Trigger with one argument takes its start from this transform; the form with two points
    // needs none.
    bolt->startPoint = &sky->transform();
    EXPECT_FALSE(bolt->isStriking());
    EXPECT_EQ(s.Brightness(s.Pixels(), {0, 0}, 40), 0) << "nothing drawn before a strike";
    bolt->Trigger(Vector3(2, -3, 0));
    // At least 32 segments, so the path is more than a straight line between its ends.
    ASSERT_GE(bolt->path().size(), 33u);
    EXPECT_EQ(bolt->path().front(), Vector3(-2, 7, 0));
    EXPECT_EQ(bolt->path().back(), Vector3(2, -3, 0));
    auto px = s.Pixels();
    EXPECT_GT(s.Brightness(px, {2, -3}), 300) << "bright at its end";
    EXPECT_GT(s.Brightness(px, {-2, 7}), 300) << "and at its start";
    EXPECT_EQ(s.Brightness(px, {-6, -6}), 0);
    // A new shape now and then while it shows; gone after its duration.
    const std::vector<Vector3> first = bolt->path();
    for (int i = 0; i < 4; ++i) s.rt.Frame(1.0 / 60);
    EXPECT_NE(bolt->path(), first) << "it flickers";
    // With the four frames above this makes 34, or about 0.57 s of game time.
    for (int i = 0; i < 30; ++i) s.rt.Frame(1.0 / 60);
    EXPECT_FALSE(bolt->isStriking());
    EXPECT_EQ(s.Brightness(s.Pixels(), {2, -3}), 0);
}

TEST(LightningBolt, TheSameSeedGivesTheSameBoltAndTakesOneDraw) {
    std::vector<Vector3> paths[2];
    std::uint32_t next[2];
    for (int run = 0; run < 2; ++run) {
        Scene s;
        // Must come after the Scene: its new runtime has its own stream, which starts at seed 0.
        Random::InitState(77);
        auto* bolt = s.rt.CreateGameObject("Bolt")->AddComponent<LightningBolt>();
        bolt->Trigger(Vector3(0, 5, 0), Vector3(1, -4, 0));
        paths[run] = bolt->path();
        // The value after the strike tells how far the strike moved the stream.
        next[run] = Random::NextUInt();
    }
    EXPECT_EQ(paths[0], paths[1]);
    Runtime rt;  // the stream is a runtime's
    Random::InitState(77);
    // Stands in for the strike's single draw. Had a strike taken two, next would match the third
    // output of seed 77 and not the second.
    Random::NextUInt();
    EXPECT_EQ(next[0], Random::NextUInt()) << "one draw from the game's stream per strike";
}

TEST(LightningBolt, APausedBoltHolds) {
    Scene s;
    auto* bolt = s.rt.CreateGameObject("Bolt")->AddComponent<LightningBolt>();
    bolt->Trigger(Vector3(0, 5, 0), Vector3(0, -5, 0));
    Time::SetTimeScale(0);
    // Two seconds of real frames, well past the point where an unpaused bolt has gone.
    for (int i = 0; i < 120; ++i) s.rt.Frame(1.0 / 60);
    EXPECT_TRUE(bolt->isStriking());
    Time::SetTimeScale(1);
}

TEST(LineGlow, ABeamDrawsAWideGlowUnderItsLine) {
    Scene s;
    auto* line = s.rt.CreateGameObject("Beam")->AddComponent<LineRenderer>();
    line->SetPositions({Vector3(-3, 0, 0), Vector3(3, 0, 0)});
    // 0.1 units are about 5.3 pixels, so the line ends 2.7 pixels from its axis. The probe at 0.2
    // units lies almost 11 pixels away.
    line->startWidth = line->endWidth = 0.1f;
    line->startColor = line->endColor = Color(1, 1, 1, 1);
    auto narrow = s.Pixels();
    // A multiple of the line's width: 0.1 * 6 = 0.6 units across, or 16 pixels to each side.
    line->glowWidth = 6.0f;
    line->glowColor = Color(1, 0, 0, 0.8f);
    auto wide = s.Pixels();
    EXPECT_EQ(s.Brightness(narrow, {0, 0.2f}, 0), 0) << "the plain line is thin";
    // Ten pixels above the axis: outside the white core and inside the glow.
    const std::uint32_t glow = wide.At(270, 480 - 10);
    EXPECT_GT(kdtest::Red(glow), 100) << "red glow beside the line";
    EXPECT_LT(kdtest::Blue(glow), 60);
    // Drawn over the core, the red glow would take away most of its green and blue and pull the
    // sum well under 600.
    EXPECT_GT(s.Brightness(wide, {0, 0}, 0), 600) << "the white core stays on top";
    // The bounds have to include the glow, half of 0.6 units, and not just the thin line.
    EXPECT_GE(line->bounds().extents.y, 0.3f);
}

TEST(LocalJump, HopsInTheParentsSpaceAndLandsOnTheLocalEnd) {
    Runtime rt;
    GameObject* parent = rt.CreateGameObject("Parent");
    parent->transform().SetPosition({100, 50, 0});
    GameObject* g = rt.CreateGameObject("Icon", &parent->transform());
    g->transform().SetLocalPosition({0, 0, 0});
    // Local end point, hop height 5, one hop, one second. Taken as a world point, the end would be
    // (-90, -50, 0) in the parent's space.
    Tweens::LocalJump(g->transform(), Vector3(10, 0, 0), 5, 1, 1.0f);
    float highest = 0;
    // 70 frames last about 1.17 s, so the tween is over before the end is checked. Frame 30 falls
    // on the middle, where the hop is highest.
    for (int i = 0; i < 70; ++i) {
        rt.Frame(1.0 / 60);
        highest = std::max(highest, g->transform().localPosition().y);
    }
    EXPECT_NEAR(highest, 5.0f, 0.05f);
    EXPECT_EQ(g->transform().localPosition(), Vector3(10, 0, 0));
}

}  // namespace
