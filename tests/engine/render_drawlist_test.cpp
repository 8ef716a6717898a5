// The renderer's frame: what it collects, in what order, and that drawing survives bad
// triangles and only reads the scene.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

DrawItem Item(DrawPass pass, int layer, int order, float depth) {
    DrawItem it;
    it.pass = pass;
    it.sortingLayer = static_cast<std::int16_t>(layer);
    it.sortingOrder = order;
    it.depth = depth;
    return it;
}

TEST(RenderDrawListSort, PassLayerOrderDepthThenSubmission) {
    DrawList list;
    const DrawVertex quad[4] = {};
    // Added in a scrambled order; the tag in the colour says where each must end up.
    struct Case {
        DrawItem item;
        int expected;
    } cases[] = {
        {Item(DrawPass::Overlay, -5, -5, 0), 9},  {Item(DrawPass::World, 0, 0, 0), 4},
        {Item(DrawPass::Interface, -9, 0, 0), 8}, {Item(DrawPass::World, 0, 0, 0), 5},  // same keys: submission order
        {Item(DrawPass::World, 0, 0, 50), 3},                                           // farther first
        {Item(DrawPass::World, 1, -100, 0), 7},  // a higher layer beats any order
        {Item(DrawPass::World, -1, 100, 0), 0},   {Item(DrawPass::World, 0, -1, -3), 1},
        {Item(DrawPass::World, 0, -1, -4), 2},    {Item(DrawPass::World, 0, 1, 99), 6},
    };
    for (const Case& c : cases) {
        DrawVertex tagged[4];
        for (int k = 0; k < 4; ++k) tagged[k] = {quad[k].x, quad[k].y, 0, 0, static_cast<std::uint32_t>(c.expected)};
        list.AddQuad(c.item, tagged);
    }
    list.Sort();
    ASSERT_EQ(std::size(cases), list.items.size());
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        EXPECT_EQ(i, list.vertices[list.indices[list.items[i].firstIndex]].rgba) << "position " << i;
    }
}

class RecordingSource : public DrawSource {
public:
    void Collect(DrawList& list, const RenderContext& context) override {
        ++calls;
        seen = context;
        DrawItem item;
        item.pass = pass;
        item.sortingOrder = order;
        const DrawVertex q[4] = {{10, 10, 0, 0, 0xFFFFFFFF},
                                 {20, 10, 1, 0, 0xFFFFFFFF},
                                 {20, 20, 1, 1, 0xFFFFFFFF},
                                 {10, 20, 0, 1, 0xFFFFFFFF}};
        list.AddQuad(item, q);
    }
    int calls = 0;
    RenderContext seen;
    DrawPass pass = DrawPass::World;
    int order = 0;
};

SpriteRef WhiteSquare() {
    SpriteDef d;
    d.width = d.height = 16;
    d.pixelsPerUnit = 16;
    d.shapes.push_back(ShapeOp::Box({8, 8}, {16, 16}, 0, Paint::Solid(Color::White())));
    return Sprites::Register("test.white", d);
}

class RenderFrameTest : public ::testing::Test {
protected:
    RenderFrameTest() : renderer(rt, {RenderMode::None}) {
        GameObject* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        square = WhiteSquare();
    }
    SpriteRenderer* Sprite(Vector3 position, int order = 0) {
        GameObject* g = rt.CreateGameObject("sprite");
        g->transform().SetPosition(position);
        auto* r = g->AddComponent<SpriteRenderer>(square);
        r->sortingOrder = order;
        return r;
    }
    // The sorting orders of the world items drawn, in drawing order.
    std::vector<int> DrawnOrders() {
        renderer.BuildFrame();
        std::vector<int> out;
        for (const DrawItem& it : renderer.drawList().items) out.push_back(it.sortingOrder);
        return out;
    }
    Runtime rt;
    Renderer renderer;
    Camera* camera = nullptr;
    SpriteRef square;
};

TEST_F(RenderFrameTest, CollectsOnlyActiveVisibleRenderers) {
    Sprite({0, 0, 0}, 1);
    Sprite({1, 1, 0}, 2)->SetEnabled(false);
    Sprite({-1, 1, 0}, 3)->gameObject().SetActive(false);
    Sprite({30, 0, 0}, 4);  // off the screen
    SpriteRenderer* layered = Sprite({0, -1, 0}, 5);
    layered->gameObject().SetLayer(5);
    SpriteRenderer* empty = Sprite({0, 2, 0}, 6);
    empty->SetSprite(nullptr);
    EXPECT_EQ((std::vector<int>{1, 5}), DrawnOrders());
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ((std::vector<int>{1}), DrawnOrders());
    // No camera: no world pass, the sources still draw.
    camera->gameObject().SetActive(false);
    RecordingSource ui;
    ui.pass = DrawPass::Interface;
    ui.order = 42;
    renderer.AddSource(&ui);
    EXPECT_EQ((std::vector<int>{42}), DrawnOrders());
    EXPECT_FALSE(ui.seen.hasCamera);
    renderer.RemoveSource(&ui);
}

