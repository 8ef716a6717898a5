#pragma once
// One font file at one pixel size, as the glyph atlases need it: metrics, kerning and each
// glyph's coverage. The font library's calls live in its back end (TtfFace.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFace {
public:
    struct GlyphMetrics {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        int advance = 0;
    };

    // Null, with `error` saying why (the library or the file), when it cannot be opened.
    static std::unique_ptr<FontFace> Open(const std::string& file, int pixelSize, std::string& error);

    virtual ~FontFace() = default;
    virtual float ascent() const = 0;
    virtual float lineSkip() const = 0;
    virtual float height() const = 0;
    virtual bool Provides(char32_t c) const = 0;
    virtual bool Metrics(char32_t c, GlyphMetrics& out) const = 0;
    // The glyph drawn white: its alpha, one byte per pixel, row major, `width` x `height`.
    virtual bool Render(char32_t c, std::vector<std::uint8_t>& alpha, int& width, int& height) const = 0;
    virtual float Kerning(char32_t a, char32_t b) const = 0;
};

}  // namespace engine
