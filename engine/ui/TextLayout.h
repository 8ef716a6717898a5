#pragma once
// Text layout shared by interface texts, world texts and the overlay: rich colour tags,
// wrapping, alignment, character spacing and line spacing, in the caller's units.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode : std::uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : std::uint8_t { Truncate, Overflow };

struct RichChar {
    char32_t code;
    Color color;
};

class RichText {
public:
    // Decodes UTF-8 and, with `rich`, the tags <color=#RRGGBB>, <color=#RRGGBBAA>,
    // <color=name> (also quoted) and </color>, which nest. Anything else that looks like a
    // tag stays as text; a stray </color> is dropped.
    static void Parse(std::string_view text, const Color& base, bool rich, std::vector<RichChar>& out);
    // The text without its tags (UTF-8).
    static std::string Strip(std::string_view text);
    // How many characters are shown (tags not counted).
    static int VisibleLength(std::string_view text);
    // A colour by tag value ("#RRGGBB", "#RRGGBBAA", "#RGB" or a name); false if unknown.
    static bool ParseColor(std::string_view value, Color& out);
};

struct TextSettings {
    float fontSize = 36;      // layout units per em
    float pixelsPerUnit = 1;  // how large one layout unit is on the screen, for the raster
    bool bold = false;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float characterSpacing = 0;  // extra space between characters, hundredths of an em
    float lineSpacing = 1;       // multiple of the font's line height
    bool richText = true;
    int maxVisibleCharacters = -1;  // -1: all
    bool operator==(const TextSettings&) const = default;
};

struct GlyphQuad {
    Vector2 min, max;  // layout units, from the rect's top-left corner, y down
    Vector2 uvMin, uvMax;
    Color color;
};

struct TextLine {
    int firstQuad = 0, quadCount = 0;
    float width = 0;  // ink advance, spacing between characters included
    float top = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // all lines, before truncation
    TextureId texture = 0;
    bool fontMissing = false;
};

// Lays `text` out in a box of `box` layout units (a width or height of 0 or less means no
// limit on that axis).
void LayoutText(std::string_view text, const TextSettings& settings, Vector2 box, TextLayoutResult& out);

// Emits laid-out quads into a draw list, each colour times `multiply`, mapping layout units to
// screen pixels through `toScreen` (from x right, y down from the box's top-left corner).
template <class ToScreen>
void EmitTextQuads(const TextLayoutResult& layout, DrawList& list, DrawItem item, const Color& multiply,
                   ToScreen&& toScreen) {
    if (layout.quads.empty() || layout.texture == 0) return;
    static thread_local std::vector<DrawVertex> verts;
    static thread_local std::vector<std::uint32_t> idx;
    verts.clear();
    idx.clear();
    for (const GlyphQuad& q : layout.quads) {
        const Color c = q.color * multiply;
        if (c.a <= 0.0f) continue;
        const std::uint32_t rgba = c.ToRGBA32();
        const auto base = static_cast<std::uint32_t>(verts.size());
        const Vector2 p[4] = {toScreen(Vector2(q.min.x, q.min.y)), toScreen(Vector2(q.max.x, q.min.y)),
                              toScreen(Vector2(q.max.x, q.max.y)), toScreen(Vector2(q.min.x, q.max.y))};
        verts.push_back({p[0].x, p[0].y, q.uvMin.x, q.uvMin.y, rgba});
        verts.push_back({p[1].x, p[1].y, q.uvMax.x, q.uvMin.y, rgba});
        verts.push_back({p[2].x, p[2].y, q.uvMax.x, q.uvMax.y, rgba});
        verts.push_back({p[3].x, p[3].y, q.uvMin.x, q.uvMax.y, rgba});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
    }
    if (idx.empty()) return;
    item.texture = layout.texture;
    list.Add(item, verts.data(), static_cast<std::uint32_t>(verts.size()), idx.data(),
             static_cast<std::uint32_t>(idx.size()));
}

}  // namespace engine
