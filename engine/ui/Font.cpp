/*
 * Rasterizes glyphs on first use into a shared pixel buffer per font file and size, and hands that
 * buffer to the renderer as a texture. Get finds or builds the atlas, GetGlyph fills it through
 * Rasterize and Reserve, and texture() uploads what has changed. Text should therefore fetch its
 * glyphs before asking for the texture, since a new glyph can enlarge the atlas and replace the
 * texture id.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/FontFace.h"

namespace engine {

namespace {

// One runtime's font files; a single with no frame phase of its own.
struct FontFiles final : Subsystem {
    void Run(FramePhase, float) override {}
    const char* subsystemName() const override { return "Font files"; }
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Used when there is no current runtime or it has no font files of its own.
const FontFiles kDefaultFiles;

const FontFiles& Files() {
    const Runtime* rt = Runtime::CurrentOrNull();
    const FontFiles* f = rt ? rt->Single<FontFiles>() : nullptr;
    return f ? *f : kDefaultFiles;
}

// Kept until the program ends (not destroyed at exit: the texture store may be gone by then).
// By file, then by pixel size.
using AtlasCache = std::map<std::string, std::map<int, std::unique_ptr<FontAtlas>>, std::less<>>;
AtlasCache& Cache() {
    static auto* cache = new AtlasCache();
    return *cache;
}
// Files that failed to open. Get consults this to avoid reopening and logging the same file on
// each request.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}
constexpr int kMaxAtlasHeight = 4096;
}  // namespace

// Existing atlases stay cached under their path, so setting the same path again does not reload a
// file that already opened.
void FontAtlas::SetFontFiles(const std::string& regular, const std::string& bold) {
    FontFiles& f = Runtime::Current().KeptSingle<FontFiles>();
    f.regular = regular;
    f.bold = bold;
    Reported().erase(regular);
    Reported().erase(bold);
}

const std::string& FontAtlas::FontFile(bool bold) { return bold ? Files().bold : Files().regular; }

// Destroys the atlases and their textures, so pointers obtained from Get are invalid afterwards.
void FontAtlas::ReleaseAll() {
    Cache().clear();
    Reported().clear();
}

FontAtlas* FontAtlas::Get(bool bold, int pixelSize) {
    // Clamped before the lookup, so sizes 2 and 4 share one atlas.
    pixelSize = std::clamp(pixelSize, 4, 512);
    const std::string& file = FontFile(bold);
    AtlasCache& cache = Cache();
    if (auto f = cache.find(file); f != cache.end()) {
        if (auto it = f->second.find(pixelSize); it != f->second.end()) return it->second.get();
    }
    // Failure is remembered per file, not per size. Sizes opened earlier are still served, because
    // the cache is searched first.
    if (Reported().count(file)) return nullptr;
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::Open(file, pixelSize, error);
    if (!face) {
        Log::Error("Text: {0}", error);
        Reported().insert(file);
        return nullptr;
    }
    auto* atlas = new FontAtlas(std::move(face), pixelSize);
    cache[file].emplace(pixelSize, std::unique_ptr<FontAtlas>(atlas));
    return atlas;
}

FontAtlas::FontAtlas(std::unique_ptr<FontFace> face, int pixelSize) : face_(std::move(face)), pixelSize_(pixelSize) {
    ascent_ = face_->ascent();
    lineSkip_ = face_->lineSkip();
    height_ = face_->height();
    // The width is chosen once: 512 up to size 64, 1024 up to 160, 2048 above. Only the height
    // grows later.
    if (pixelSize_ > 64) width_ = 1024;
    if (pixelSize_ > 160) width_ = 2048;
    atlasHeight_ = std::max(128, pixelSize_ * 2);
    // The buffer must have its size before the loop below, which already writes glyphs into it.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(atlasHeight_), 0x00000000u);
    // The printable ASCII set up front: most texts need nothing else.
    for (char32_t c = 32; c < 127; ++c) GetGlyph(c);
}

FontAtlas::~FontAtlas() {
    if (texture_) TextureStore::Release(texture_);
}

// Packs glyphs left to right in rows with a one-pixel gap. From (1, 1), a 10x14 glyph moves the
// cursor to x = 12; when the row is full, the next one starts at y = 1 + 14 + 1 = 16.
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
        // The width is unchanged, so existing rows keep their place and the pixel rects of earlier
        // glyphs stay valid.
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
    if (!face_->Provides(c)) {
        // Stops the fallback from calling itself without end when the replacement character is
        // missing too.
        if (c == U'\uFFFD' || !face_->Provides(U'\uFFFD')) return g;
        return GetGlyph(U'\uFFFD');
    }
    FontFace::GlyphMetrics m;
    if (!face_->Metrics(c, m)) return g;
    // Set before drawing, so a glyph that cannot be rendered or stored still moves the pen.
    g.advance = static_cast<float>(m.advance);
    if (c == U' ' || c == U'\t') return g;
    std::vector<std::uint8_t> alpha;
    int rw = 0, rh = 0;
    if (!face_->Render(c, alpha, rw, rh)) return g;
    // Trim the transparent border so the atlas holds only ink.
    auto at = [&](int x, int y) { return alpha[static_cast<std::size_t>(y * rw + x)]; };
    // Starts as an inverted box; if no pixel has ink, x1 stays below x0 and the glyph keeps only
    // its advance.
    int x0 = rw, y0 = rh, x1 = -1, y1 = -1;
    for (int y = 0; y < rh; ++y) {
        for (int x = 0; x < rw; ++x) {
            if (at(x, y) == 0) continue;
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
                    // White with the coverage in the low byte, so the vertex colour alone decides
                    // the text colour.
                    pixels_[static_cast<std::size_t>(ay + y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(ax + x)] = 0xFFFFFF00u | at(x0 + x, y0 + y);
                }
            }
            g.x = ax;
            g.y = ay;
            g.w = w;
            g.h = h;
            // Takes the bitmap as starting at the pen, or left of it when minX is negative, then
            // adds the trimmed columns: minX = -2 and x0 = 0 give -2, minX = 1 and x0 = 1 give 1.
            g.offsetX = static_cast<float>(std::min(0, m.minX) + x0);
            g.offsetY = static_cast<float>(y0);
            dirty_ = true;
        } else if (!fullWarned_) {
            fullWarned_ = true;
            Log::Warning("Text: the glyph atlas for size {0} is full; further glyphs are not drawn", pixelSize_);
        }
    }
    return g;
}

// Empty results are cached too, so a glyph that did not fit is not tried again. The returned
// reference survives later insertions, as unordered_map does not move its elements.
const Glyph& FontAtlas::GetGlyph(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    // Finished before the insertion, because Rasterize may itself add the replacement character to
    // glyphs_.
    Glyph g = Rasterize(c);
    return glyphs_.emplace(c, g).first->second;
}

float FontAtlas::Kerning(char32_t a, char32_t b) { return face_->Kerning(a, b); }

TextureId FontAtlas::texture() {
    // Reached on first use and after growth, when Reserve dropped the old texture; Create then
    // receives the whole buffer.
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
