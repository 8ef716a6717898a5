// Materials: shared ones by name, a renderer's own copy and when it is freed, property ids,
// and that each effect property the game writes shows on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialEffects.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Pixels.h"

using namespace engine;

namespace {

class RenderMaterialTest : public ::testing::Test {
protected:
    void SetUp() override { Log::AddSink(log); }
    void TearDown() override { Log::RemoveSink(log); }
    SpriteRenderer* Renderer(Material* material = nullptr) {
        auto* r = rt.CreateGameObject("r")->AddComponent<SpriteRenderer>();
        if (material) r->SetSharedMaterial(material);
        return r;
    }
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    Runtime rt;
};

TEST_F(RenderMaterialTest, OwnCopyIsMadeOnceAndChangesOnlyItsRenderer) {
    Material* shared = Materials::Register("test.flash", "Sprites/FX");
    shared->SetFloat("_HitEffectBlend", 0.25f);
    SpriteRenderer* a = Renderer(shared);
    SpriteRenderer* b = Renderer(shared);
    const std::size_t before = Materials::InstanceCount();

    Material& own = a->material();
    EXPECT_EQ(&own, &a->material());  // made once
    EXPECT_EQ(&own, a->sharedMaterial());
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_EQ("test.flash (Instance)", own.name());
    EXPECT_FLOAT_EQ(0.25f, own.GetFloat("_HitEffectBlend"));  // copied
    own.SetFloat("_HitEffectBlend", 1.0f);
    EXPECT_FLOAT_EQ(0.25f, shared->GetFloat("_HitEffectBlend"));
    EXPECT_EQ(shared, b->sharedMaterial());
    EXPECT_EQ(before + 1, Materials::InstanceCount());

    // Giving it a shared material again, then asking for its own, makes a fresh copy of that.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasOwnMaterial());
    Material& second = a->material();
    EXPECT_NE(&own, &second);
    EXPECT_FLOAT_EQ(0.25f, second.GetFloat("_HitEffectBlend"));

    // The renderer frees its copies when it goes.
    Ref<Material> first(&own), again(&second);
    rt.Destroy(&a->gameObject());
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(first);
    EXPECT_FALSE(again);
    EXPECT_EQ(before, Materials::InstanceCount());
}

TEST_F(RenderMaterialTest, ACopyDestroyedByTheGameFallsBackToTheDefault) {
    SpriteRenderer* r = Renderer();
    EXPECT_EQ(Materials::DefaultSprite(), r->sharedMaterial());
    Material* copy = &r->material();
    Destroy(copy);
    EXPECT_EQ(nullptr, r->sharedMaterial());
    rt.Frame(1.0 / 60);  // draws with the default, and freeing the renderer skips the copy
    Destroy(&r->gameObject());
    rt.Frame(1.0 / 60);
    EXPECT_EQ(0, log->Count(LogLevel::Error));

    // Copies made by code live until destroyed.
    Material* made = Material::Instantiate(*Materials::DefaultSprite());
    EXPECT_EQ("Sprites-Default (Instance)", made->name());
    EXPECT_EQ("Sprites-Default (Instance)", Material::Instantiate(*made)->name());
    Destroy(made);
}

TEST_F(RenderMaterialTest, SharedMaterialsByName) {
    Material* m = Materials::Register("test.shared", "Sprites/Default");
    m->SetFloat("_Glow", 3);
    m->SetColor(Color(1, 0, 0));
    EXPECT_EQ(m, Materials::Get("test.shared"));
    // Registering again keeps the object and starts it over.
    EXPECT_EQ(m, Materials::Register("test.shared", "Sprites/Additive"));
    EXPECT_FALSE(m->HasProperty("_Glow"));
    EXPECT_EQ(Color::White(), m->color());
    EXPECT_EQ(BlendMode::Additive, m->blend());

    EXPECT_EQ(nullptr, Materials::Get("test.nothing"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "no material named 'test.nothing'"));
    Destroy(m);  // shared: refused
    EXPECT_TRUE(log->Contains(LogLevel::Error, "shared material 'test.shared'"));
    EXPECT_EQ(m, Materials::Find("test.shared"));
}

TEST_F(RenderMaterialTest, PropertiesByNameOrId) {
    const int id = Material::PropertyToID("_ShineLocation");
    EXPECT_EQ(id, Material::PropertyToID("_ShineLocation"));
    EXPECT_NE(id, Material::PropertyToID("_Glow"));
    EXPECT_EQ("_ShineLocation", Material::PropertyName(id));
    Material m("m", "Sprites/Default");
    EXPECT_FALSE(m.HasProperty(id));
    EXPECT_FLOAT_EQ(0, m.GetFloat(id));
    m.SetFloat(id, 0.75f);
    EXPECT_TRUE(m.HasProperty("_ShineLocation"));
    EXPECT_FLOAT_EQ(0.75f, m.GetFloat("_ShineLocation"));
    m.SetFloat("_ShineLocation", 0.5f);
    EXPECT_EQ(1u, m.floats().size());
    EXPECT_EQ(BlendMode::Multiply, Material("x", "Sprites/Multiply").blend());
    EXPECT_TRUE(Material("x", "Unlit/Wireframe").wireframe());
}

TEST(RenderMaterialFlicker, RepeatsForTheSameTimeAndStaysInRange) {
    EXPECT_FLOAT_EQ(1.0f, MaterialEffects::FlickerFactor(3.2, 0, 0));
    float lowest = 1, highest = 0;
    for (int i = 0; i < 600; ++i) {
        double t = i / 60.0;
        float f = MaterialEffects::FlickerFactor(t, 0.2f, 1.0f);
        EXPECT_EQ(f, MaterialEffects::FlickerFactor(t, 0.2f, 1.0f));
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
        float gentle = MaterialEffects::FlickerFactor(t, -0.2f, 0);  // the game writes negative percents too
        EXPECT_GE(gentle, 0.8f - 1e-6f);
        EXPECT_LE(gentle, 1.0f);
    }
    EXPECT_LT(lowest, 0.3f);   // it does go dark...
    EXPECT_GT(highest, 0.9f);  // ...and light
}

// ---------------------------------------------------------------- effects on the screen

using Frame = kdtest::Screen;

// A 64 x 64 headless frame of one grey-magenta disc sprite with one property set.
Frame Draw(const char* property, float value, double time = 1.0 / 60) {
    SpriteDef d;
    d.width = d.height = 32;
    d.pixelsPerUnit = 16;  // 2 x 2 units
    d.shapes.push_back(ShapeOp::Circle(
        {16, 16}, 14, Paint::Linear(Color(0.8f, 0.2f, 0.6f), {0, 0}, Color(0.3f, 0.3f, 0.9f), {32, 32})));
    SpriteRef sprite = Sprites::Register("test.fx", d);
    Runtime rt;
    Renderer renderer(rt, {RenderMode::Headless, 64, 64});
    GameObject* cam = rt.CreateGameObject("cam");
    cam->transform().SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 2;  // 16 pixels per unit: the sprite is 32 pixels wide
    camera->backgroundColor = Color::Black();
    auto* r = rt.CreateGameObject("s")->AddComponent<SpriteRenderer>(sprite);
    if (property[0]) r->material().SetFloat(property, value);
    rt.Frame(time);
    Frame f;
    renderer.ReadPixels(f.px, f.w, f.h);
    return f;
}

struct Stats {
    long brightness = 0;   // sum over the frame
    int lit = 0;           // pixels not black
    int outside = 0;       // lit pixels farther than the disc reaches
    float cx = 0, cy = 0;  // centre of the lit pixels
    std::size_t colours = 0;
};

Stats Measure(const Frame& f) {
    Stats s;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            std::uint32_t p = f.At(x, y);
            int b = kdtest::ChannelSum(p);
            s.brightness += b;
            if (b < 12) continue;
            ++s.lit;
            s.cx += x;
            s.cy += y;
            colours.insert(p);
            float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            if (dx * dx + dy * dy > 16.5f * 16.5f) ++s.outside;
        }
    }
    if (s.lit) {
        s.cx /= s.lit;
        s.cy /= s.lit;
    }
    s.colours = colours.size();
    return s;
}