TEST_F(RenderFrameTest, SourcesGetTheCameraAndSortWithTheScene) {
    Sprite({0, 0, 0}, 10);
    RecordingSource particles;
    particles.order = 5;
    RecordingSource overlay;
    overlay.pass = DrawPass::Overlay;
    overlay.order = -100;
    renderer.AddSource(&overlay);
    renderer.AddSource(&particles);
    renderer.AddSource(&particles);  // once only
    renderer.BuildNextFrame();       // this renderer draws nothing, so frames build on request
    rt.Frame(0.25);
    EXPECT_EQ(1, particles.calls);
    EXPECT_TRUE(particles.seen.hasCamera);
    EXPECT_DOUBLE_EQ(0.25, particles.seen.time);
    EXPECT_FLOAT_EQ(960.0f / 18.0f, particles.seen.pixelsPerUnit);
    EXPECT_EQ((std::vector<int>{5, 10, -100}), DrawnOrders());
    renderer.RemoveSource(&particles);
    renderer.RemoveSource(&overlay);
    EXPECT_EQ((std::vector<int>{10}), DrawnOrders());
    {
        RecordingSource gone;  // a source freed while registered is dropped, not called
        gone.order = 77;
        renderer.AddSource(&gone);
        EXPECT_EQ((std::vector<int>{10, 77}), DrawnOrders());
    }
    EXPECT_EQ((std::vector<int>{10}), DrawnOrders());
}

TEST(RenderCurrent, IsTheNewestLiveRenderer) {
    Runtime rt;
    EXPECT_EQ(nullptr, Renderer::Current());
    auto a = std::make_unique<Renderer>(rt, RendererOptions{RenderMode::None});
    auto b = std::make_unique<Renderer>(rt, RendererOptions{RenderMode::None});
    EXPECT_EQ(b.get(), Renderer::Current());
    a.reset();  // out of order
    EXPECT_EQ(b.get(), Renderer::Current());
    b.reset();
    EXPECT_EQ(nullptr, Renderer::Current());
}

TEST(RenderCurrent, IsOneOfTheCurrentRuntime) {
    Runtime outer;
    Renderer outerRenderer(outer, RendererOptions{RenderMode::None});
    {
        Runtime inner;  // the current runtime while it lives
        EXPECT_EQ(nullptr, Renderer::Current()) << "another runtime's renderer does not draw this one";
        Renderer innerRenderer(inner, RendererOptions{RenderMode::None});
        EXPECT_EQ(&innerRenderer, Renderer::Current());
    }
    EXPECT_EQ(&outerRenderer, Renderer::Current());
}

TEST(RenderSources, ASourceAndItsRendererMayGoInEitherOrder) {
    Runtime rt;
    RecordingSource kept;
    {
        Renderer first(rt, RendererOptions{RenderMode::None});
        first.AddSource(&kept);
        auto gone = std::make_unique<RecordingSource>();
        first.AddSource(gone.get());
        gone.reset();
        first.BuildFrame();
        EXPECT_EQ(1, kept.calls);
    }  // the renderer goes first: the source must not reach back into it
    Renderer second(rt, RendererOptions{RenderMode::None});
    second.AddSource(&kept);
    RecordingSource copy = kept;
    second.BuildFrame();
    EXPECT_EQ(2, kept.calls);
    EXPECT_EQ(1, copy.calls) << "a copy is drawn by no renderer until it is added to one";
}

TEST_F(RenderFrameTest, FarSpritesDrawFirstAtEqualOrder) {
    Sprite({0, 0, 2}, 1)->color = Color(1, 0, 0);
    Sprite({0, 0, 0}, 1)->color = Color(0, 1, 0);
    Sprite({0, 0, 5}, 1)->color = Color(0, 0, 1);
    renderer.BuildFrame();
    const auto& list = renderer.drawList();
    ASSERT_EQ(3u, list.items.size());
    std::vector<std::uint32_t> colors;
    for (const DrawItem& it : list.items) colors.push_back(list.vertices[list.indices[it.firstIndex]].rgba);
    EXPECT_EQ((std::vector<std::uint32_t>{0x0000FFFF, 0xFF0000FF, 0x00FF00FF}), colors);
}

