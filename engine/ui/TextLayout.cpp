/*
 * Turns a UTF-8 string into coloured, textured glyph quads. RichText::Parse resolves the colour
 * tags into one code point and colour per character; LayoutText then breaks these into line
 * ranges, measures each line, aligns it and emits its quads. Glyph metrics come in atlas pixels
 * and are scaled by k into the caller's layout units. The breaking, measuring and emitting loops
 * must add advance, kerning and spacing in the same way, or wrapping and alignment would disagree
 * with the drawn glyphs. Scratch vectors are thread_local and cleared before use, so their memory
 * is reused between calls.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

namespace {

// Decodes one UTF-8 sequence at `i`; malformed bytes become U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    // Reads without a bounds check, so i must be below s.size(); Parse's loop condition ensures
    // it. At least one byte is consumed per call, which keeps that loop moving.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 && b0 < 0xF8 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3
    // further bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = U+00E9.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded afresh by the next call: C3 41
        // yields U+FFFD and then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A tag at `i` (which holds '<'): its length and what it does, or 0 when it is no tag.
std::size_t MatchTag(std::string_view s, std::size_t i, bool& close, Color& color) {
    // Takes the nearest '>', even past another '<'. In "a < b <color=red>" the first '<' gets the
    // body " b <color=red", matches nothing and stays text; the second is then tried by itself and
    // matches.
    const std::size_t end = s.find('>', i);
    if (end == std::string_view::npos) return 0;
    std::string_view body = s.substr(i + 1, end - i - 1);
    if (EqualsNoCase(body, "/color")) {
        close = true;
        return end - i + 1;
    }
    if (body.size() > 6 && EqualsNoCase(body.substr(0, 6), "color=")) {
        std::string_view value = body.substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        if (!RichText::ParseColor(value, color)) return 0;
        close = false;
        return end - i + 1;
    }
    return 0;
}

}  // namespace

// Writes out only when it returns true. Names compare without regard to ASCII case.
bool RichText::ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        int d[8];
        // This length check also keeps the loop below within the eight entries of d.
        if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return false;
        for (std::size_t k = 0; k < v.size(); ++k) {
            d[k] = HexDigit(v[k]);
            if (d[k] < 0) return false;
        }
        // In the short forms one digit spans the whole channel: 8 / 15 equals 0x88 / 255, the same
        // as doubling the digit.
        if (v.size() <= 4) {
            out = Color(d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, v.size() == 4 ? d[3] / 15.0f : 1.0f);
        } else {
            out = Color((d[0] * 16 + d[1]) / 255.0f, (d[2] * 16 + d[3]) / 255.0f, (d[4] * 16 + d[5]) / 255.0f,
                        v.size() == 8 ? (d[6] * 16 + d[7]) / 255.0f : 1.0f);
        }
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},       {"yellow", {1, 0.922f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.627f, 0.125f, 0.941f, 1}},
    };
    for (const Named& n : kNames) {
        if (EqualsNoCase(v, n.name)) {
            out = n.color;
            return true;
        }
    }
    return false;
}

void RichText::Parse(std::string_view s, const Color& base, bool rich, std::vector<RichChar>& out) {
    out.clear();
    static thread_local std::vector<Color> stack;
    stack.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            bool close = false;
            Color c;
            if (std::size_t n = MatchTag(s, i, close, c)) {
                if (close) {
                    if (!stack.empty()) stack.pop_back();
                } else {
                    // An inner tag replaces the outer colour rather than blending with it; only
                    // the base alpha is multiplied in. A tag alpha of 0.5 over a base alpha of 0.5
                    // gives 0.25.
                    stack.push_back(Color(c.r, c.g, c.b, c.a * base.a));
                }
                i += n;
                continue;
            }
        }
        const char32_t code = NextCodepoint(s, i);
        out.push_back(RichChar{code, stack.empty() ? base : stack.back()});
    }
}

std::string RichText::Strip(std::string_view text) {
    std::vector<RichChar> chars;
    Parse(text, Color::White(), true, chars);
    std::string out;
    for (const RichChar& c : chars) AppendUtf8(out, c.code);
    return out;
}

// Spaces and line breaks count as well, matching the counter LayoutText compares with
// maxVisibleCharacters when rich text is on.
int RichText::VisibleLength(std::string_view text) {
    std::vector<RichChar> chars;
    Parse(text, Color::White(), true, chars);
    return static_cast<int>(chars.size());
}

void LayoutText(std::string_view text, const TextSettings& st, Vector2 box, TextLayoutResult& out) {
    out.quads.clear();
    out.lines.clear();
    out.width = out.height = 0;
    out.texture = 0;
    out.fontMissing = false;
    if (!(st.fontSize > 0.0f) || !std::isfinite(st.fontSize)) return;
    static thread_local std::vector<RichChar> chars;
    RichText::Parse(text, st.color, st.richText, chars);
    const float ppu = st.pixelsPerUnit > 0.0f && std::isfinite(st.pixelsPerUnit) ? st.pixelsPerUnit : 1.0f;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(st.fontSize * ppu)), 4, 512);
    FontAtlas* atlas = FontAtlas::Get(st.bold, pixelSize);
    if (!atlas) {
        out.fontMissing = true;
        return;
    }
    // Checked after the atlas lookup, so fontMissing is reported for an empty text too.
    if (chars.empty()) return;
    // Uses the atlas's own size, so the clamp above affects sharpness and not the laid-out size:
    // font size 600 at scale 1 asks for 512 pixels, and with such an atlas k is about 1.17.
    const float k = st.fontSize / static_cast<float>(atlas->pixelSize());  // layout units per pixel
    const float spacing = st.characterSpacing * 0.01f * st.fontSize;
    const float lineH = atlas->lineHeight() * k * st.lineSpacing;
    const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap && box.x > 0.0f;
    // The small tolerance keeps rounding from wrapping a text whose box is exactly as wide as the
    // text.
    const float maxW = wrap ? box.x + 1e-3f : 1e30f;

    // Break into lines: [start, end) ranges of `chars`.
    struct Range {
        std::size_t start, end;
    };
    static thread_local std::vector<Range> ranges;
    ranges.clear();
    std::size_t lineStart = 0, i = 0;
    float pen = 0;
    std::size_t lastSpace = SIZE_MAX;
    while (i < chars.size()) {
        const char32_t c = chars[i].code;
        if (c == U'\n') {
            ranges.push_back({lineStart, i});
            lineStart = ++i;
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const Glyph& g = atlas->GetGlyph(c);
        float left = pen;
        if (i > lineStart) left += spacing + atlas->Kerning(chars[i - 1].code, c) * k;
        const float right = left + g.advance * k;
        // Requiring i > lineStart lets a glyph wider than the box stand alone on its line; without
        // it the loop would break at the same character forever. Spaces do not start a wrap and
        // may hang past the edge.
        if (wrap && i > lineStart && right > maxW && c != U' ') {
            // Goes back to the word after the last space and measures it again on the new line. If
            // 'd' in "ab cd" does not fit, the line is [0, 2) and i returns to 3, leaving the
            // space at 2 in no line. A word without a space before it is split at i and loses
            // nothing.
            if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
                ranges.push_back({lineStart, lastSpace});
                i = lineStart = lastSpace + 1;
            } else {
                ranges.push_back({lineStart, i});
                lineStart = i;
            }
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        pen = right;
        if (c == U' ') lastSpace = i;
        ++i;
    }
    // Added unconditionally, so a text ending in a line break has an empty last line that counts
    // towards the height.
    ranges.push_back({lineStart, chars.size()});

    out.height = static_cast<float>(ranges.size()) * lineH;
    std::size_t shown = ranges.size();
    if (st.verticalOverflow == VerticalWrapMode::Truncate && box.y > 0.0f) {
        // Lines that do not fit are dropped, but the first always shows.
        shown =
            std::clamp<std::size_t>(static_cast<std::size_t>(std::floor((box.y + 1e-3f) / lineH)), 1, ranges.size());
    }

    const TextureId texture = atlas->texture();  // after every glyph above is in the atlas
    // The breaking loop has fetched each glyph used below, so no new one is requested after the
    // texture and size are read.
    const float invW = 1.0f / static_cast<float>(atlas->width());
    const float invH = 1.0f / static_cast<float>(atlas->height());
    const float shownH = static_cast<float>(shown) * lineH;
    float maxLine = 0;
    // Line widths first (trailing spaces do not count), for the alignment.
    static thread_local std::vector<float> widths;
    widths.clear();
    // Measures dropped lines as well, so the reported width does not depend on truncation.
    for (std::size_t l = 0; l < ranges.size(); ++l) {
        float p = 0, inkEnd = 0;
        for (std::size_t j = ranges[l].start; j < ranges[l].end; ++j) {
            const char32_t c = chars[j].code;
            if (j > ranges[l].start) p += spacing + atlas->Kerning(chars[j - 1].code, c) * k;
            p += atlas->GetGlyph(c).advance * k;
            if (c != U' ') inkEnd = p;
        }
        widths.push_back(inkEnd);
        maxLine = std::max(maxLine, inkEnd);
    }
    out.width = maxLine;
    const int h = static_cast<int>(st.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int v = static_cast<int>(st.alignment) / 3;  // 0 top, 1 middle, 2 bottom
    const float boxW = box.x > 0.0f ? box.x : maxLine;
    const float boxH = box.y > 0.0f ? box.y : shownH;
    // Aligns the lines that are shown, not the full height. Two lines of 30 in a box of 100 start
    // at 20; three in a box of 50 start at -20 and stick out equally above and below.
    const float y0 = v == 0 ? 0.0f : v == 1 ? (boxH - shownH) * 0.5f : boxH - shownH;

    int visible = 0;
    for (std::size_t l = 0; l < ranges.size(); ++l) {
        TextLine line;
        line.width = widths[l];
        line.top = y0 + static_cast<float>(l) * lineH;
        line.firstQuad = static_cast<int>(out.quads.size());
        const float x0 = h == 0 ? 0.0f : h == 1 ? (boxW - line.width) * 0.5f : boxW - line.width;
        float p = 0;
        for (std::size_t j = ranges[l].start; j < ranges[l].end; ++j) {
            const char32_t c = chars[j].code;
            if (j > ranges[l].start) p += spacing + atlas->Kerning(chars[j - 1].code, c) * k;
            const Glyph& g = atlas->GetGlyph(c);
            ++visible;
            // Hidden characters still advance the pen, and line widths ignore the limit, so
            // revealing a text step by step does not move the glyphs already shown.
            const bool hidden = st.maxVisibleCharacters >= 0 && visible > st.maxVisibleCharacters;
            if (l < shown && !hidden && g.w > 0) {
                GlyphQuad q;
                q.min = {x0 + p + g.offsetX * k, line.top + g.offsetY * k};
                q.max = q.min + Vector2(static_cast<float>(g.w), static_cast<float>(g.h)) * k;
                q.uvMin = {static_cast<float>(g.x) * invW, static_cast<float>(g.y) * invH};
                q.uvMax = {static_cast<float>(g.x + g.w) * invW, static_cast<float>(g.y + g.h) * invH};
                q.color = chars[j].color;
                out.quads.push_back(q);
            }
            p += g.advance * k;
        }
        // A line break or a space eaten by the wrap is a character of the source text too.
        if (l + 1 < ranges.size() && ranges[l + 1].start == ranges[l].end + 1) ++visible;
        line.quadCount = static_cast<int>(out.quads.size()) - line.firstQuad;
        if (l < shown) out.lines.push_back(line);
    }
    // With no quads, as for a text of spaces, the texture stays 0.
    out.texture = out.quads.empty() ? 0 : texture;
}

}  // namespace engine