TEST(RenderMaterialEffects, EachPropertyShows) {
    const Stats plain = Measure(Draw("", 0));
    ASSERT_GT(plain.lit, 500);
    EXPECT_EQ(0, plain.outside);
    struct Case {
        const char* property;
        float value;
        std::function<void(const Stats&)> check;
    } cases[] = {
        {"_HitEffectBlend", 0.8f, [&](const Stats& s) { EXPECT_GT(s.brightness, plain.brightness * 3 / 2); }},
        {"_Glow", 10, [&](const Stats& s) { EXPECT_GT(s.outside, 100); }},
        {"_PixelateSize", 4, [&](const Stats& s) { EXPECT_LE(s.colours, 16u); }},
        {"_PixelateSize", 900,
         [&](const Stats& s) { EXPECT_EQ(plain.colours, s.colours); }},  // finer than the texture: off
        // Moved by 2 x 4 % of the sprite's 32 pixels (the software renderer snaps to whole pixels).
        {"_ShakeUvX", 2, [&](const Stats& s) { EXPECT_NEAR(plain.cx + 32 * 0.08f, s.cx, 1.0f); }},
        {"_ShakeUvY", 2, [&](const Stats& s) { EXPECT_NEAR(plain.cy - 32 * 0.08f, s.cy, 1.0f); }},  // up the screen
        {"_FlickerFreq", 1, [&](const Stats& s) { EXPECT_LT(s.brightness, plain.brightness / 2); }},
        {"_ShineLocation", 0.5f, [&](const Stats& s) { EXPECT_GT(s.brightness, plain.brightness * 11 / 10); }},
        {"_ShineLocation", 0.0f,
         [&](const Stats& s) { EXPECT_NEAR(plain.brightness, s.brightness, plain.brightness / 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + std::to_string(c.value));
        c.check(Measure(Draw(c.property, c.value)));
    }
}

TEST(RenderMaterialEffects, FullFlashIsWhite) {
    Frame f = Draw("_HitEffectBlend", 1.0f);
    EXPECT_EQ(0xFFFFFFFFu, f.At(32, 32));
}

}  // namespace
