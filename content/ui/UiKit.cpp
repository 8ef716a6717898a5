/*
 * Builds interface objects in layers: Rect and Fill create the object, Panel and Label add a
 * graphic, and the buttons, slider, popup and menu panel are assembled from those. Sprites are
 * fetched by name, so RegisterUiSprites has to run before a builder that draws one. Slice ties a
 * sprite's border to the size of its rect and must follow a change of either. The popup and the
 * menu panel come back inactive, and the caller shows them.
 */
#include "content/ui/UiKit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Ui_Systems/TapWhileDisabled.h"
#include "game/Ui_Systems/UIButtonClicker.h"
#include "game/Ui_Systems/UITweenManager.h"

namespace content::ui {

using engine::Vector2;

// Both anchor corners get the same point, so the size is absolute and does not stretch with the
// parent. With anchor {0.5, 1} and offset {0, -100} the centre lies 100 units below the middle of
// the parent's top edge.
engine::RectTransform* Rect(engine::Runtime& rt, const std::string& name, engine::Transform* parent, Vector2 anchor,
                            Vector2 offset, Vector2 size) {
    engine::GameObject* g = rt.CreateGameObjectWith<engine::RectTransform>(name, parent);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto* r = static_cast<engine::RectTransform*>(&g->transform());
    r->Set(anchor, anchor, {0.5f, 0.5f}, offset, size);
    return r;
}

// Null when the object has a plain transform, so a caller that isn't sure must check.
engine::RectTransform* RectOf(const engine::Component& c) {
    return dynamic_cast<engine::RectTransform*>(&c.transform());
}

engine::RectTransform* Fill(engine::Runtime& rt, const std::string& name, engine::Transform* parent) {
    engine::GameObject* g = rt.CreateGameObjectWith<engine::RectTransform>(name, parent);
    auto* r = static_cast<engine::RectTransform*>(&g->transform());
    // Stretching ties the rect to the parent's edges; callers that want a margin set the offsets
    // afterwards.
    r->Stretch();
    return r;
}

engine::Image* Panel(engine::Runtime& rt, const std::string& name, engine::Transform* parent, Vector2 anchor,
                     Vector2 offset, Vector2 size, const std::string& sprite, engine::Color color) {
    engine::RectTransform* r = Rect(rt, name, parent, anchor, offset, size);
    auto* image = r->gameObject().AddComponent<engine::Image>();
    if (!sprite.empty()) image->SetSprite(engine::Sprites::Get(sprite));
    image->SetColor(color);
    // Comes last because it reads the image's sprite and the height of the rect, both set above.
    Slice(image);
    return image;
}

// Does nothing without a sprite or a border. The scale is worked out once from the present height,
// so a later resize or sprite change needs another call.
void Slice(engine::Image* image) {
    const engine::Sprite* sprite = image->sprite().Get();
    if (!sprite || !sprite->border.any()) return;
    image->type = engine::ImageType::Sliced;
    // A sprite whose ends are half circles keeps them so at any height.
    const engine::SpriteBorder& b = sprite->border;
    const engine::RectTransform* r = image->rectTransform();
    const float height = r ? r->rect().height : 0.0f;
    // Borders that fill the sprite's whole height leave no middle to stretch, so they scale with
    // the rect: ui_pill has 50 + 50 on a height of 100, and a button 150 high gets 1.5. ui_button
    // has 32 + 32 on 96 and stays at 1. A height of 0 also gives 1.
    image->borderScale =
        b.bottom + b.top >= static_cast<float>(sprite->height) && height > 0 ? height / sprite->height : 1.0f;
}

engine::Text* Label(engine::Runtime& rt, const std::string& name, engine::Transform* parent, Vector2 anchor,
                    Vector2 offset, Vector2 size, const std::string& text, const TextStyle& style) {
    engine::RectTransform* r = Rect(rt, name, parent, anchor, offset, size);
    auto* t = r->gameObject().AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = style.size;
    t->bold = style.bold;
    t->alignment = style.alignment;
    t->SetColor(style.color);
    t->raycastTarget = false;
    return t;
}

namespace {

// Turns an sRGB channel into linear light, since brightness can't be weighed on the encoded
// values: 0.5 becomes about 0.21.
double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights add up to 1, so luminance runs from 0 for black to 1 for white; alpha is ignored.
double LuminanceOf(engine::Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
// The order of the arguments doesn't matter. The 0.05 avoids a division by zero on black and caps
// the ratio at 1.05 / 0.05 = 21.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace

// Scores each ink by its worst contrast over the two ends of the face's shading and takes the
// better one; a tie goes to white. The 0.7, 0.7, 0.75 factor repeats the lower gradient colour of
// ui_button in RegisterSprites, so the two must change together.
engine::Color InkOn(engine::Color face) {
    const double top = LuminanceOf(face), bottom = LuminanceOf(face * engine::Color(0.7f, 0.7f, 0.75f, 1));
    const double white = LuminanceOf(engine::Palette::White), dark = LuminanceOf(engine::Palette::Void);
    // On a white face, white ink scores 1 at the top, the lowest ratio there is, so the dark ink
    // wins.
    const double onWhite = std::min(Contrast(white, top), Contrast(white, bottom));
    const double onDark = std::min(Contrast(dark, top), Contrast(dark, bottom));
    return onWhite >= onDark ? engine::Palette::White : engine::Palette::Void;
}

// The ink is chosen from the opaque face, not from the colour passed in with its alpha. With no
// label size given, a button 120 high gets text of 45.6 units.
engine::Button* TextButton(engine::Runtime& rt, const std::string& name, engine::Transform* parent, Vector2 anchor,
                           Vector2 offset, Vector2 size, const std::string& label, engine::Color color,
                           std::function<void()> onClick, std::optional<float> labelSize) {
    // Opaque: the stars stay behind buttons.
    const engine::Color face = color.WithAlpha(1.0f);
    engine::Image* image = Panel(rt, name, parent, anchor, offset, size, "ui_button", face);
    auto* button = image->gameObject().AddComponent<engine::Button>();
    // The label grows with the button unless told its size.
    const TextStyle ink{.size = labelSize.value_or(size.y * 0.38f), .color = InkOn(face), .bold = true};
    Label(rt, "Label", &image->transform(), {0.5f, 0.5f}, {0, 0}, size, label, ink);
    // An empty action adds no listener; PressButton relies on this when it passes nullptr.
    if (onClick) button->onClick.AddPersistentListener(std::move(onClick));
    return button;
}

engine::Button* Pill(engine::Button* button) {
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        image->SetSprite(engine::Sprites::Get("ui_pill"));
        // The border belongs to the new sprite, so the scale Panel worked out for the old one no
        // longer fits.
        Slice(image);
    }
    return button;
}

engine::Button* PressButton(engine::Runtime& rt, const std::string& name, engine::Transform* parent, Vector2 anchor,
                            Vector2 offset, Vector2 size, const std::string& label, engine::Color color,
                            std::function<void()> onClick, std::optional<float> labelSize) {
    // The action is kept from the plain button and given to the clicker alone; bound to both, it
    // would run twice for one tap, once before the animation.
    engine::Button* button = TextButton(rt, name, parent, anchor, offset, size, label, color, nullptr, labelSize);
    auto* clicker = button->gameObject().AddComponent<Ui_Systems::UIButtonClicker>();
    if (onClick) clicker->onClick.AddPersistentListener(std::move(onClick));
    return button;
}

// The cover is a child stretched over the whole button, so it follows the button's size. Its image
// is fully clear but present, because a tap needs a graphic to land on.
void AnswerTapsWhileDisabled(engine::Runtime& rt, engine::Button& button, std::function<void()> answer) {
    engine::RectTransform* cover = Fill(rt, "TapCover", &button.transform());
    auto* hit = cover->gameObject().AddComponent<engine::Image>();
    hit->SetColor(engine::Color::Clear());
    auto* tap = cover->gameObject().AddComponent<Ui_Systems::TapWhileDisabled>();
    tap->button = &button;
    tap->answer = std::move(answer);
}

// Undoes the inset of the direct parent only, read once at build time, so the parent must be
// stretched over an area that spans the screen apart from its own offsets.
engine::RectTransform* ScreenShade(engine::Runtime& rt, const std::string& name, engine::Transform* parent) {
    engine::RectTransform* root = Fill(rt, name, parent);
    if (auto* inset = dynamic_cast<engine::RectTransform*>(parent)) {
        // Under a MenuPanel root with offsets {0, 250} and {0, -200}, the shade gets {0, -250} and
        // {0, 200} and so reaches past the panel by just what the panel leaves free.
        root->SetOffsetMin(-inset->offsetMin());
        root->SetOffsetMax(-inset->offsetMax());
    }
    root->gameObject().AddComponent<engine::Image>()->SetColor(engine::Palette::Void.WithAlpha(0.75f));
    return root;
}

// A caller's own onOk replaces the hiding, so it has to close the popup itself if it should go
// away.
Notice NoticePopup(engine::Runtime& rt, const std::string& name, engine::Transform* parent, const std::string& title,
                   const std::string& text, const std::string& okName, std::function<void()> onOk,
                   const std::string& okLabel) {
    namespace P = engine::Palette;
    engine::RectTransform* root = ScreenShade(rt, name, parent);
    engine::Image* window = Panel(rt, "Window", root, {0.5f, 0.5f}, {0, 0}, {860, 640}, "ui_panel");
    engine::Text* heading =
        Label(rt, "Title", &window->transform(), {0.5f, 1}, {0, -100}, {820, 100}, title, kPopupTitle.WithSize(50));
    engine::Text* body = Label(rt, "Text", &window->transform(), {0.5f, 0.5f}, {0, 30}, {760, 200}, text, kBody);
    if (!onOk) {
        // Holds a Ref instead of a raw pointer, so a press that arrives after the popup is gone
        // finds null and does nothing. Hiding the root hides the shade and the window together.
        onOk = [self = engine::Ref<engine::GameObject>(&root->gameObject())] {
            if (engine::GameObject* g = self.Get()) g->SetActive(false);
        };
    }
    PressButton(rt, okName, &window->transform(), {0.5f, 0}, {0, 110}, {420, 120}, okLabel, P::Amber.WithAlpha(0.9f),
                std::move(onOk));
    root->gameObject().SetActive(false);
    return {&root->gameObject(), &window->transform(), heading, body};
}

// The track carries the slider; fill and handle each sit in their own area under it, so the fill
// can keep a margin inside the frame while the handle uses the full width.
engine::Slider* MakeSlider(engine::Runtime& rt, const std::string& name, engine::Transform* parent, Vector2 anchor,
                           Vector2 offset, Vector2 size, engine::Color color) {
    engine::Image* track = Panel(rt, name, parent, anchor, offset, size, "ui_bar_frame");
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    engine::RectTransform* fillArea = Fill(rt, "FillArea", &track->transform());
    fillArea->SetOffsetMin({8, 8});
    fillArea->SetOffsetMax({-8, -8});
    // The zero anchor and size are placeholders that Stretch replaces. Slice runs inside Panel
    // before that, which is harmless here because ui_bar_fill has no border.
    engine::Image* fill = Panel(rt, "Fill", fillArea, {0, 0}, {0, 0}, {0, 0}, "ui_bar_fill", color);
    fill->rectTransform()->Stretch();
    // Lets a press on the filled stretch reach the track that holds the slider.
    fill->raycastTarget = false;
    slider->fillRect = fill->rectTransform();
    engine::RectTransform* handleArea = Fill(rt, "HandleArea", &track->transform());
    engine::Image* handle = Panel(rt, "Handle", handleArea, {0, 0}, {0, 0}, {0, 0}, "ui_knob");
    // The vertical anchors span the track, so the height given here is added to the track's own.
    // For a slider 60 high that is 60 + 30 = 90, equal to the width of 60 * 1.5, and the knob
    // stays round.
    handle->rectTransform()->Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {size.y * 1.5f, size.y * 0.5f});
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;
    // Called once both rects are assigned, so that the fill and handle match the slider's value
    // from the start.
    slider->UpdateVisuals();
    return slider;
}

MenuWindow MenuPanel(engine::Runtime& rt, const std::string& name, engine::Transform* canvas,
                     const std::string& title) {
    // Between the top bars and the bottom menu, so both stay usable while it shows.
    engine::RectTransform* root = Fill(rt, name, canvas);
    // On a canvas 1920 high these insets leave 1470 units, so the window of 1440 fits with 15 to
    // spare above and below.
    root->SetOffsetMin({0, 250});
    root->SetOffsetMax({0, -200});
    engine::Image* window = Panel(rt, "Window", root, {0.5f, 0.5f}, {0, 0}, {1020, 1440}, "ui_panel");
    Label(rt, "Title", &window->transform(), {0.5f, 1}, {0, -90}, {960, 100}, title, kTitle);
    // Only the window moves, starting 1400 units below its place; the root stays put.
    AddFlyIn(root->gameObject(), {{window->rectTransform(), {0, -1400}}});
    root->gameObject().SetActive(false);
    return {&root->gameObject(), &window->transform()};
}

Ui_Systems::UITweenManager* AddFlyIn(engine::GameObject& panel, const std::vector<FlyInRow>& rows, float rowDelay,
                                     float duration) {
    auto* flyIn = panel.AddComponent<Ui_Systems::UITweenManager>();
    // Despite its name this field takes the duration in seconds, so a larger value makes a slower
    // flight.
    flyIn->moveSpeed = duration;
    flyIn->easingCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Ui_Systems::UITweenItem item;
        item.rectTransform = rows[i].element;
        item.offset = rows[i].offset;
        // Each delay counts from the row before, not from the start, so it is the same for every
        // row after the first and isn't multiplied by i.
        item.startDelay = i == 0 ? 0.0f : rowDelay;
        flyIn->tweenItems.push_back(item);
    }
    return flyIn;
}

