#pragma once
// Glyph atlases: one texture per font file and pixel size, glyphs added as they are first
// needed. A font that cannot be opened is reported once and yields no atlas. The atlases are
// shared by every runtime (they are pixels of a file); which files a runtime's texts use is
// that runtime's.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class FontFace;

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // pixel rect in the atlas (w = 0: nothing to draw)
    float offsetX = 0;               // from the pen position, pixels
    float offsetY = 0;               // from the line top, pixels (down)
    float advance = 0;
};

class FontAtlas {
public:
    // The atlas for the current runtime's face at `pixelSize` (clamped to 4..512), or null when
    // its font is missing.
    static FontAtlas* Get(bool bold, int pixelSize);
    // The current runtime's font files (DejaVu Sans by default; none: MissingReferenceError);
    // a file set again is tried again even if it failed before.
    static void SetFontFiles(const std::string& regular, const std::string& bold);
    static const std::string& FontFile(bool bold);
    static void ReleaseAll();

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const Glyph& GetGlyph(char32_t c);
    float Kerning(char32_t a, char32_t b);
    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineSkip_; }
    float fontHeight() const { return height_; }
    // Uploads new glyphs; the id may change when the atlas grows.
    TextureId texture();
    int width() const { return width_; }
    int height() const { return atlasHeight_; }

private:
    FontAtlas(std::unique_ptr<FontFace> face, int pixelSize);
    Glyph Rasterize(char32_t c);
    bool Reserve(int w, int h, int& x, int& y);

    std::unique_ptr<FontFace> face_;
    int pixelSize_;
    float ascent_ = 0, lineSkip_ = 0, height_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint32_t> pixels_;
    int width_ = 512, atlasHeight_ = 128;
    int cursorX_ = 1, cursorY_ = 1, rowH_ = 0;
    TextureId texture_ = 0;
    bool dirty_ = true;
    bool fullWarned_ = false;
};

}  // namespace engine
