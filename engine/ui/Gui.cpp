/*
 * Turns immediate-mode calls into quads and text for the overlay pass. BeginPass stores the draw
 * list and resets Gui::matrix and Gui::color; until EndPass clears it, Box, Label and TextArea go
 * through DrawRect and DrawText, which map their points through the matrix. Outside that span both
 * return without drawing. Apart from this, GuiBehaviour objects enter and remove themselves in one
 * shared list that All exposes.
 */
#include "engine/ui/Gui.h"

#include <algorithm>

namespace engine {

namespace {
DrawList* g_list = nullptr;
const RenderContext* g_ctx = nullptr;
std::vector<GuiBehaviour*>& Behaviours() {
    static std::vector<GuiBehaviour*> list;
    return list;
}

Vector2 ToScreen(Vector2 p) {
    const Vector4 w = Gui::matrix * Vector4(p.x, p.y, 0.0f, 1.0f);
    return {w.x, w.y};
}

// Length of the matrix's second column, the image of the y axis: a scale of (2, 3, 1) gives 3. A
// zero or non-finite length falls back to 1.
float MatrixScale() {
    const float s = glm::length(Vector3(Gui::matrix[1]));
    return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

DrawItem OverlayItem() {
    DrawItem item;
    item.pass = DrawPass::Overlay;
    return item;
}

void DrawText(const Rect& rect, const std::string& text, const GuiStyle& style) {
    if (!g_list || text.empty()) return;
    Rect inner(rect.x + style.padding.left, rect.y + style.padding.top,
               rect.width - style.padding.left - style.padding.right,
               rect.height - style.padding.top - style.padding.bottom);
    TextSettings s;
    s.fontSize = style.fontSize;
    s.pixelsPerUnit = MatrixScale();
    s.bold = style.bold;
    // The style's alpha is left out here and goes into multiply below, so that it counts once.
    s.color = style.textColor.WithAlpha(1.0f);
    s.alignment = style.alignment;
    s.horizontalOverflow = style.wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Truncate;
    s.richText = style.richText;
    static thread_local TextLayoutResult layout;
    // Padding may exceed the rect: a width of 6 with 4 on each side leaves -2, which becomes 1.
    LayoutText(text, s, {std::max(1.0f, inner.width), std::max(1.0f, inner.height)}, layout);
    Color multiply = Gui::color;
    multiply.a *= style.textColor.a;
    DrawItem item = OverlayItem();
    // Text past the bottom of the area is clipped, as a scrolled text area would be.
    const Vector2 c0 = ToScreen(rect.min()), c1 = ToScreen(rect.max());
    // min and fabs keep the clip box valid when the matrix mirrors an axis: x from 10 to 30 under
    // a scale of -1 gives clipX -30 and clipW 20.
    item.clipX = std::min(c0.x, c1.x);
    item.clipY = std::min(c0.y, c1.y);
    item.clipW = std::fabs(c1.x - c0.x);
    item.clipH = std::fabs(c1.y - c0.y);
    EmitTextQuads(layout, *g_list, item, multiply,
                  [&](Vector2 p) { return ToScreen(Vector2(inner.x + p.x, inner.y + p.y)); });
}
}  // namespace

void Gui::BeginPass(DrawList* list, const RenderContext* ctx) {
    g_list = list;
    g_ctx = ctx;
    // A matrix or colour set in an earlier pass must not carry over into this one.
    matrix = Matrix4(1.0f);
    color = Color::White();
}

void Gui::EndPass() {
    g_list = nullptr;
    g_ctx = nullptr;
}

GuiStyle Gui::boxStyle() {
    GuiStyle s;
    s.alignment = TextAnchor::UpperCenter;
    s.padding = {4, 4, 4, 4};
    s.background = Color(0.1f, 0.1f, 0.1f, 0.85f);
    return s;
}

GuiStyle Gui::textAreaStyle() {
    GuiStyle s;
    s.wordWrap = true;
    s.padding = {4, 4, 4, 4};
    s.background = Color(0.05f, 0.05f, 0.05f, 0.35f);
    return s;
}

// Draws c as given; callers that want Gui::color multiply it in first.
void Gui::DrawRect(const Rect& rect, const Color& c) {
    if (!g_list || c.a <= 0.0f) return;
    const Vector2 p0 = ToScreen({rect.x, rect.y}), p1 = ToScreen({rect.xMax(), rect.y});
    const Vector2 p2 = ToScreen({rect.xMax(), rect.yMax()}), p3 = ToScreen({rect.x, rect.yMax()});
    const std::uint32_t rgba = c.ToRGBA32();
    const DrawVertex v[4] = {
        {p0.x, p0.y, 0, 0, rgba}, {p1.x, p1.y, 1, 0, rgba}, {p2.x, p2.y, 1, 1, rgba}, {p3.x, p3.y, 0, 1, rgba}};
    g_list->AddQuad(OverlayItem(), v);
}

void Gui::Box(const Rect& rect, const std::string& text) {
    const GuiStyle s = boxStyle();
    DrawRect(rect, s.background * color);
    DrawText(rect, text, s);
}

void Gui::Label(const Rect& rect, const std::string& text, const GuiStyle& style) {
    if (style.background.a > 0) DrawRect(rect, style.background * color);
    DrawText(rect, text, style);
}

void Gui::Label(const Rect& rect, const std::string& text) { Label(rect, text, GuiStyle{}); }

std::string Gui::TextArea(const Rect& rect, const std::string& text, const GuiStyle& style) {
    // Only the background falls back to textAreaStyle. Wrapping and padding come from the style
    // passed in, so a default GuiStyle gets neither.
    const Color bg = style.background.a > 0 ? style.background : textAreaStyle().background;
    DrawRect(rect, bg * color);
    DrawText(rect, text, style);
    return text;
}

GuiBehaviour::GuiBehaviour() { Behaviours().push_back(this); }

GuiBehaviour::~GuiBehaviour() { std::erase(Behaviours(), this); }

// This is the live list: creating or destroying a GuiBehaviour while iterating over it invalidates
// the iterators.
const std::vector<GuiBehaviour*>& GuiBehaviour::All() { return Behaviours(); }

}  // namespace engine