TEST_F(RenderFrameTest, DrawingLeavesTheSceneAsItWas) {
    SpriteRenderer* s = Sprite({0, 0, 0});
    s->material();  // an own copy, with an effect that makes derived textures
    s->material().SetFloat("_HitEffectBlend", 0.5f);
    SpriteRenderer* plain = Sprite({1, 0, 0});
    const std::size_t instances = Materials::InstanceCount();
    const Material* shared = plain->sharedMaterial();
    const std::uint32_t version = s->transform().version();
    for (int i = 0; i < 3; ++i) rt.Frame(1.0 / 60);
    EXPECT_EQ(instances, Materials::InstanceCount());
    EXPECT_EQ(shared, plain->sharedMaterial());
    EXPECT_FALSE(plain->hasOwnMaterial());
    EXPECT_EQ(version, s->transform().version());
    EXPECT_FLOAT_EQ(0.5f, s->sharedMaterial()->GetFloat("_HitEffectBlend"));
}

TEST_F(RenderFrameTest, SpriteBoundsFollowPivotScaleAndFlip) {
    SpriteDef d;
    d.width = 32;
    d.height = 16;
    d.pixelsPerUnit = 16;  // 2 x 1 units
    d.pivot = {0, 0};
    d.shapes.push_back(ShapeOp::Circle({16, 8}, 4, Paint::Solid(Color::White())));
    SpriteRenderer* s = Sprite({1, 1, 0});
    s->SetSprite(Sprites::Register("test.pivot", d));
    Bounds b = s->bounds();
    EXPECT_EQ(Vector3(1, 1, 0), b.min());
    EXPECT_EQ(Vector3(3, 2, 0), b.max());
    s->flipX = true;  // mirrored about the pivot
    EXPECT_EQ(Vector3(-1, 1, 0), s->bounds().min());
    s->transform().SetLocalScale({2, 3, 1});
    EXPECT_EQ(Vector3(-3, 1, 0), s->bounds().min());
    EXPECT_EQ(Vector3(1, 4, 0), s->bounds().max());
    EXPECT_TRUE(s->isVisible());
    s->transform().SetPosition({40, 0, 0});
    EXPECT_FALSE(s->isVisible());
}

// Triangles far off the target, not numbers, or with indices past the vertices must neither
// crash the software renderer nor smear across the frame.
class BadGeometry : public DrawSource {
public:
    void Collect(DrawList& list, const RenderContext&) override {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        DrawItem item;
        item.sortingOrder = 1;
        const DrawVertex huge[3] = {
            {-1e9f, -1e9f, 0, 0, 0xFF0000FF}, {1e9f, 30, 0, 0, 0xFF0000FF}, {30, 1e9f, 0, 0, 0xFF0000FF}};
        std::uint32_t tri[3] = {0, 1, 2};
        list.Add(item, huge, 3, tri, 3);
        const DrawVertex broken[3] = {{nan, 0, 0, 0, 0x00FF00FF}, {inf, 5, 0, 0, 0x00FF00FF}, {5, 5, 0, 0, 0x00FF00FF}};
        list.Add(item, broken, 3, tri, 3);
        std::uint32_t past[3] = {0, 1, 7};
        list.Add(item, huge, 3, past, 3);
        DrawItem missing = item;
        missing.texture = 999999;  // no such texture: skipped
        list.Add(missing, huge, 3, tri, 3);
        // A texture whose pixels do not match its size: reported, not drawn.
        static TextureId bad = TextureStore::Create(8, 8, std::vector<std::uint32_t>(3, 0xFFFFFFFF));
        DrawItem wrong = item;
        wrong.texture = bad;
        list.Add(wrong, huge, 3, tri, 3);
    }
};

// A camera where the battle's is, showing only its background.
void AddPlainCamera(Runtime& rt, const Color& background) {
    GameObject* cam = rt.CreateGameObject("cam");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = background;
}

TEST(RenderHeadless, SurvivesBadTriangles) {
    CaptureSink* log = nullptr;
    auto sink = std::make_shared<CaptureSink>();
    log = sink.get();
    Log::AddSink(sink);
    Runtime rt;
    Renderer renderer(rt, {RenderMode::Headless, 64, 64});
    BadGeometry bad;
    renderer.AddSource(&bad);
    rt.Frame(1.0 / 60);
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(px, w, h));
    ASSERT_EQ(64, w);
    // The huge triangle covers the whole target in red; nothing green leaked in.
    int red = 0, green = 0;
    for (std::uint32_t p : px) {
        red += p == 0xFF0000FFu;
        green += (p >> 16 & 0xff) > 128;
    }
    EXPECT_GT(red, 64 * 64 / 2);
    EXPECT_EQ(0, green);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "3 pixels for a size of 8 x 8"));
    renderer.RemoveSource(&bad);
    Log::RemoveSink(sink);
}

