/*
 * Draws the reward panels' sprites as vector shapes, registers them by name, and supplies two
 * small helpers for the panel builders. RegisterSprites runs through one function-local sprite
 * group, so the panels share a single set of art whichever of them asks first. Panels refer to a
 * sprite by its string name, so the art has to be registered before a panel that names it is
 * built.
 */
#include "content/rewards/RewardPanels.h"

#include <cmath>

#include "content/ui/UiKit.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Paint;
using engine::ShapeOp;
using engine::Vector2;

void RegisterSprites() {
    {
        // One eighth of the wheel, its tip at the bottom centre; white, tinted per segment.
        engine::SpriteDef d;
        d.width = 320;
        d.height = 400;
        // The tip is the first point, followed by thirteen arc points from -22.5 to 22.5 degrees.
        // With sin(22.5) at about 0.383 the arc reaches x = 8.5 and 311.5, and its top lies at y =
        // 4, so the outline of 4 has room inside 320 by 400.
        std::vector<Vector2> points{{160, 400}};
        for (int i = 0; i <= 12; ++i) {
            const float a = (-22.5f + 45.0f * static_cast<float>(i) / 12.0f) * engine::Mathf::Deg2Rad;
            points.push_back({160 + 396 * std::sin(a), 400 - 396 * std::cos(a)});
        }
        d.shapes.push_back(
            ShapeOp::Polygon(
                points, Paint::Radial(engine::Color(1, 1, 1, 1), engine::Color(0.72f, 0.72f, 0.8f, 1), {160, 400}, 400))
                .WithOutline(engine::Color(1, 1, 1, 0.9f), 4));
        engine::Sprites::Register("wheel_wedge", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 420;
        d.shapes.push_back(ShapeOp::Circle(d.centre(), 204, Paint::Solid(P::Void))
                               .WithOutline(P::Amber, 10)
                               .WithGlow(P::Amber.WithAlpha(0.5f), 8));
        for (int i = 0; i < 16; ++i) {
            // Sixteen studs, 22.5 degrees apart, clockwise from the top. 199 + 5 = 204, so each
            // stud touches the disc's edge from inside.
            const float a = static_cast<float>(i) * 22.5f * engine::Mathf::Deg2Rad;
            d.shapes.push_back(
                ShapeOp::Circle({210 + 199 * std::sin(a), 210 - 199 * std::cos(a)}, 5, Paint::Solid(P::White)));
        }
        engine::Sprites::Register("wheel_rim", d);
    }
    {
        // Points down at the segment under it.
        engine::SpriteDef d;
        d.width = 96;
        d.height = 120;
        d.shapes.push_back(
            ShapeOp::Polygon({{8, 8}, {88, 8}, {48, 116}}, Paint::Linear(P::White, {48, 8}, P::Red, {48, 116}))
                .WithOutline(P::Void, 4)
                .WithGlow(P::Red.WithAlpha(0.6f), 5));
        engine::Sprites::Register("wheel_head", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 64;
        d.shapes.push_back(ShapeOp::Line({{14, 34}, {27, 47}, {51, 17}}, 9, Paint::Solid(P::Lime)));
        engine::Sprites::Register("ui_check", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 96;
        d.shapes.push_back(ShapeOp::Star(d.centre(), 44, 20, 5, 0, Paint::Radial(P::White, P::Amber, d.centre(), 44))
                               .WithOutline(engine::Color::Hex(0xB86E00), 3)
                               .WithGlow(P::Amber.WithAlpha(0.6f), 6));
        engine::Sprites::Register("ui_star", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 48;
        d.shapes.push_back(
            ShapeOp::Circle(d.centre(), 18, Paint::Radial(P::White, P::Red, d.centre(), 18)).WithOutline(P::Void, 3));
        engine::Sprites::Register("ui_marker", d);
    }
}

}  // namespace

void RegisterRewardArt() {
    // Built on the first call and kept for the rest of the run, so later calls reach the same
    // group.
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
}

engine::GameObject* MenuMarker(engine::Runtime& rt, engine::Button& menuButton) {
    RegisterRewardArt();
    engine::Image* dot =
        ui::Panel(rt, "Notification", &menuButton.transform(), {1, 1}, {-22, -22}, {40, 40}, "ui_marker");
    // Taps on the dot go through to the menu button under it.
    dot->raycastTarget = false;
    dot->gameObject().SetActive(false);
    return &dot->gameObject();
}

// Looks before it adds, so repeated calls for one canvas give back the same raycaster.
engine::GraphicRaycaster* CanvasRaycaster(engine::Transform& canvas) {
    if (auto* ray = canvas.gameObject().GetComponent<engine::GraphicRaycaster>()) return ray;
    return canvas.gameObject().AddComponent<engine::GraphicRaycaster>();
}

}  // namespace content
