/*
 * Draws the sprites of the home screen as lists of shapes and registers them by name, and creates
 * the log overlay object. The sector map's code fetches its cell, skull and marker by these names,
 * so a renamed sprite must be renamed there too. Within a sprite the shapes are painted in the
 * order they are pushed.
 */
#include "content/home/HomeParts.h"

#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "game/Helpers/DebugLogDisplay.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Paint;
using engine::ShapeOp;

void RegisterSprites() {
    {
        engine::SpriteDef d;
        d.width = d.height = 64;
        d.shapes.push_back(
            ShapeOp::Polygon({{32, 6}, {56, 26}, {32, 58}, {8, 26}}, Paint::Radial(P::White, P::Violet, {32, 24}, 30))
                .WithOutline(P::Violet, 3)
                .WithGlow(P::Violet.WithAlpha(0.6f), 5));
        engine::Sprites::Register("ui_gem", d);
    }
    {
        // Grey with a white rim, so the map tints each sector: an opaque dark face under the
        // white label, and a bright rim.
        engine::SpriteDef d;
        // At 100 pixels per unit the cell is 1.7 by 1 world units, which has to stay below the
        // map's grid spacing or neighbouring cells would overlap.
        d.width = 170;
        d.height = 100;
        d.pixelsPerUnit = 100;
        d.shapes.push_back(ShapeOp::Box(d.centre(), {160, 90}, 16, Paint::Solid(engine::Color(0.4f, 0.4f, 0.4f, 1)))
                               .WithOutline(engine::Color(1, 1, 1, 0.9f), 3));
        engine::Sprites::Register("sector_cell", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 48;
        d.pixelsPerUnit = 100;
        // The head reaches down to y 36 and the jaw box starts at y 31, so the two overlap and
        // read as one shape. The dark eyes come last because they must cover the white head.
        d.shapes.push_back(ShapeOp::Circle({24, 20}, 16, Paint::Solid(P::White)));
        d.shapes.push_back(ShapeOp::Box({24, 36}, {18, 10}, 3, Paint::Solid(P::White)));
        d.shapes.push_back(ShapeOp::Circle({17, 19}, 5, Paint::Solid(P::Void)));
        d.shapes.push_back(ShapeOp::Circle({31, 19}, 5, Paint::Solid(P::Void)));
        engine::Sprites::Register("sector_skull", d);
    }
    {
        engine::SpriteDef d;
        // The marker's box is 186 by 116 against the cell's 160 by 90, so it stands 13 pixels
        // outside the cell's box on each side.
        d.width = 200;
        d.height = 130;
        d.pixelsPerUnit = 100;
        // A rim only: a glow would fill the cell and drown its label.
        d.shapes.push_back(ShapeOp::Box(d.centre(), {186, 116}, 20, Paint::None()).WithOutline(P::Amber, 7));
        engine::Sprites::Register("sector_marker", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 96;
        d.shapes.push_back(ShapeOp::Box(d.centre(), {88, 88}, 22, Paint::Solid(engine::Color(1, 1, 1, 1))));
        // The border must hold a whole rounded corner: a margin of 4 pixels, (96 - 88) / 2, plus
        // the radius of 22 makes 26, which fits in 28.
        d.border = {28, 28, 28, 28};
        engine::Sprites::Register("ui_icon_tile", d);
    }
}

}  // namespace

// The group is a function static, so repeated calls reach the same object instead of making a new
// group each time.
void RegisterHomeArt() {
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
}

void BuildLogOverlay(engine::Runtime& rt) {
    auto* overlay = rt.CreateGameObject("DebugLog")->AddComponent<DebugLogDisplay>();
    // Switches off the display alone; the object and its component stay in the scene.
    overlay->doShow = false;
}

}  // namespace content