TEST(RenderHeadless, ScreenshotOfTheCameraBackground) {
    Runtime rt;
    Renderer renderer(rt, {RenderMode::Headless, 90, 160});
    AddPlainCamera(rt, Color::Hex(0x336699));
    rt.Frame(1.0 / 60);
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(px, w, h));
    EXPECT_EQ(90, w);
    EXPECT_EQ(160, h);
    EXPECT_EQ(0x336699FFu, px[5 * 90 + 7]);
    const std::string path = (std::filesystem::temp_directory_path() / "kd_render_background.png").string();
    ASSERT_TRUE(renderer.SavePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
    // Without a back end the screenshot is still drawn, by the software renderer.
    Renderer none(rt, {RenderMode::None, 90, 160});
    none.BuildFrame();
    ASSERT_TRUE(none.ReadPixels(px, w, h));
    EXPECT_EQ(0x336699FFu, px[0]);
}

// Destroys its own object in the third frame's Update, so that frame still shows it.
class GoneInThirdFrame : public Component {
public:
    void Update() override {
        if (++frames_ == 3) Destroy(&gameObject());
    }

private:
    int frames_ = 0;
};

TEST(RenderHeadless, AFrameBuiltOnRequestIsTheFrameAWindowDraws) {
    Runtime rt;
    Renderer none(rt, {RenderMode::None, 90, 160});
    Renderer drawn(rt, {RenderMode::Headless, 90, 160});  // builds and draws every frame, as a window does
    AddPlainCamera(rt, Color::Hex(0x336699));
    GameObject* doomed = rt.CreateGameObject("doomed");
    doomed->AddComponent<SpriteRenderer>(WhiteSquare());
    doomed->transform().SetLocalScale({4, 4, 1});
    doomed->AddComponent<GoneInThirdFrame>();
    RecordingSource counted;
    none.AddSource(&counted);

    rt.Frame(1.0 / 60);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(0, counted.calls) << "frames nobody asked for build nothing";
    none.BuildNextFrame();
    none.RemoveSource(&counted);
    rt.Frame(1.0 / 60);  // draws the square, then destroys it at the frame's end

    std::vector<std::uint32_t> asked, window;
    int w = 0, h = 0;
    ASSERT_TRUE(none.ReadPixels(asked, w, h));
    ASSERT_TRUE(drawn.ReadPixels(window, w, h));
    EXPECT_EQ(0xFFFFFFFFu, window[80 * 90 + 45]) << "the square is in the frame";
    EXPECT_EQ(window, asked);

    // Asked for after a frame that built nothing, the list is built from the scene as it is now.
    rt.Frame(1.0 / 60);
    ASSERT_TRUE(none.ReadPixels(asked, w, h));
    ASSERT_TRUE(drawn.ReadPixels(window, w, h));
    EXPECT_EQ(0x336699FFu, asked[80 * 90 + 45]);
    EXPECT_EQ(window, asked);
}

// ---------------------------------------------------------------- meshes and lines

TEST(RenderMeshData, RejectsBadTrianglesAndColours) {
    auto sink = std::make_shared<CaptureSink>();
    Log::AddSink(sink);
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, -1, 2}));
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    EXPECT_FALSE(m.SetColors32({Color32()}));
    EXPECT_TRUE(m.SetColors32({Color32(), Color32(), Color32()}));
    EXPECT_EQ(4, sink->Count(LogLevel::Error));
    EXPECT_EQ(Vector3(0.5f, 0.5f, 0), m.bounds().center);
    // Fewer vertices drop triangles that no longer fit.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.triangles().empty());
    Log::RemoveSink(sink);
}

