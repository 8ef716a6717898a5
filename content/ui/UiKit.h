#pragma once
// Small builders for the interface of every scene, in canvas units (1080 × 1920).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Palette.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Ui_Systems {
class UITweenManager;
class UIButtonClicker;
}  // namespace Ui_Systems

namespace content::ui {

// The gap between the screen's side edges and the texts and buttons along them.
inline constexpr float kEdge = 48;

// A rect under `parent` anchored at `anchor` (0..1 of the parent), centred there plus `offset`.
engine::RectTransform* Rect(engine::Runtime& rt, const std::string& name, engine::Transform* parent,
                            engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);
// The layout rectangle of an interface component's object.
engine::RectTransform* RectOf(const engine::Component& c);
// A rect filling its parent.
engine::RectTransform* Fill(engine::Runtime& rt, const std::string& name, engine::Transform* parent);
// An image of `sprite` (a plain rectangle when empty) tinted by `color`; sliced when the sprite
// has a border.
engine::Image* Panel(engine::Runtime& rt, const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                     engine::Vector2 offset, engine::Vector2 size, const std::string& sprite,
                     engine::Color color = engine::Color::White());

// How a label's text looks: a named style below with what differs (`ui::kCaption.WithSize(34)`),
// or, where most of it does, written out with its field names.
struct TextStyle {
    float size = 44;  // canvas units per em
    engine::Color color = engine::Palette::White;
    bool bold = false;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;

    constexpr TextStyle WithSize(float s) const { return {s, color, bold, alignment}; }
    constexpr TextStyle WithColor(engine::Color c) const { return {size, c, bold, alignment}; }
    constexpr TextStyle WithAlignment(engine::TextAnchor a) const { return {size, color, bold, a}; }
};

// A window's or a screen's heading.
inline constexpr TextStyle kTitle{.size = 64, .color = engine::Palette::Cyan, .bold = true};
// A popup's heading: it warns, asks or gives.
inline constexpr TextStyle kPopupTitle{.size = 64, .color = engine::Palette::Amber, .bold = true};
// The line under a heading that says what the screen is for.
inline constexpr TextStyle kSubtitle{.size = 42, .color = engine::Palette::Mist, .bold = true};
// The small muted word over a value.
inline constexpr TextStyle kCaption{.size = 30, .color = engine::Palette::Mist, .bold = true};
// Names, values and short statuses: most of the game's text.
inline constexpr TextStyle kBold{.size = 44, .color = engine::Palette::White, .bold = true};
// Sentences, at the regular weight.
inline constexpr TextStyle kBody{.size = 44, .color = engine::Palette::White};

// A text filling its rect; taps go through it to what lies under it.
engine::Text* Label(engine::Runtime& rt, const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                    engine::Vector2 offset, engine::Vector2 size, const std::string& text, const TextStyle& style);
// White or near-black, whichever stands out more over the whole face of a button sprite in
// `face` (its shading runs from the full colour down to 70 % of it).
engine::Color InkOn(engine::Color face);
// An opaque button with a bold label in InkOn of its colour, sized to 38 % of the button's
// height unless `labelSize` says otherwise; `onClick` is bound as a scene listener.
engine::Button* TextButton(engine::Runtime& rt, const std::string& name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                           const std::string& label, engine::Color color, std::function<void()> onClick,
                           std::optional<float> labelSize = std::nullopt);
// Draws the image as nine slices when its sprite has a border (buttons, pills, panels, tiles).
void Slice(engine::Image* image);
// Gives a wide button round ends; returns it.
engine::Button* Pill(engine::Button* button);

// A button whose action runs after its press animation (on real time, also while paused).
engine::Button* PressButton(engine::Runtime& rt, const std::string& name, engine::Transform* parent,
                            engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                            const std::string& label, engine::Color color, std::function<void()> onClick,
                            std::optional<float> labelSize = std::nullopt);
// A tap on `button` while its own flag makes it not interactable runs `answer`, so a greyed
// control still tells the player why; a tap on the live button acts as before. A clear cover
// over the button takes the click; the press and its tint still reach the button.
void AnswerTapsWhileDisabled(engine::Runtime& rt, engine::Button& button, std::function<void()> answer);

// A shaded layer under `parent` over the whole screen, also when `parent` is inset (a
// bottom-menu panel): it takes every tap, so nothing under it answers.
engine::RectTransform* ScreenShade(engine::Runtime& rt, const std::string& name, engine::Transform* parent);

// A popup over the whole screen, also when `parent` is inset (a bottom-menu panel): a shade
// that takes every tap, so nothing under it answers, and a window with a title, a text and an
// OK button (`okName`, reading `okLabel`) bound to `onOk`, which hides the popup when empty.
// Built inactive; `window` takes further buttons.
struct Notice {
    engine::GameObject* root;
    engine::Transform* window;
    engine::Text* title;
    engine::Text* text;
};
Notice NoticePopup(engine::Runtime& rt, const std::string& name, engine::Transform* parent, const std::string& title,
                   const std::string& text, const std::string& okName, std::function<void()> onOk,
                   const std::string& okLabel = "OK");

// A horizontal slider from 0 to 1 with a fill and a round handle.
engine::Slider* MakeSlider(engine::Runtime& rt, const std::string& name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size, engine::Color color);
// A bottom-menu panel of the home screen: a window over the middle of the screen with its
// title, shown by the bottom menu (inactive when built). The panel's content goes in `window`.
struct MenuWindow {
    engine::GameObject* root;
    engine::Transform* window;
};
MenuWindow MenuPanel(engine::Runtime& rt, const std::string& name, engine::Transform* canvas, const std::string& title);

// A fly-in on `panel`: each element starts `offset` away and flies home, one after another
// `rowDelay` seconds apart, over `duration` seconds. Showing the panel pauses a battle.
struct FlyInRow {
    engine::RectTransform* element;
    engine::Vector2 offset;
};
Ui_Systems::UITweenManager* AddFlyIn(engine::GameObject& panel, const std::vector<FlyInRow>& rows,
                                     float rowDelay = 0.08f, float duration = 0.35f);

// The sprites these builders use, registered once however often asked for.
void RegisterUiSprites();

}  // namespace content::ui
