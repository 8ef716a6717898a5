#include "content/world/BattleArt.h"

#include <cstdint>

#include "content/BattleParts.h"
#include "content/Layers.h"
#include "content/ui/UiKit.h"
#include "content/world/DrifterMotion.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace content {

namespace {

using engine::Color;
using engine::Paint;
using engine::ShapeOp;
using engine::Vector2;
namespace P = engine::Palette;

// A tiny fixed generator so the art is the same on every run, whatever the game's seed.
struct ArtRandom {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFFFF) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

void RegisterStarfield() {
    engine::SpriteDef d;
    d.width = 270;
    d.height = 486;
    d.pixelsPerUnit = 27;
    d.shapes.push_back(
        ShapeOp::Box(d.centre(), {270, 486}, 0, Paint::Linear(P::Void, {135, 0}, P::Nebula, {135, 486})));
    d.shapes.push_back(ShapeOp::Circle(
        {200, 130}, 120, Paint::Radial(P::Violet.WithAlpha(0.18f), P::Violet.WithAlpha(0.0f), {200, 130}, 120)));
    d.shapes.push_back(ShapeOp::Circle(
        {60, 300}, 140, Paint::Radial(P::Blue.WithAlpha(0.14f), P::Blue.WithAlpha(0.0f), {60, 300}, 140)));
    ArtRandom r{7};
    for (int i = 0; i < 140; ++i) {
        Vector2 at{r.Range(2, 268), r.Range(2, 484)};
        float size = r.Range(0.4f, 1.3f);
        float a = r.Range(0.35f, 1.0f);
        d.shapes.push_back(ShapeOp::Circle(at, size, Paint::Solid(P::White.WithAlpha(a))));
    }
    engine::Sprites::Register("bg_space", d);
}

void RegisterCity(int index) {
    static const Color tints[] = {P::Cyan, P::Magenta, P::Amber, P::Lime,  P::Violet,
                                  P::Blue, P::Cyan,    P::Red,   P::Amber, P::Magenta};
    const Color tint = tints[index % 10];
    engine::SpriteDef d;
    d.width = 540;
    d.height = 220;
    d.pixelsPerUnit = 54;
    d.pivot = {0.5f, 0.0f};
    ArtRandom r{static_cast<std::uint32_t>(101 + index * 977)};
    // Far row, then near row.
    for (int row = 0; row < 2; ++row) {
        float x = -r.Range(0, 20);
        while (x < 540) {
            float w = r.Range(28, 70);
            float h = row == 0 ? r.Range(60, 200) : r.Range(30, 120);
            Color body = row == 0 ? P::Nebula : Color(0.06f, 0.08f, 0.17f, 1);
            Vector2 centre{x + w * 0.5f, 220 - h * 0.5f};
            d.shapes.push_back(ShapeOp::Box(centre, {w - 3, h}, 2, Paint::Solid(body))
                                   .WithOutline(tint.WithAlpha(row == 0 ? 0.35f : 0.7f), 1.5f));
            // Windows.
            for (float wy = 220 - h + 8; wy < 214; wy += 12) {
                for (float wx = x + 6; wx < x + w - 8; wx += 10) {
                    if (r.Next() < 0.45f) {
                        d.shapes.push_back(
                            ShapeOp::Box({wx + 2, wy}, {3, 4}, 0, Paint::Solid(tint.WithAlpha(r.Range(0.3f, 0.9f)))));
                    }
                }
            }
            if (row == 0 && r.Next() < 0.3f) {
                d.shapes.push_back(
                    ShapeOp::Line({{x + w * 0.5f, 220 - h}, {x + w * 0.5f, 220 - h - 18}}, 1.5f, Paint::Solid(tint)));
                d.shapes.push_back(ShapeOp::Circle({x + w * 0.5f, 220 - h - 19}, 2.5f, Paint::Solid(P::Red))
                                       .WithGlow(P::Red.WithAlpha(0.6f), 4));
            }
            x += w;
        }
    }
    d.shapes.push_back(
        ShapeOp::Box({270, 218}, {540, 4}, 0, Paint::Solid(tint.WithAlpha(0.8f))).WithGlow(tint.WithAlpha(0.5f), 6));
    engine::Sprites::Register("city_" + std::to_string(index), d);
}

// The shade behind the top of the interface: dark where the wave bar and the booster slots
// sit, fading out below them, so enemies coming in under them dim and the texts stay readable.
// The dark band is a plain quad (the cheapest fill to blend); only its fading edge is a sprite.
const Color kHudShade = P::Void.WithAlpha(0.72f);
// Canvas units from the top: dark down to the slots' levels, clear again by the top of the
// boss mothership (it holds at 0.8 of the view's height), so the boss is hardly dimmed.
constexpr float kHudShadeSolid = 300;
constexpr float kHudShadeFade = 60;

void RegisterHudShade() {
    engine::SpriteDef d;
    d.width = 4;
    d.height = 32;
    d.shapes.push_back(
        ShapeOp::Box(d.centre(), {4, 32}, 0, Paint::Linear(kHudShade, {2, 0}, kHudShade.WithAlpha(0.0f), {2, 32})));
    engine::Sprites::Register("hud_shade_fade", d);
}

}  // namespace

namespace {

void RegisterSprites() {
    RegisterStarfield();
    for (int i = 0; i < 10; ++i) RegisterCity(i);
    RegisterHudShade();
    engine::SpriteDef d;
    d.width = d.height = 64;
    d.shapes.push_back(ShapeOp::RegularPolygon(d.centre(), 22, 4, 90, Paint::Solid(P::Magenta.WithAlpha(0.25f)))
                           .WithOutline(P::Magenta, 3)
                           .WithGlow(P::Magenta.WithAlpha(0.6f), 6));
    engine::Sprites::Register("drifter", d);
}

}  // namespace

void RegisterBattleArt() {
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
}

engine::Image* BuildHudShade(engine::Runtime& rt, engine::Transform* canvas) {
    engine::Image* band = ui::Panel(rt, "HudShade", canvas, {0.5f, 1}, {0, -kHudShadeSolid * 0.5f},
                                    {1080, kHudShadeSolid}, "", kHudShade);
    band->raycastTarget = false;
    engine::Image* fade = ui::Panel(rt, "Fade", &band->transform(), {0.5f, 0}, {0, -kHudShadeFade * 0.5f},
                                    {1080, kHudShadeFade}, "hud_shade_fade");
    fade->raycastTarget = false;
    return band;
}

void RegisterDrifter() {
    engine::Templates::Register("Drifter", [](engine::Runtime& rt) {
        engine::GameObject* g = rt.CreateGameObject("Drifter");
        g->SetLayer(Layers::Enemy);
        g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("drifter"));
        g->AddComponent<DrifterMotion>();
        return g;
    });
}

}  // namespace content
