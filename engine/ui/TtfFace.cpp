// Font faces on SDL2_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/ui/FontFace.h"

namespace engine {

namespace {

// Owns the TTF_Font and closes it on destruction. Copying is deleted because two owners would
// close the same font twice.
class TtfFace final : public FontFace {
public:
    // Hinting is set before any glyph is measured or rendered, so metrics and bitmaps come from
    // the same setting.
    explicit TtfFace(TTF_Font* font) : font_(font) { TTF_SetFontHinting(font_, TTF_HINTING_LIGHT); }
    ~TtfFace() override { TTF_CloseFont(font_); }
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    float ascent() const override { return static_cast<float>(TTF_FontAscent(font_)); }
    float lineSkip() const override { return static_cast<float>(TTF_FontLineSkip(font_)); }
    float height() const override { return static_cast<float>(TTF_FontHeight(font_)); }
    bool Provides(char32_t c) const override { return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(c)) != 0; }

    bool Metrics(char32_t c, GlyphMetrics& m) const override {
        return TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance) == 0;
    }

    bool Render(char32_t c, std::vector<std::uint8_t>& alpha, int& width, int& height) const override {
        // The glyph is drawn in white and only its alpha is kept as coverage, which leaves the
        // colour to be applied later.
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
        if (!s) return false;
        // RGBA32 puts the bytes in the order R, G, B, A on either endianness, so byte 3 of a pixel
        // is its alpha.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return false;
        width = rgba->w;
        height = rgba->h;
        alpha.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Source rows are pitch bytes apart, while the output is packed. With width 5 and
                // pitch 20, pixel (2, 1) is read from byte 31 and stored at index 7.
                alpha[static_cast<std::size_t>(y * width + x)] = bytes[y * rgba->pitch + x * 4 + 3];
            }
        }
        SDL_FreeSurface(rgba);
        return true;
    }

    float Kerning(char32_t a, char32_t b) const override {
        return static_cast<float>(
            TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(a), static_cast<Uint32>(b)));
    }

private:
    TTF_Font* font_;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& file, int pixelSize, std::string& error) {
    // Starts the library on the first open only; later calls find it running. Failures return null
    // with the reason in error, which is left unchanged on success.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("the font library did not start (") + TTF_GetError() + "); texts draw nothing";
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        error = "cannot open the font '" + file + "' (" + TTF_GetError() + "); texts in it draw nothing";
        return nullptr;
    }
    return std::make_unique<TtfFace>(font);
}

}  // namespace engine