namespace {

// Shapes drawn in white and greys, such as the button, pill, frame and flash, take their colour
// from the image's tint; the panel, bars, coin and knob bring their own. Where a border is set it
// must cover the margin plus the corner radius, or the corners get stretched.
void RegisterSprites() {
    using engine::Paint;
    using engine::ShapeOp;
    namespace P = engine::Palette;
    {
        engine::SpriteDef d;
        d.width = d.height = 384;
        // Opaque, so the stars stay behind windows and the texts on them keep their contrast.
        d.shapes.push_back(
            ShapeOp::Box(d.centre(), {368, 368}, 40, Paint::Solid(P::Nebula)).WithOutline(P::Cyan.WithAlpha(0.8f), 5));
        // The box leaves a margin of 8 and has corners of 40, 48 together; 56 also takes in the
        // outline.
        d.border = {56, 56, 56, 56};
        engine::Sprites::Register("ui_panel", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 96;
        d.shapes.push_back(
            ShapeOp::Box(d.centre(), {88, 88}, 26,
                         Paint::Linear(engine::Color(1, 1, 1), {48, 4}, engine::Color(0.7f, 0.7f, 0.75f), {48, 92}))
                .WithOutline(engine::Color(1, 1, 1, 0.9f), 3));
        d.border = {32, 32, 32, 32};
        engine::Sprites::Register("ui_button", d);
    }
    {
        // A wide button with round ends: sliced, so the ends stay half circles at any size.
        engine::SpriteDef d;
        d.width = 120;
        d.height = 100;
        // The radius of 46 is half of the height of 92, which makes the ends half circles. With
        // borders of 50 on each side, a middle strip 20 wide is left to stretch.
        d.shapes.push_back(
            ShapeOp::Box(d.centre(), {112, 92}, 46,
                         Paint::Linear(engine::Color(1, 1, 1), {60, 4}, engine::Color(0.78f, 0.78f, 0.82f), {60, 96}))
                .WithOutline(engine::Color(1, 1, 1, 0.9f), 3));
        d.border = {50, 50, 50, 50};
        engine::Sprites::Register("ui_pill", d);
    }
    {
        // A tile's coloured rim, drawn over a dark face.
        engine::SpriteDef d;
        d.width = d.height = 96;
        d.shapes.push_back(ShapeOp::Box(d.centre(), {86, 86}, 24, Paint::None()).WithOutline(P::White, 5));
        d.border = {32, 32, 32, 32};
        engine::Sprites::Register("ui_frame", d);
    }
    {
        engine::SpriteDef d;
        d.width = 128;
        d.height = 32;
        d.shapes.push_back(ShapeOp::Box(d.centre(), {124, 28}, 13, Paint::Solid(P::Void.WithAlpha(0.8f)))
                               .WithOutline(P::Cyan.WithAlpha(0.7f), 2));
        d.border = {16, 16, 16, 16};
        engine::Sprites::Register("ui_bar_frame", d);
    }
    {
        engine::SpriteDef d;
        d.width = 128;
        d.height = 32;
        d.shapes.push_back(
            ShapeOp::Box(d.centre(), {120, 24}, 11, Paint::Linear(P::Cyan, {0, 16}, P::Magenta, {128, 16})));
        // Registered without a border, so Slice leaves the image as it is.
        engine::Sprites::Register("ui_bar_fill", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 64;
        d.shapes.push_back(ShapeOp::Circle(d.centre(), 26, Paint::Radial(P::White, P::Amber, d.centre(), 26))
                               .WithOutline(P::Amber, 3)
                               .WithGlow(P::Amber.WithAlpha(0.6f), 5));
        d.shapes.push_back(ShapeOp::Ring(d.centre(), 16, 3, Paint::Solid(engine::Color::Hex(0xB86E00))));
        engine::Sprites::Register("ui_coin", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 64;
        d.shapes.push_back(ShapeOp::Box(d.centre(), {56, 56}, 14, Paint::Solid(engine::Color(1, 1, 1, 1))));
        engine::Sprites::Register("ui_flash", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 64;
        d.shapes.push_back(
            ShapeOp::Circle(d.centre(), 26, Paint::Radial(P::White, engine::Color::Hex(0xB8C4E8), d.centre(), 26))
                .WithOutline(P::Cyan, 3));
        // Has no border either, so it stays round only in a square rect, which MakeSlider gives
        // it.
        engine::Sprites::Register("ui_knob", d);
    }
}

}  // namespace

// The group is a function-local static, so every call reaches the same one, and scenes can each
// call this without keeping track of who came first.
void RegisterUiSprites() {
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
}

}  // namespace content::ui