TEST(RenderMeshData, WireEdgesAreSharedOnceAndFollowTheMarks) {
    Mesh quad;  // two triangles over four corners repeated per triangle
    quad.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    quad.SetTriangles({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(5u, quad.Edges().size());  // the diagonal is one edge
    const Color32 a(255, 0, 0), b(0, 0, 255), c(0, 255, 255), d(0, 255, 0);
    quad.SetColors32({a, b, c, a, c, d});  // marks leave the a-c diagonal out
    EXPECT_EQ(4u, quad.Edges().size());
    quad.SetColors32(std::vector<Color32>(6, Color32(255, 255, 255)));  // no marks: every edge
    EXPECT_EQ(5u, quad.Edges().size());
}

TEST_F(RenderFrameTest, MeshesAndLinesBecomeTriangles) {
    GameObject* g = rt.CreateGameObject("mesh");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->SetColors32({Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255)});
    g->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    g->AddComponent<MeshRenderer>();
    renderer.BuildFrame();
    ASSERT_EQ(1u, renderer.drawList().items.size());
    const DrawList& list = renderer.drawList();
    // One unit is 960 / 18 pixels; the world origin is the screen's centre.
    const DrawVertex& v1 = list.vertices[list.indices[1]];
    EXPECT_NEAR(270 + 960.0f / 18, v1.x, 1e-3f);
    EXPECT_NEAR(480, v1.y, 1e-3f);
    EXPECT_EQ(0x00FF00FFu, v1.rgba);

    g->SetActive(false);
    auto* line = rt.CreateGameObject("line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {2, 0, 0}});
    line->startWidth = line->endWidth = 0.3f;
    renderer.BuildFrame();
    ASSERT_EQ(1u, renderer.drawList().items.size());
    float top = 1e9f, bottom = -1e9f;
    for (const DrawVertex& v : renderer.drawList().vertices) {
        if ((v.rgba & 0xff) == 0) continue;  // the soft edge
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    EXPECT_NEAR(0.3f * 960 / 18 - 1.0f, bottom - top, 1e-2f);  // the solid core, one pixel in
    line->SetPosition(5, {0, 0, 0});                           // out of range: logged, ignored
    EXPECT_EQ(2, line->positionCount());
}

TEST(RenderWindow, GlDriversThatDrawOnTheCpuAreKnownByTheirNames) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Radiant GT 9 (PCIe)", false},
        {"", false},
    };
    for (const auto& [name, cpu] : cases) EXPECT_EQ(cpu, GlDrawsOnTheCpu(name)) << name;
}

// The window draws its two bands at once, each into its rows: together they must be the
// picture one renderer draws, also for shapes across the seam and the bars of a wide window.
TEST(RenderWindow, BandsDrawnAtOnceMakeThePictureOneRendererDraws) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowTarget window("bands", 540, 960, true);
    if (!window.ok() || window.rendererName() != "software") GTEST_SKIP() << "no software window here";
    DrawList list;
    const std::uint32_t colours[] = {0xff3040ffu, 0x20c0ff80u, 0xffffff40u};
    for (int i = 0; i < 3; ++i) {
        const float x = 60.0f + 140.0f * static_cast<float>(i), y = 400.0f + 25.0f * static_cast<float>(i);
        // Triangles that cross row 480 at a slant.
        const DrawVertex tri[3] = {
            {x, y, 0, 0, colours[i]}, {x + 150, y + 40, 0, 0, colours[i]}, {x + 20, y + 170, 0, 0, colours[i]}};
        static constexpr std::uint32_t idx[3] = {0, 1, 2};
        list.Add(DrawItem{}, tri, 3, idx, 3);
    }
    window.UpdateLayout();
    window.Draw(list, Palette::Void);
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(window.windowId()));
    ASSERT_NE(shown, nullptr);
    SoftwareTarget one(window.screenWidth(), window.screenHeight());
    one.Draw(list, Palette::Void);
    std::vector<std::uint32_t> expected, actual(static_cast<std::size_t>(shown->w) * shown->h);
    ASSERT_TRUE(one.ReadPixels(expected));
    ASSERT_EQ(0, SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                                   SDL_PIXELFORMAT_RGBA8888, actual.data(), shown->w * 4));
    ASSERT_EQ(expected.size(), actual.size());
    std::size_t differ = 0;
    // Colours only: a window's surface keeps no alpha.
    for (std::size_t i = 0; i < actual.size(); ++i) differ += (actual[i] ^ expected[i]) & 0xffffff00u ? 1 : 0;
    EXPECT_EQ(0u, differ) << "pixels that differ from one renderer's picture";
}

// SDL's dummy video driver makes windows without a display, so the window path runs here.
TEST(RenderWindow, LetterboxesTheGameAndMapsPointers) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Runtime rt;
    Renderer renderer(rt, {RenderMode::Window, 800, 960});
    if (renderer.mode() != RenderMode::Window) GTEST_SKIP() << "no window could be made";
    // 800 x 960 is wider than 9:16: the game is 540 x 960 in the middle.
    EXPECT_EQ(540, Screen::width());
    EXPECT_EQ(960, Screen::height());
    EXPECT_EQ(Vector2(0, 0), renderer.WindowToScreenPoint(130, 960));
    EXPECT_EQ(Vector2(540, 960), renderer.WindowToScreenPoint(670, 0));
    EXPECT_EQ(Vector2(270, 480), renderer.NormalizedToScreenPoint(0.5f, 0.5f));
    AddPlainCamera(rt, Color::Hex(0x102030));
    rt.Frame(1.0 / 60);
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(px, w, h));  // screenshots come from the software renderer
    EXPECT_EQ(540, w);
    EXPECT_EQ(0x102030FFu, px[0]);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int seen = 0;
    renderer.PumpEvents([&](const SDL_Event& e) { seen += e.type == SDL_QUIT; });
    EXPECT_EQ(1, seen);
    EXPECT_TRUE(renderer.WindowCloseRequested());
}

