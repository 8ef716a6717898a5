#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::string g_regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string g_bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Kept until the program ends (not destroyed at exit: the texture store may be gone by then).
std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>>& Cache() {
    static auto* cache = new std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>>();
    return *cache;
}
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}
constexpr int kMaxAtlasHeight = 4096;
}  // namespace

void FontAtlas::SetFontFiles(const std::string& regular, const std::string& bold) {
    ReleaseAll();
    g_regular = regular;
    g_bold = bold;
}

const std::string& FontAtlas::FontFile(bool bold) { return bold ? g_bold : g_regular; }

void FontAtlas::ReleaseAll() {
    Cache().clear();
    Reported().clear();
}

FontAtlas* FontAtlas::Get(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(bold, pixelSize);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    const std::string& file = FontFile(bold);
    if (Reported().count(file)) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("Text: the font library did not start ({0}); texts draw nothing", TTF_GetError());
        Reported().insert(file);
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        Log::Error("Text: cannot open the font '{0}' ({1}); texts in it draw nothing", file, TTF_GetError());
        Reported().insert(file);
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    auto* atlas = new FontAtlas(font, pixelSize);
    cache.emplace(key, std::unique_ptr<FontAtlas>(atlas));
    return atlas;
}

FontAtlas::FontAtlas(void* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    auto* f = static_cast<TTF_Font*>(font_);
    ascent_ = static_cast<float>(TTF_FontAscent(f));
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(f));
    height_ = static_cast<float>(TTF_FontHeight(f));
    if (pixelSize_ > 64) width_ = 1024;
    if (pixelSize_ > 160) width_ = 2048;
    atlasHeight_ = std::max(128, pixelSize_ * 2);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(atlasHeight_), 0x00000000u);
    // The printable ASCII set up front: most texts need nothing else.
    for (char32_t c = 32; c < 127; ++c) GetGlyph(c);
}

FontAtlas::~FontAtlas() {
    if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
    if (texture_) TextureStore::Release(texture_);
}

bool FontAtlas::Reserve(int w, int h, int& x, int& y) {
    if (w + 2 > width_) return false;
    if (cursorX_ + w + 1 > width_) {
        cursorX_ = 1;
        cursorY_ += rowH_ + 1;
        rowH_ = 0;
    }
    while (cursorY_ + h + 1 > atlasHeight_) {
        if (atlasHeight_ * 2 > kMaxAtlasHeight) return false;
        atlasHeight_ *= 2;
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(atlasHeight_), 0x00000000u);
        if (texture_) {
            TextureStore::Release(texture_);  // the size changed: a new texture
            texture_ = 0;
        }
    }
    x = cursorX_;
    y = cursorY_;
    cursorX_ += w + 1;
    rowH_ = std::max(rowH_, h);
    return true;
}

Glyph FontAtlas::Rasterize(char32_t c) {
    Glyph g;
    auto* f = static_cast<TTF_Font*>(font_);
    const Uint32 ch = static_cast<Uint32>(c);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(f, ch)) {
        if (c == U'\uFFFD' || !TTF_GlyphIsProvided32(f, 0xFFFD)) return g;
        return GetGlyph(U'\uFFFD');
    }
    if (TTF_GlyphMetrics32(f, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = static_cast<float>(advance);
    if (c == U' ' || c == U'\t') return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, ch, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return g;
    // Trim the transparent border so the atlas holds only ink.
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            if (bytes[y * rgba->pitch + x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int ax = 0, ay = 0;
        if (Reserve(w, h, ax, ay)) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t a = bytes[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
                    pixels_[static_cast<std::size_t>(ay + y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(ax + x)] = 0xFFFFFF00u | a;
                }
            }
            g.x = ax;
            g.y = ay;
            g.w = w;
            g.h = h;
            g.offsetX = static_cast<float>(std::min(0, minx) + x0);
            g.offsetY = static_cast<float>(y0);
            dirty_ = true;
        } else if (!fullWarned_) {
            fullWarned_ = true;
            Log::Warning("Text: the glyph atlas for size {0} is full; further glyphs are not drawn", pixelSize_);
        }
    }
    SDL_FreeSurface(rgba);
    return g;
}

const Glyph& FontAtlas::GetGlyph(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    Glyph g = Rasterize(c);
    return glyphs_.emplace(c, g).first->second;
}

float FontAtlas::Kerning(char32_t a, char32_t b) {
    return static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(static_cast<TTF_Font*>(font_), static_cast<Uint32>(a), static_cast<Uint32>(b)));
}

TextureId FontAtlas::texture() {
    if (!texture_) {
        texture_ = TextureStore::Create(width_, atlasHeight_, pixels_);
        dirty_ = false;
    } else if (dirty_) {
        TextureStore::Update(texture_, width_, atlasHeight_, pixels_);
        dirty_ = false;
    }
    return texture_;
}

}  // namespace engine
