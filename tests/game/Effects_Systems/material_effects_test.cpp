/*
 * Checks components that animate shader values over time, by stepping frames and reading floats
 * back from the material. All of them start from one registered material and must write to a copy
 * of their own, so the tests also look for leaks into the shared one. The hit flash follows game
 * time and the glow fade follows real time, which the tests tell apart by setting the time scale
 * to 0. Expected values are worked out from the frame length and the rate of change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Effects_Systems/CityImageEffect.h"
#include "game/Effects_Systems/FlickrRandomizer.h"
#include "game/Effects_Systems/GlowFader.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Helpers/ShineAnimator.h"
#include "support/Harness.h"

using engine::Material;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Offers sprites and images that share one material, so that a component writing to the original
// instead of its copy shows up.
struct MaterialEffects : ::testing::Test {
    kdtest::Harness h;
    Material* shared = nullptr;

    MaterialEffects() {
        shared = engine::Materials::Register("test-effects", "Sprites/Effects");
        // Values left on the registered material would spoil the HasProperty checks, so it is
        // emptied for each test.
        shared->ClearFloats();
    }
    // The time scale is global and the glow test ends with it at 0, so it is restored here for the
    // tests that follow.
    ~MaterialEffects() override { engine::Time::SetTimeScale(1.0f); }

    engine::SpriteRenderer* Sprite(const char* name) {
        auto* sr = h.rt().CreateGameObject(name)->AddComponent<engine::SpriteRenderer>();
        sr->SetSharedMaterial(shared);
        return sr;
    }
    engine::Image* Image(const char* name, bool active = true) {
        auto* g = h.rt().CreateGameObjectWith<engine::RectTransform>(name);
        // Switched off before anything is added, so that components added afterwards are not
        // enabled until the test activates the object.
        if (!active) g->SetActive(false);
        auto* image = g->AddComponent<engine::Image>();
        image->SetMaterial(shared);
        return image;
    }
};

TEST_F(MaterialEffects, HitEffectFlashesItsOwnCopyAndDecaysInGameTime) {
    auto* sr = Sprite("Enemy");
    auto* fx = sr->gameObject().AddComponent<Effects_Systems::HitEffect>();
    h.Frames(1);
    ASSERT_TRUE(fx->targetMaterial);
    EXPECT_NE(fx->targetMaterial.Get(), shared);
    fx->HitFx();
    // This reference is also read after the second hit, so both hits have to write to the same
    // copy.
    Material& m = *fx->targetMaterial;
    EXPECT_FLOAT_EQ(m.GetFloat("_HitEffectBlend"), 1.0f);
    const float x = m.GetFloat("_ShakeUvX"), y = m.GetFloat("_ShakeUvY");
    EXPECT_GE(x, 1.0f);
    EXPECT_LE(x, 2.0f);
    EXPECT_NE(x, y) << "two draws";
    h.Frames(1);
    // The values fall by 50 a second, so one frame takes off 50 / 60 = 0.833 and leaves about
    // 0.167 of the blend. The shake starts between 1 and 2, so it may still be above 0 here.
    EXPECT_NEAR(m.GetFloat("_HitEffectBlend"), 1.0f - 50 * Frame, 1e-5f);
    EXPECT_NEAR(m.GetFloat("_ShakeUvX"), std::max(0.0f, x - 50 * Frame), 1e-5f);
    h.Frames(2);
    EXPECT_EQ(m.GetFloat("_HitEffectBlend"), 0.0f) << "1 to 0 in 0.02 s, floored";
    EXPECT_FALSE(shared->HasProperty("_HitEffectBlend")) << "the shared material is untouched";
    // A second hit restarts at full strength; a hit while paused stays on screen.
    fx->HitFx();
    engine::Time::SetTimeScale(0.0f);
    h.Frames(10);
    EXPECT_FLOAT_EQ(m.GetFloat("_HitEffectBlend"), 1.0f);
    engine::Time::SetTimeScale(1.0f);
    h.Frames(3);
    EXPECT_EQ(m.GetFloat("_HitEffectBlend"), 0.0f);
}

TEST_F(MaterialEffects, CityImageEffectSweepsItsOwnCopyAndRestarts) {
    auto* image = Image("City");
    auto* fx = image->gameObject().AddComponent<Effects_Systems::CityImageEffect>();
    h.Frames(1);
    ASSERT_TRUE(fx->targetMaterial);
    EXPECT_NE(fx->targetMaterial.Get(), shared) << "its own copy";
    EXPECT_EQ(image->material(), fx->targetMaterial.Get());
    Material& m = *fx->targetMaterial;
    EXPECT_FLOAT_EQ(m.GetFloat("_PixelateSize"), 900.0f);
    fx->HitFx();
    // HitFx makes the first step itself, before any frame runs: 900 / 60 / 0.5 = 30.
    EXPECT_NEAR(m.GetFloat("_PixelateSize"), 900 * Frame / 0.5f, 1e-3f) << "one frame into the sweep";
    h.Seconds(0.2);
    const float mid = m.GetFloat("_PixelateSize");
    // 0.2 s is 12 frames, and the step made inside HitFx is the 13th: 13 * 30 = 390.
    EXPECT_NEAR(mid, 900 * 13 * Frame / 0.5f, 1e-2f);
    fx->HitFx();
    EXPECT_LT(m.GetFloat("_PixelateSize"), mid) << "starts over from 0";
    // The highest value is tracked on each frame, because an overshoot corrected in the next frame
    // would not show in the final value.
    float highest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        h.Frames(1);
        highest = std::max(highest, m.GetFloat("_PixelateSize"));
    }
    EXPECT_FLOAT_EQ(highest, 900.0f) << "never past the end, also in a last long step";
    EXPECT_FLOAT_EQ(m.GetFloat("_PixelateSize"), 900.0f);
    EXPECT_FALSE(fx->activeCoroutine.IsRunning());
    EXPECT_FALSE(shared->HasProperty("_PixelateSize"));

    // With no image to draw on, the component logs an error and switches itself off.
    auto* bare = h.rt().CreateGameObject("NoImage")->AddComponent<Effects_Systems::CityImageEffect>();
    h.Frames(1);
    EXPECT_FALSE(bare->enabled());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
}

TEST_F(MaterialEffects, GlowFaderFadesInRealTimeAndTakesAFreshCopyAtEachEnable) {
    engine::Time::SetTimeScale(0.0f);  // real time: fades while paused
    auto* image = Image("Glow", false);
    auto* fx = image->gameObject().AddComponent<Effects_Systems::GlowFader>();
    // Activating the object enables the fader at once, so its copy and the starting glow can be
    // read before any frame runs.
    image->gameObject().SetActive(true);
    engine::Ref<Material> first = fx->targetMaterial;
    ASSERT_TRUE(first);
    EXPECT_EQ(image->material(), first.Get());
    EXPECT_FLOAT_EQ(first->GetFloat("_Glow"), 10.0f);
    h.Frames(1);
    EXPECT_NEAR(first->GetFloat("_Glow"), 10 - 50 * Frame, 1e-4f);
    // The flicker is a sine of the elapsed time, scaled by 0.2 and by the share of glow left.
    // After one frame that is sin(0.167) * 0.2 * 0.917, about 0.03, and it reaches 0 together with
    // the glow.
    EXPECT_NEAR(first->GetFloat("_FlickerPercent"), std::sin(10 * Frame) * 0.2f * (10 - 50 * Frame) / 10, 1e-5f);
    // With the frame above this makes 12, which is 0.2 s, and 10 - 50 * 0.2 = 0.
    h.Frames(11);
    EXPECT_EQ(first->GetFloat("_Glow"), 0.0f) << "out after 0.2 s";
    EXPECT_EQ(first->GetFloat("_FlickerPercent"), 0.0f);
    image->gameObject().SetActive(false);
    EXPECT_FALSE(first) << "the copy goes with the disable";
    image->gameObject().SetActive(true);
    ASSERT_TRUE(fx->targetMaterial);
    EXPECT_EQ(fx->targetMaterial->shader(), shared->shader()) << "copied from the original again";
    EXPECT_FLOAT_EQ(fx->targetMaterial->GetFloat("_Glow"), 10.0f);
    EXPECT_FALSE(shared->HasProperty("_Glow"));
}

TEST_F(MaterialEffects, FlickrRandomizerRestsTwoSecondsAfterFiveActive) {
    auto* sr = Sprite("Flicker");
    auto* fx = sr->gameObject().AddComponent<Effects_Systems::FlickrRandomizer>();
    h.Frames(1);
    Material& m = *fx->targetMaterial;
    EXPECT_NE(&m, shared);
    const float v = m.GetFloat("_FlickerFreq");
    EXPECT_GE(v, 0.5f);
    EXPECT_LE(v, 1.5f);
    bool sawDark = false;
    // 298 frames after the first one make 299, one short of five seconds, so the component must
    // still be active. The two frames after the loop carry it over the limit.
    for (int i = 0; i < 60 * 5 - 2; ++i) {
        h.Frames(1);
        const float now = m.GetFloat("_FlickerFreq");
        EXPECT_TRUE(now == 0.0f || (now >= 0.5f && now <= 1.5f));
        sawDark |= now == 0.0f;
    }
    EXPECT_TRUE(sawDark) << "toggles to dark while active";
    EXPECT_TRUE(fx->isActive);
    h.Frames(2);
    EXPECT_FALSE(fx->isActive);
    EXPECT_EQ(m.GetFloat("_FlickerFreq"), 0.0f) << "the rest begins at 0";
    h.Seconds(1.9);
    EXPECT_FALSE(fx->isActive);
    EXPECT_EQ(m.GetFloat("_FlickerFreq"), 0.0f);
    // 1.9 + 0.15 s passes the two-second rest, so the component is active again.
    h.Seconds(0.15);
    EXPECT_TRUE(fx->isActive);
}

TEST_F(MaterialEffects, ShineAnimatorWrapsOrPingPongs) {
    // written lists the expected value after each frame. Wrapping carries the excess over: 0.9 +
    // 0.3 = 1.2 becomes 0.2. Ping-pong stops at 1.0 and only then turns back, to 0.7. In the last
    // row 1.0 is reached in the fifth frame and 0.75 follows in the seventh, which is the 0.5 s
    // rest.
    struct Case {
        bool pingPong;
        float frame, rest;
        std::vector<float> written;
    } cases[] = {
        {false, 0.25f, 0, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f}},
        {true, 0.25f, 0, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f}},
        {false, 0.3f, 0, {0.3f, 0.6f, 0.9f, 0.2f, 0.5f}},
        {true, 0.3f, 0, {0.3f, 0.6f, 0.9f, 1.0f, 0.7f}},                     // held at the end, then back
        {true, 0.25f, 0.5f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.75f}},  // a rest at each end
    };
    for (const Case& c : cases) {
        auto* sr = Sprite("Shine");
        auto* fx = sr->gameObject().AddComponent<Helpers::ShineAnimator>();
        fx->pingPong = c.pingPong;
        fx->pauseDuration = c.rest;
        // The runtime is stepped directly, because the cases need frame lengths of their own.
        h.rt().Frame(c.frame);  // start, then the first step
        ASSERT_TRUE(fx->material);
        EXPECT_NE(fx->material.Get(), shared);
        std::vector<float> got{fx->material->GetFloat("_ShineLocation")};
        for (std::size_t i = 1; i < c.written.size(); ++i) {
            h.rt().Frame(c.frame);
            got.push_back(fx->material->GetFloat("_ShineLocation"));
        }
        for (std::size_t i = 0; i < c.written.size(); ++i) {
            EXPECT_NEAR(got[i], c.written[i], 1e-5f) << "pingPong " << c.pingPong << " step " << i;
        }
        engine::Ref<Material> copy = fx->material;
        // Destruction takes effect in the frame that follows, so the copy is checked after it.
        engine::Destroy(&sr->gameObject());
        h.Frames(1);
        EXPECT_FALSE(copy) << "its copy goes with it";
    }
}

}  // namespace