// Escape is a desktop player's way out; another key is not.
TEST(RenderWindow, EscapeAsksToCloseLikeTheWindowsCloseButton) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Runtime rt;
    Renderer renderer(rt, {RenderMode::Window, 540, 960});
    if (renderer.mode() != RenderMode::Window) GTEST_SKIP() << "no window could be made";
    for (const auto& [key, closes] : {std::pair{SDLK_SPACE, false}, std::pair{SDLK_ESCAPE, true}}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = key;
        SDL_PushEvent(&press);
        renderer.PumpEvents(nullptr);
        EXPECT_EQ(closes, renderer.WindowCloseRequested());
    }
}

}  // namespace

namespace {

TEST(TextureStoreSize, UpdatesTakeTheirNewSizeAndMismatchesAreRefused) {
    using engine::TextureStore;
    engine::TextureId id = TextureStore::Create(2, 2, std::vector<std::uint32_t>(4, 0xffffffffu));
    ASSERT_NE(id, 0u);
    // A growing atlas hands over more rows: the store must take the new height with them.
    TextureStore::Update(id, 2, 4, std::vector<std::uint32_t>(8, 0xff0000ffu));
    const TextureStore::Texture* t = TextureStore::Get(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->height, 4);
    EXPECT_EQ(t->pixels.size(), 8u);
    TextureStore::Update(id, 3, 3, std::vector<std::uint32_t>(4, 0u));
    EXPECT_EQ(TextureStore::Get(id)->height, 4) << "a mismatched update changes nothing";
    EXPECT_EQ(TextureStore::Create(5, 5, std::vector<std::uint32_t>(3, 0u)), 0u);
    TextureStore::Release(id);
}

}  // namespace

