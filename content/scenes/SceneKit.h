#pragma once
// What every scene starts from, and the pieces more than one screen shows.
#include "content/ui/UiKit.h"
#include "engine/core/Runtime.h"
#include "engine/render/Palette.h"
#include "engine/ui/Canvas.h"

namespace Management_Systems {
class GameSettings;
}  // namespace Management_Systems

namespace content {

// The main camera (orthographic, 18 units high) and the starry background behind everything.
void BuildCameraAndSky(engine::Runtime& rt);
// The scene's "Managers" object with the registry on it; the managers go under it.
engine::Transform* BuildManagersRoot(engine::Runtime& rt);
// The game settings under `parent`, on the settings everyone shares.
Management_Systems::GameSettings* BuildGameSettings(engine::Runtime& rt, engine::Transform* parent);
// The cities and their popups under `parent`, from the cities table.
void BuildCities(engine::Runtime& rt, engine::Transform* parent);
// The screen's interface root, a top-level "Canvas".
engine::Canvas* BuildCanvas(engine::Runtime& rt);

// A horizontal bar that fills from the left: a frame with the fill inside; returns the fill.
engine::Image* BuildFilledBar(engine::Runtime& rt, const std::string& name, engine::Transform* parent,
                              engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 frameSize,
                              engine::Vector2 fillSize, engine::Color fillColor);

// Where a wallet's bar sits and how it looks.
struct WalletBarLook {
    const char* name;
    engine::Vector2 anchor;
    engine::Vector2 offset;
    const char* iconName;  // the icon's object
    const char* iconSprite;
    engine::Color amountColor;
};

// A wallet's bar: frame, icon, amount and a flash over them, with the wallet's `Bar` component
// on the frame. `amount` receives the amount's text, which each bar keeps under its own name.
// The amount is blank until the wallet has loaded: a 0 there would read as a lost balance.
template <class Bar>
Bar* BuildWalletBar(engine::Runtime& rt, engine::Transform* parent, const WalletBarLook& look, engine::Text*& amount) {
    engine::Image* frame = ui::Panel(rt, look.name, parent, look.anchor, look.offset, {280, 80}, "ui_bar_frame");
    ui::Panel(rt, look.iconName, &frame->transform(), {0, 0.5f}, {40, 0}, {64, 64}, look.iconSprite);
    auto* bar = frame->gameObject().AddComponent<Bar>();
    amount =
        ui::Label(rt, "Amount", &frame->transform(), {0.5f, 0.5f}, {30, 0}, {190, 70}, "",
                  {.size = 48, .color = look.amountColor, .bold = true, .alignment = engine::TextAnchor::MiddleRight});
    engine::Image* flash = ui::Panel(rt, "Flash", &frame->transform(), {0.5f, 0.5f}, {0, 0}, {280, 80}, "ui_bar_frame",
                                     engine::Palette::White.WithAlpha(0.0f));
    flash->raycastTarget = false;
    bar->flashImage = flash;
    return bar;
}

}  // namespace content
