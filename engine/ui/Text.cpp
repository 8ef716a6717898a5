/*
 * Lays out and draws text held by two kinds of component, one filling a rectangle on a canvas and
 * one standing in the world. Both collect their fields into a TextSettings and call LayoutText
 * only when these or the text version differ from the cached copy; the canvas kind also compares
 * its box. Drawing then passes the cached quads to EmitTextQuads with a lambda that maps layout
 * units to screen pixels. The settings carry an opaque colour, and its alpha is multiplied in
 * while drawing. Enabled world texts share one list, kept by OnEnable and OnDisable.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

// ---- Text ----

Text::Text() { color_ = Color(0.196f, 0.196f, 0.196f, 1.0f); }

void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    ++textVersion_;
}

float Text::CanvasScale() const {
    Canvas* c = GetComponentInParent<Canvas>(true);
    return c ? c->rootCanvas()->scaleFactor() : 1.0f;
}

TextSettings Text::Settings(float pixelsPerUnit) const {
    TextSettings s;
    s.fontSize = fontSize;
    s.pixelsPerUnit = pixelsPerUnit;
    s.bold = bold;
    s.color = color_.WithAlpha(1.0f);  // alpha applies at drawing, so fades do not lay out again
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.characterSpacing = characterSpacing_;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.maxVisibleCharacters = maxVisibleCharacters;
    return s;
}

// Keeps one layout, so asking for another scale replaces it and changes what earlier returned
// references show. cachedVersion_ starts at 0 and textVersion_ at 1, which forces a layout on the
// first call.
const TextLayoutResult& Text::LayoutFor(float pixelsPerUnit) {
    const TextSettings s = Settings(pixelsPerUnit);
    RectTransform* rt = rectTransform();
    const Vector2 box = rt ? rt->rect().size() : Vector2(0, 0);
    if (cachedVersion_ != textVersion_ || !(s == cachedSettings_) || box != cachedBox_) {
        LayoutText(text_, s, box, layout_);
        cachedSettings_ = s;
        cachedBox_ = box;
        cachedVersion_ = textVersion_;
    }
    return layout_;
}

const TextLayoutResult& Text::layout() { return LayoutFor(CanvasScale()); }

void Text::Rebuild() {
    cachedVersion_ = 0;
    layout();
}

// Lays out into a local result, so the cached layout used for drawing is untouched, but each call
// pays for a full layout.
float Text::preferredWidth() {
    TextSettings s = Settings(CanvasScale());
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayoutResult r;
    LayoutText(text_, s, {0, 0}, r);
    return r.width;
}

float Text::preferredHeight() {
    TextSettings s = Settings(CanvasScale());
    s.verticalOverflow = VerticalWrapMode::Overflow;
    RectTransform* rt = rectTransform();
    TextLayoutResult r;
    LayoutText(text_, s, {rt ? rt->rect().width : 0.0f, 0.0f}, r);
    return r.height;
}

void Text::Draw(DrawList& list, const DrawItem& item, UiMeshBuilder&, const UiDrawContext& ctx, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const TextLayoutResult& l = LayoutFor(ctx.canvasScale);
    if (l.quads.empty()) return;
    Color multiply = tint_;
    multiply.a *= alpha * color_.a;
    if (multiply.a <= 0.0f) return;
    const Rect r = rt->rect();
    const Matrix4& m = transform().localToWorldMatrix();
    const float screenH = ctx.screenHeight;
    // Layout y runs down from the top edge while the rect's y runs up, hence yMax - p.y; screenH -
    // w.y then turns the result to y down. With yMax 50, p.y 10, an identity matrix and a screen
    // 600 high, the point lands at 560.
    EmitTextQuads(l, list, item, multiply, [&](Vector2 p) {
        const Vector4 w = m * Vector4(r.xMin() + p.x, r.yMax() - p.y, 0.0f, 1.0f);
        return Vector2(w.x, screenH - w.y);
    });
}

// ---- TextMesh ----

namespace {
std::vector<TextMesh*>& WorldTexts() {
    static std::vector<TextMesh*> list;
    return list;
}
}  // namespace

const std::vector<TextMesh*>& TextMesh::Active() { return WorldTexts(); }

void TextMesh::OnEnable() {
    // The search keeps a second enable from listing the text twice. Active() hands out this same
    // vector, so enabling or disabling a text while walking it invalidates the iterators.
    if (std::find(WorldTexts().begin(), WorldTexts().end(), this) == WorldTexts().end()) WorldTexts().push_back(this);
}

void TextMesh::OnDisable() { std::erase(WorldTexts(), this); }

const TextLayoutResult& TextMesh::layout(float pixelsPerUnit) {
    TextSettings s;
    s.fontSize = fontSize;
    // Raster sizes in steps of 4 pixels, so a zooming camera does not make an atlas per pixel.
    const float px = std::max(4.0f, std::round(fontSize * pixelsPerUnit / 4.0f) * 4.0f);
    // LayoutText multiplies by the font size again and gets px back. Size 0.5 at 90 pixels per
    // unit is 45, rounded to 44 and passed as 88, so nearby zooms give equal settings and keep the
    // cache.
    s.pixelsPerUnit = fontSize > 0 ? px / fontSize : 1.0f;
    s.bold = bold;
    s.color = color_.WithAlpha(1.0f);
    s.alignment = alignment;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.characterSpacing = characterSpacing;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    if (cachedVersion_ != version_ || !(s == cachedSettings_)) {
        LayoutText(text_, s, {0, 0}, layout_);
        cachedSettings_ = s;
        cachedVersion_ = version_;
    }
    return layout_;
}

void TextMesh::Draw(DrawList& list, const RenderContext& ctx) {
    if (text_.empty() || color_.a <= 0.0f) return;
    const float ppu = ctx.pixelsPerUnit > 0 ? ctx.pixelsPerUnit * std::max(0.01f, transform().lossyScale().y) : 40.0f;
    const TextLayoutResult& l = layout(ppu);
    if (l.quads.empty()) return;
    // The anchor counts row by row: MiddleRight is 5, so h is 2 and v is 1, which shifts the block
    // left by its whole width and up by half its height.
    const int h = static_cast<int>(anchor) % 3, v = static_cast<int>(anchor) / 3;
    const float ax = -l.width * 0.5f * static_cast<float>(h);
    const float ay = l.height * 0.5f * static_cast<float>(v);
    const Matrix4& m = transform().localToWorldMatrix();
    DrawItem item;
    item.pass = DrawPass::World;
    item.sortingLayer = static_cast<std::int16_t>(sortingLayer);
    item.sortingOrder = sortingOrder;
    item.depth = ctx.Project(transform().position()).z;
    EmitTextQuads(l, list, item, Color(1, 1, 1, color_.a), [&](Vector2 p) {
        const Vector3 w = Vector3(m * Vector4(ax + p.x, ay - p.y, 0.0f, 1.0f));
        return Vector2(ctx.Project(w));
    });
}

}  // namespace engine