namespace {

using namespace engine;

// An SDL software renderer on a surface, for comparing what two ways of drawing leave.
struct Canvas64 {
    Canvas64() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<SdlDrawer>(renderer);
    }
    ~Canvas64() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<std::uint32_t> Pixels() const {
        const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
        return {p, p + 64 * 64};
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
};

void Quad(DrawList& list, DrawPass pass, TextureId texture, float x0, float y0, float x1, float y1,
          std::uint32_t rgba) {
    DrawItem item;
    item.pass = pass;
    item.texture = texture;
    const DrawVertex q[4] = {{x0, y0, 0, 0, rgba}, {x1, y0, 1, 0, rgba}, {x1, y1, 1, 1, rgba}, {x0, y1, 0, 1, rgba}};
    list.AddQuad(item, q);
}

TEST(RenderBackdrop, StillLayersAreKeptAndThePixelsStayTheSame) {
    const Color background = Color::Hex(0x203040);
    // A translucent sky over the background, a cloud on it, a ship that moves, a panel.
    const TextureId sky = TextureStore::Create(2, 2, {0x8040C0FFu, 0x2060A0C0u, 0x10C0F080u, 0xF0A000FFu});
    const TextureId cloud = TextureStore::Create(1, 1, {0xFFFFFF60u});
    struct Frame {
        float shipX;
        bool newSky;   // the sky's texture changes this frame
        int expected;  // layers drawn from the kept texture
    } frames[] = {
        {10, false, 0}, {10, false, 0}, {10, false, 0},  // still for two frames after the first
        {10, false, 4},                                  // all four are kept
        {14, false, 0},                                  // the ship moved: the kept picture is wrong
        {14, false, 0}, {14, false, 0}, {14, false, 4},  // settled again
        {18, false, 0}, {22, false, 0},                  // the ship keeps moving...
        {26, false, 2}, {30, false, 2},                  // ...so sky and cloud are kept, the ship drawn on them
        {30, true, 0},                                   // a changed texture is a changed layer
        {30, false, 0}, {30, false, 0}, {30, false, 4},
    };
    // The game's box filling the target, and letterboxed in the middle of it.
    const SDL_Rect boxes[] = {{0, 0, 64, 64}, {8, 0, 48, 64}};
    for (const SDL_Rect& box : boxes) {
        const bool whole = box.w == 64;
        Canvas64 kept, plain;
        for (Canvas64* c : {&kept, &plain}) {
            SDL_SetRenderDrawColor(c->renderer, 255, 0, 255, 255);  // the bars
            SDL_RenderClear(c->renderer);
            SDL_RenderSetViewport(c->renderer, &box);
        }
        for (const Frame& f : frames) {
            if (f.newSky) TextureStore::Update(sky, 2, 2, {0x102030FFu, 0x304050FFu, 0x506070FFu, 0x708090FFu});
            const float w = static_cast<float>(box.w);
            DrawList list;
            Quad(list, DrawPass::World, sky, 0, 0, w, 64, 0xFFFFFFFFu);
            Quad(list, DrawPass::World, cloud, 8, 8, 40, 30, 0xFFFFFFFFu);
            Quad(list, DrawPass::World, 0, f.shipX, 40, f.shipX + 12, 52, 0x00FFAAFFu);
            Quad(list, DrawPass::Interface, 0, 0, 56, w, 64, 0x000000A0u);
            kept.drawer->DrawOverBackground(list, box.w, box.h, background, box, whole);
            std::uint32_t c = background.ToRGBA32();
            SDL_SetRenderDrawBlendMode(plain.renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(plain.renderer, c >> 24, (c >> 16) & 0xff, (c >> 8) & 0xff, 255);
            SDL_Rect all{0, 0, box.w, box.h};
            SDL_RenderFillRect(plain.renderer, &all);
            plain.drawer->Draw(list, box.w, box.h);
            EXPECT_EQ(f.expected, kept.drawer->backdropLayers()) << "box " << box.w << ", ship at " << f.shipX;
            EXPECT_EQ(plain.Pixels(), kept.Pixels()) << "box " << box.w << ", ship at " << f.shipX;
        }
        TextureStore::Update(sky, 2, 2, {0x8040C0FFu, 0x2060A0C0u, 0x10C0F080u, 0xF0A000FFu});
    }
    TextureStore::Release(sky);
    TextureStore::Release(cloud);
}

}  // namespace

namespace {

using namespace engine;

// A 32 x 32 texture, clear but for an opaque square of `side` texels at (x, y).
TextureId Spot(int x, int y, int side, std::uint32_t rgba) {
    std::vector<std::uint32_t> px(32 * 32, 0u);
    for (int j = y; j < y + side; ++j)
        for (int i = x; i < x + side; ++i) px[static_cast<std::size_t>(j * 32 + i)] = rgba;
    return TextureStore::Create(32, 32, std::move(px));
}

TEST(RenderQuadOutline, ACutQuadShowsWhatTheWholeQuadShowsWithFewerPixels) {
    struct Case {
        const char* what;
        int x, y, side;
        float turnDegrees;
        bool flipU;
    };
    const Case cases[] = {
        {"a spot in the middle", 12, 12, 8, 0, false},
        {"a spot in the top-left corner", 0, 0, 5, 0, false},
        {"a spot in the bottom-right corner, turned", 26, 26, 6, 30, false},
        {"a spot off centre, mirrored", 4, 18, 7, 0, true},
        {"a spot off centre, turned and mirrored", 20, 3, 6, 115, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextureId tex = Spot(c.x, c.y, c.side, 0xff2040ffu);
        ASSERT_GE(TextureStore::Get(tex)->outlineCorners, 3) << "most of the texture is clear";
        // A 40-pixel quad about the canvas centre.
        const float a = glm::radians(c.turnDegrees), r = 20.0f;
        auto at = [&](float sx, float sy) {
            return Vector2(32 + r * (sx * std::cos(a) - sy * std::sin(a)),
                           32 + r * (sx * std::sin(a) + sy * std::cos(a)));
        };
        const Vector2 p[4] = {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)};
        const float u0 = c.flipU ? 1.0f : 0.0f, u1 = 1.0f - u0;
        const DrawVertex q[4] = {{p[0].x, p[0].y, u0, 0, 0xffffffffu},
                                 {p[1].x, p[1].y, u1, 0, 0xffffffffu},
                                 {p[2].x, p[2].y, u1, 1, 0xffffffffu},
                                 {p[3].x, p[3].y, u0, 1, 0xffffffffu}};
        DrawVertex corners[8];
        const int n = CutToOutline(*TextureStore::Get(tex), q, corners);
        ASSERT_GE(n, 3);
        DrawList cut, whole;
        std::uint32_t fan[18];
        for (int i = 1; i + 1 < n; ++i) {
            fan[3 * i - 3] = 0;
            fan[3 * i - 2] = static_cast<std::uint32_t>(i);
            fan[3 * i - 1] = static_cast<std::uint32_t>(i + 1);
        }
        cut.Add(DrawItem{}, corners, static_cast<std::uint32_t>(n), fan, static_cast<std::uint32_t>(3 * (n - 2)));
        whole.AddQuad(DrawItem{}, q);
        auto covered = [](const DrawList& l) {
            double area = 0;
            for (std::size_t i = 0; i + 2 < l.indices.size(); i += 3) {
                const DrawVertex &p0 = l.vertices[l.indices[i]], &p1 = l.vertices[l.indices[i + 1]],
                                 &p2 = l.vertices[l.indices[i + 2]];
                area += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5;
            }
            return area;
        };
        EXPECT_LT(covered(cut), 0.6 * covered(whole)) << "cut to an outline";

        // Each corner of the cut sits where the whole quad shows its texture point.
        auto onScreen = [&](float u, float v) {
            return p[0] + (u - u0) / (u1 - u0) * (p[1] - p[0]) + v * (p[3] - p[0]);
        };
        for (const DrawVertex& v : cut.vertices) {
            const Vector2 want = onScreen(v.u, v.v);
            EXPECT_NEAR(v.x, want.x, 1e-3f);
            EXPECT_NEAR(v.y, want.y, 1e-3f);
            EXPECT_EQ(0xffffffffu, v.rgba);
        }
        // Every texel that shows, with a texel around it for filtering, lies inside the cut.
        auto inside = [&](Vector2 uv) {
            for (std::size_t i = 0; i + 2 < cut.indices.size(); i += 3) {
                const DrawVertex &a0 = cut.vertices[cut.indices[i]], &b0 = cut.vertices[cut.indices[i + 1]],
                                 &c0 = cut.vertices[cut.indices[i + 2]];
                auto side = [&](const DrawVertex& s, const DrawVertex& e) {
                    return (e.u - s.u) * (uv.y - s.v) - (e.v - s.v) * (uv.x - s.u);
                };
                const float d1 = side(a0, b0), d2 = side(b0, c0), d3 = side(c0, a0);
                constexpr float kOnEdge = 1e-6f;
                if ((d1 >= -kOnEdge && d2 >= -kOnEdge && d3 >= -kOnEdge) ||
                    (d1 <= kOnEdge && d2 <= kOnEdge && d3 <= kOnEdge))
                    return true;
            }
            return false;
        };
        int outside = 0;
        for (int j = c.y - 1; j <= c.y + c.side + 1; ++j) {
            for (int i = c.x - 1; i <= c.x + c.side + 1; ++i) {
                const Vector2 uv(std::clamp(i, 0, 32) / 32.0f, std::clamp(j, 0, 32) / 32.0f);
                outside += inside(uv) ? 0 : 1;
            }
        }
        EXPECT_EQ(0, outside) << "texel corners left out";
        TextureStore::Release(tex);
    }
}

TEST(RenderQuadOutline, QuadsAreLeftWholeWhereACutCouldShowOrCannotFit) {
    const TextureId spot = Spot(12, 12, 4, 0xffffffffu);
    const TextureId full = TextureStore::Create(8, 8, std::vector<std::uint32_t>(64, 0xffffffffu));
    EXPECT_EQ(0, TextureStore::Get(full)->outlineCorners) << "nothing clear to leave out";
    struct Case {
        const char* what;
        TextureId texture;
        float rightU;        // 1: the whole texture across
        std::uint32_t last;  // the last corner's colour
        float lastX;         // 0: a parallelogram
    };
    const Case cases[] = {
        {"the whole of a texture with clear borders is cut", spot, 1, 0xffffffffu, 0},
        {"part of a texture", spot, 0.5f, 0xffffffffu, 0},
        {"corners of different colours", spot, 1, 0xff0000ffu, 0},
        {"not a parallelogram", spot, 1, 0xffffffffu, 6},
        {"an opaque texture", full, 1, 0xffffffffu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawVertex q[4] = {{0, 0, 0, 0, 0xffffffffu},
                                 {40, 0, c.rightU, 0, 0xffffffffu},
                                 {40, 40, c.rightU, 1, 0xffffffffu},
                                 {c.lastX, 40, 0, 1, c.last}};
        DrawVertex out[8];
        EXPECT_EQ(&c == &cases[0], CutToOutline(*TextureStore::Get(c.texture), q, out) > 0);
    }
    // A multiplied or unblended quad darkens or overwrites under its clear texels too, so a
    // window draws it whole: the same pixels as a drawer that never cuts.
    for (BlendMode blend : {BlendMode::Multiply, BlendMode::None}) {
        SCOPED_TRACE(static_cast<int>(blend));
        DrawList list;
        DrawItem item;
        item.texture = spot;
        item.blend = blend;
        const DrawVertex q[4] = {{4, 4, 0, 0, 0xffffffffu},
                                 {60, 4, 1, 0, 0xffffffffu},
                                 {60, 60, 1, 1, 0xffffffffu},
                                 {4, 60, 0, 1, 0xffffffffu}};
        list.AddQuad(item, q);
        Canvas64 cutting, whole;
        cutting.drawer = std::make_unique<SdlDrawer>(cutting.renderer, true);
        for (Canvas64* canvas : {&cutting, &whole}) {
            SDL_SetRenderDrawColor(canvas->renderer, 90, 120, 150, 255);
            SDL_RenderClear(canvas->renderer);
            canvas->drawer->Draw(list, 64, 64);
            SDL_RenderPresent(canvas->renderer);
        }
        EXPECT_EQ(whole.Pixels(), cutting.Pixels());
    }
    TextureStore::Release(spot);
    TextureStore::Release(full);
}

}  // namespace
