/*
 * Draws a sorted DrawList with SDL, into an off-screen surface or a window. Vertices are converted
 * once with an outcode each; items are then walked in order, their triangles dropped, clipped or
 * batched, and runs of like items sent as one call. DrawOverBackground also keeps leading layers
 * that stand still in a texture and copies it instead of redrawing them. WindowTarget fits a 9:16
 * box and, with SDL's software renderer, can split the drawing between two threads, each with its
 * own drawer. A drawer must go before its renderer, and a renderer before its surface or window.
 */
#include "engine/render/SdlBackend.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Cores.h"
#include "engine/core/Log.h"
#include "engine/render/Palette.h"

namespace engine {

namespace {

// Outcodes of a vertex against the screen and against a guard band around it: SDL's
// rasterizer overflows on coordinates far outside its target, so such triangles are cut.
enum : std::uint8_t {
    // One bit per side: ANDing the codes of a shape's corners leaves a bit only when all of them
    // lie beyond the same side, and ORing them tells whether any corner is far.
    kLeft = 1,
    kRight = 2,
    kAbove = 4,
    kBelow = 8,
    kFar = 16,  // beyond the guard band, or not a number
};

std::uint8_t Outcode(float x, float y, float w, float h) {
    // NaN compares false with everything and would otherwise get code 0, as if on the screen. With
    // every side bit set the vertex does not decide the side test, and kFar sends the triangle to
    // AddClipped, which drops it.
    if (!std::isfinite(x) || !std::isfinite(y)) return kFar | kLeft | kRight | kAbove | kBelow;
    std::uint8_t c = 0;
    if (x < 0) c |= kLeft;
    if (x > w) c |= kRight;
    if (y < 0) c |= kAbove;
    if (y > h) c |= kBelow;
    // The guard band reaches one screen size past each edge. On a 540 wide screen, x from -540 to
    // 1080 goes to SDL uncut, while 1100 gets kRight and kFar.
    if (x < -w || x > 2 * w || y < -h || y > 2 * h) c |= kFar;
    return c;
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    // Reached only by a value outside the enum.
    return SDL_BLENDMODE_BLEND;
}

SDL_Vertex ToSdl(const DrawVertex& v) {
    SDL_Vertex s;
    s.position = {v.x, v.y};
    // Red is in the top byte: 0xFF8000FF becomes r 255, g 128, b 0, a 255.
    s.color = {static_cast<Uint8>(v.rgba >> 24), static_cast<Uint8>(v.rgba >> 16), static_cast<Uint8>(v.rgba >> 8),
               static_cast<Uint8>(v.rgba)};
    s.tex_coord = {v.u, v.v};
    return s;
}

SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    // The bytes are promoted to int before the subtraction, so a falling channel works: from 200
    // to 100 at t 0.25 gives 175.
    auto ch = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    SDL_Vertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
    v.color = {ch(a.color.r, b.color.r), ch(a.color.g, b.color.g), ch(a.color.b, b.color.b), ch(a.color.a, b.color.a)};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    return v;
}

// Keeps the part of a polygon on the inner side of one edge of the guard band.
int ClipEdge(const SDL_Vertex* in, int n, SDL_Vertex* out, int axis, float limit, bool keepBelow) {
    // One pass of Sutherland-Hodgman clipping. `in` and `out` must be different arrays. A convex
    // polygon gains at most one corner per edge, so a triangle has at most 7 after four passes,
    // within the callers' arrays of 10.
    int m = 0;
    auto inside = [&](const SDL_Vertex& v) {
        float c = axis == 0 ? v.position.x : v.position.y;
        return keepBelow ? c <= limit : c >= limit;
    };
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& p = in[i];
        const SDL_Vertex& q = in[(i + 1) % n];
        bool ip = inside(p), iq = inside(q);
        if (ip) out[m++] = p;
        // The edge crosses the limit, so a corner is added there. With limit 1080, p at 1000 and q
        // at 1400, t is 80 / 400 = 0.2. One end is inside and the other is not, so cq - cp cannot
        // be zero.
        if (ip != iq) {
            float cp = axis == 0 ? p.position.x : p.position.y;
            float cq = axis == 0 ? q.position.x : q.position.y;
            out[m++] = Mix(p, q, (limit - cp) / (cq - cp));
        }
    }
    return m;
}

}  // namespace

// ---------------------------------------------------------------- SdlDrawer

SdlDrawer::~SdlDrawer() {
    // SDL frees a renderer's textures along with the renderer, so this has to run while the
    // renderer still exists.
    for (Cached& c : textures_) {
        if (c.texture) SDL_DestroyTexture(c.texture);
    }
    if (backdrop_.texture) SDL_DestroyTexture(backdrop_.texture);
}

// Keeps an SDL copy of each store texture, indexed by id, and uploads again only when the store's
// revision differs from the cached one. Id 0 means untextured and gives null; for another id null
// means it cannot be drawn, and DrawItems skips the item.
SDL_Texture* SdlDrawer::TextureFor(TextureId id) {
    if (id == 0) return nullptr;
    const TextureStore::Texture* t = TextureStore::Get(id);
    if (id >= textures_.size()) textures_.resize(id + 1);
    Cached& c = textures_[id];
    if (!t) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        c = Cached{};
        return nullptr;
    }
    // A texture that failed is not tried again until its revision changes, so the error is logged
    // once per revision and not every frame.
    if (c.revision == t->revision) return c.failed ? nullptr : c.texture;
    c.revision = t->revision;
    // Marked failed until the upload below is reached, so the early return leaves the entry in
    // that state.
    c.failed = true;
    // New pixels of the same size go into the existing texture; only a change of size needs a new
    // one.
    if (c.texture && (c.width != t->width || c.height != t->height)) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
        if (!c.texture) {
            Log::Error("Texture {0} ({1} x {2}) could not be made: {3}", static_cast<int>(id), t->width, t->height,
                       SDL_GetError());
            return nullptr;
        }
        c.width = t->width;
        c.height = t->height;
    }
    SDL_UpdateTexture(c.texture, nullptr, t->pixels.data(), t->width * 4);
    SDL_SetTextureScaleMode(c.texture,
                            t->filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    c.failed = false;
    return c.texture;
}

// Cuts one triangle to the guard band and adds what is left as new vertices after the list's own.
// Corners that are not finite cannot be interpolated, so such a triangle is dropped whole.
void SdlDrawer::AddClipped(const std::uint32_t* tri) {
    SDL_Vertex a[10], b[10];
    for (int k = 0; k < 3; ++k) {
        const SDL_Vertex& v = vertices_[tri[k]];
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return;
        // Copied out, because the push_back below may move vertices_ and leave references into it
        // dangling.
        a[k] = v;
    }
    int n = 3;
    // The passes alternate between the two arrays, left, right, top, bottom, so after the fourth
    // the result is back in `a`.
    n = ClipEdge(a, n, b, 0, -width_, false);
    n = ClipEdge(b, n, a, 0, 2 * width_, true);
    n = ClipEdge(a, n, b, 1, -height_, false);
    n = ClipEdge(b, n, a, 1, 2 * height_, true);
    if (n < 3) return;
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) vertices_.push_back(a[i]);
    // A fan from the first corner, which works because the clipped polygon is convex. Five corners
    // give (0,1,2), (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < n; ++i) {
        batch_.push_back(base);
        batch_.push_back(base + i);
        batch_.push_back(base + i + 1);
    }
}

// Tries to draw a textured quad as the polygon CutToOutline gives for it. True means the item is
// dealt with, either batched or wholly off the screen; false means nothing was added and
// AddTriangles must take the plain way.
bool SdlDrawer::AddCut(const DrawList& list, const DrawItem& item) {
    // A quad as DrawList::AddQuad makes it: four corners, two triangles sharing a diagonal.
    if (item.indexCount != 6 || item.texture == 0 || item.firstIndex + 6 > list.indices.size()) return false;
    if (item.blend != BlendMode::Alpha && item.blend != BlendMode::Additive) return false;  // clear texels count
    const std::uint32_t* idx = &list.indices[item.firstIndex];
    const std::uint32_t b = idx[0];
    // Only the index pattern b, b+1, b+2, b, b+2, b+3 is accepted, so the four corners are known
    // to be consecutive and in order around the quad.
    if (idx[1] != b + 1 || idx[2] != b + 2 || idx[3] != b || idx[4] != b + 2 || idx[5] != b + 3) return false;
    // Checked before codes_ is read, which has one entry per list vertex.
    if (b + 4 > list.vertices.size()) return false;
    const std::uint8_t any = codes_[b] | codes_[b + 1] | codes_[b + 2] | codes_[b + 3];
    if (any & kFar) return false;  // the guard band's clipping takes it
    constexpr std::uint8_t kSides = kLeft | kRight | kAbove | kBelow;
    if (codes_[b] & codes_[b + 1] & codes_[b + 2] & codes_[b + 3] & kSides) return true;  // wholly off one side
    const TextureStore::Texture* t = TextureStore::Get(item.texture);
    if (!t) return false;
    const DrawVertex quad[4] = {list.vertices[b], list.vertices[b + 1], list.vertices[b + 2], list.vertices[b + 3]};
    DrawVertex cut[8];
    const int n = CutToOutline(*t, quad, cut);
    // No usable polygon came back; the whole quad is drawn instead.
    if (n < 3) return false;
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) vertices_.push_back(ToSdl(cut[i]));
    for (int i = 1; i + 1 < n; ++i) {
        batch_.push_back(base);
        batch_.push_back(base + i);
        batch_.push_back(base + i + 1);
    }
    return true;
}

// Adds an item's triangles to the open batch. Those wholly beyond one side are skipped, those with
// a far corner are clipped, and the rest are passed on with the list's own indices, which match
// vertices_ one to one.
void SdlDrawer::AddTriangles(const DrawList& list, const DrawItem& item) {
    if (cutClearBorders_ && AddCut(list, item)) return;
    const std::uint32_t end =
        std::min<std::uint32_t>(item.firstIndex + item.indexCount, static_cast<std::uint32_t>(list.indices.size()));
    const std::size_t listVertices = list.vertices.size();
    // An incomplete triangle at the end is left out: 8 indices give two triangles.
    for (std::uint32_t i = item.firstIndex; i + 3 <= end; i += 3) {
        const std::uint32_t* tri = &list.indices[i];
        // Guards codes_ and vertices_, which are about to be read with these indices.
        if (tri[0] >= listVertices || tri[1] >= listVertices || tri[2] >= listVertices) continue;
        const std::uint8_t c0 = codes_[tri[0]], c1 = codes_[tri[1]], c2 = codes_[tri[2]];
        if (c0 & c1 & c2 & (kLeft | kRight | kAbove | kBelow)) continue;  // wholly off one side
        if ((c0 | c1 | c2) & kFar) {
            AddClipped(tri);
            continue;
        }
        batch_.push_back(static_cast<int>(tri[0]));
        batch_.push_back(static_cast<int>(tri[1]));
        batch_.push_back(static_cast<int>(tri[2]));
    }
}

// Sends the batch as one geometry call under the clip of the item that opened it. A clip without a
// positive width and height means no clip.
void SdlDrawer::Submit(SDL_Texture* texture, BlendMode blend, const DrawItem& clip) {
    if (batch_.empty()) return;
    if (clip.clipW > 0 && clip.clipH > 0) {
        SDL_Rect r{static_cast<int>(std::floor(clip.clipX)), static_cast<int>(std::floor(clip.clipY)),
                   static_cast<int>(std::ceil(clip.clipW)), static_cast<int>(std::ceil(clip.clipH))};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (texture) {
        // SDL takes the blend mode from the texture for textured geometry and from the renderer's
        // draw mode for the rest, so the mode is set on whichever applies.
        SDL_SetTextureBlendMode(texture, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), batch_.data(),
                       static_cast<int>(batch_.size()));
    // Only the indices are cleared. The vertices stay, since later batches of the frame still
    // point into them.
    batch_.clear();
}

// Must run before DrawItems each frame. It sets the size the guard band is measured from and gives
// list vertex i the same index in vertices_ and codes_.
void SdlDrawer::ConvertVertices(const DrawList& list, int width, int height) {
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    vertices_.resize(list.vertices.size());
    codes_.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const DrawVertex& v = list.vertices[i];
        vertices_[i] = ToSdl(v);
        codes_[i] = Outcode(v.x, v.y, width_, height_);
    }
    // Clipped triangles add vertices past the list's; start each frame without them.
    batch_.clear();
}

void SdlDrawer::DrawItems(const DrawList& list, std::size_t begin, std::size_t end) {
    // Consecutive items that share texture, blend and clip go to SDL as one call.
    const DrawItem* open = nullptr;
    SDL_Texture* openTexture = nullptr;
    for (std::size_t i = begin; i < end; ++i) {
        const DrawItem& item = list.items[i];
        SDL_Texture* texture = TextureFor(item.texture);
        // The item is skipped without closing the open batch, so like items on both sides of it
        // can still be joined.
        if (item.texture != 0 && !texture) continue;
        bool same = open && texture == openTexture && item.blend == open->blend && item.clipX == open->clipX &&
                    item.clipY == open->clipY && item.clipW == open->clipW && item.clipH == open->clipH;
        // The old batch goes out before the new item's triangles are added, which keeps the sorted
        // order. Items with textures A, A, B, A make three calls: the last A is not joined to the
        // first two, as it must lie over B.
        if (!same && open) Submit(openTexture, open->blend, *open);
        if (!same) {
            // Points into list.items, so the list must not change until the last Submit.
            open = &item;
            openTexture = texture;
        }
        AddTriangles(list, item);
    }
    if (open) Submit(openTexture, open->blend, *open);
    // Leaves no clip behind that would cut whatever this renderer draws next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Frees SDL copies whose texture has left the store. The entry stays in place, empty, because ids
// are indices; id 0 never has a texture, so the loop starts at 1.
void SdlDrawer::ForgetGoneTextures() {
    for (std::size_t id = 1; id < textures_.size(); ++id) {
        Cached& c = textures_[id];
        int w = 0, h = 0;  // asks without making pixels: a band's helper thread runs this too
        if (c.texture && !TextureStore::SizeOf(static_cast<TextureId>(id), w, h)) {
            SDL_DestroyTexture(c.texture);
            c = Cached{};
        }
    }
}

// The plain way, without a backdrop: the caller has already cleared the target, and every item is
// drawn.
void SdlDrawer::Draw(const DrawList& list, int width, int height) {
    ConvertVertices(list, width, height);
    DrawItems(list, 0, list.items.size());
    ForgetGoneTextures();
}

namespace {

// The backdrop is the run of leading layers that stood still since the last frame. Keys are
// worked out for at most this many triangle corners a frame, so a storm of particles costs
// little to look at. The run is drawn into the texture only when it covers at least this
// share of the screen and has kept its length this many frames, so a layer that changes
// every other frame does not redraw the texture every frame.
constexpr std::size_t kMaxKeyedIndices = 12000;
// On 540 x 960 this asks for 259200 covered pixels.
constexpr double kMinBackdropShare = 0.5;
// settled_ is 0 on the frame a new length first appears, so the earliest bake comes two frames
// later.
constexpr int kSettleFrames = 2;

struct Hasher {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Add(std::uint32_t w) {
        // Each word is mixed into the running state, so the same values in another order give
        // another key.
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    // Hashes the exact bits: 0.0 and -0.0 count as different, which at worst costs a redraw.
    void Add(float f) { Add(std::bit_cast<std::uint32_t>(f)); }
};

// Everything that decides a layer's pixels: its texture (and which version of it), blend,
// clip and triangles.
std::uint64_t LayerKey(const DrawList& list, const DrawItem& item) {
    Hasher k;
    const TextureStore::Texture* t = item.texture ? TextureStore::Get(item.texture) : nullptr;
    k.Add(item.texture);
    // New pixels under the same id change the revision, and so the key.
    k.Add(t ? t->revision : 0u);
    k.Add(static_cast<std::uint32_t>(item.blend));
    k.Add(item.clipX);
    k.Add(item.clipY);
    k.Add(item.clipW);
    k.Add(item.clipH);
    k.Add(item.indexCount);
    const std::uint32_t end =
        std::min<std::uint32_t>(item.firstIndex + item.indexCount, static_cast<std::uint32_t>(list.indices.size()));
    for (std::uint32_t i = item.firstIndex; i < end; ++i) {
        // The vertex's contents are hashed and not its index. A layer whose vertices merely moved
        // within the list, because an earlier layer grew, keeps its key.
        const std::uint32_t v = list.indices[i];
        if (v < list.vertices.size()) {
            const DrawVertex& d = list.vertices[v];
            k.Add(d.x);
            k.Add(d.y);
            k.Add(d.u);
            k.Add(d.v);
            k.Add(d.rgba);
        }
    }
    return k.h;
}

// Estimates how much of the screen an item covers by summing its triangles with their corners
// clamped to the screen. Overlaps count twice and the clip is ignored. A quad from x -100 to 640
// over the full height of a 540 x 960 screen clamps to two halves of 259200, the whole screen.
double CoveredPixels(const DrawList& list, const DrawItem& item, float w, float h) {
    auto cx = [w](float x) { return std::clamp(x, 0.0f, w); };
    auto cy = [h](float y) { return std::clamp(y, 0.0f, h); };
    double area = 0;
    const std::uint32_t end =
        std::min<std::uint32_t>(item.firstIndex + item.indexCount, static_cast<std::uint32_t>(list.indices.size()));
    for (std::uint32_t i = item.firstIndex; i + 3 <= end; i += 3) {
        const std::uint32_t a = list.indices[i], b = list.indices[i + 1], c = list.indices[i + 2];
        if (a >= list.vertices.size() || b >= list.vertices.size() || c >= list.vertices.size()) continue;
        const DrawVertex &p = list.vertices[a], &q = list.vertices[b], &r = list.vertices[c];
        const double px = cx(p.x), py = cy(p.y), qx = cx(q.x), qy = cy(q.y), rx = cx(r.x), ry = cy(r.y);
        area += std::fabs((qx - px) * (ry - py) - (rx - px) * (qy - py)) * 0.5;
    }
    return area;
}

}  // namespace

// Counts the leading layers whose keys equal last frame's at the same position. The first
// difference ends the run, since a layer above a changed one cannot be part of the backdrop.
std::size_t SdlDrawer::StableLayers(const DrawList& list) {
    keys_.clear();
    std::size_t budget = kMaxKeyedIndices;
    for (const DrawItem& item : list.items) {
        // Stops instead of skipping, because only an unbroken run from the start is of use. With
        // three layers of 5000 indices, two are keyed and the third ends the loop.
        if (item.indexCount > budget) break;
        budget -= item.indexCount;
        keys_.push_back(LayerKey(list, item));
    }
    std::size_t stable = 0;
    while (stable < keys_.size() && stable < lastKeys_.size() && keys_[stable] == lastKeys_[stable]) ++stable;
    // From here lastKeys_ holds this frame's keys; ChooseBackdrop and Bake rely on that.
    lastKeys_.swap(keys_);
    settled_ = stable == lastStable_ ? settled_ + 1 : 0;
    lastStable_ = stable;
    return stable;
}

// Returns how many leading layers the backdrop texture stands for this frame, 0 when everything
// must be drawn. Needs ConvertVertices first, for the size and for the drawing in Bake.
std::size_t SdlDrawer::ChooseBackdrop(const DrawList& list, const Color& background, const SDL_Rect& viewport) {
    const std::size_t stable = StableLayers(list);
    Backdrop& b = backdrop_;
    if (b.failed) return 0;
    const int w = static_cast<int>(width_), h = static_cast<int>(height_);
    const std::uint32_t bg = background.WithAlpha(1.0f).ToRGBA32();
    // The kept layers are still this frame's first ones.
    const bool fits = b.texture && b.background == bg && b.width == w && b.height == h && !b.layers.empty() &&
                      b.layers.size() <= lastKeys_.size() &&
                      std::equal(b.layers.begin(), b.layers.end(), lastKeys_.begin());
    const std::size_t kept = fits ? b.layers.size() : 0;
    // A longer run replaces a shorter backdrop: with 3 layers kept and 5 standing still, the 3 are
    // used until the run has settled, then all 5 are baked. A shorter run never replaces one that
    // still fits.
    if (stable > kept && settled_ >= kSettleFrames) {
        double covered = 0;
        for (std::size_t i = 0; i < stable; ++i) covered += CoveredPixels(list, list.items[i], width_, height_);
        if (covered >= kMinBackdropShare * static_cast<double>(width_) * height_ && Bake(list, stable, bg, viewport))
            return stable;
    }
    // Bake fails only while making a new texture, and a backdrop that fits needs none, so after a
    // failure `kept` is 0.
    return kept;
}

// Draws the background and the first `layers` items into the backdrop texture and remembers their
// keys. On failure the backdrop is given up for the life of this drawer.
bool SdlDrawer::Bake(const DrawList& list, std::size_t layers, std::uint32_t bg, const SDL_Rect& viewport) {
    Backdrop& b = backdrop_;
    const int w = static_cast<int>(width_), h = static_cast<int>(height_);
    if (!b.texture || b.width != w || b.height != h) {
        if (b.texture) SDL_DestroyTexture(b.texture);
        b.texture = SDL_RenderTargetSupported(renderer_)
                        ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                        : nullptr;
        if (!b.texture || SDL_SetRenderTarget(renderer_, b.texture) != 0) {
            if (b.texture) SDL_DestroyTexture(b.texture);
            b = Backdrop{};
            b.failed = true;  // drawn the plain way from now on
            return false;
        }
        // The texture is copied one to one and is opaque, so it needs neither smoothing nor
        // blending.
        SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
        b.width = w;
        b.height = h;
    } else {
        SDL_SetRenderTarget(renderer_, b.texture);
    }
    // The layers over the background, as they would be drawn on the screen.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg >> 24, (bg >> 16) & 0xff, (bg >> 8) & 0xff, 255);
    SDL_RenderClear(renderer_);
    // With the texture as target the viewport is the whole texture, which has the size of the
    // game's box, so the converted vertices fit without an offset.
    DrawItems(list, 0, layers);
    SDL_SetRenderTarget(renderer_, nullptr);
    // Back on the real target, the rest of the frame is drawn inside the game's box again.
    SDL_RenderSetViewport(renderer_, &viewport);
    b.background = bg;
    b.layers.assign(lastKeys_.begin(), lastKeys_.begin() + static_cast<std::ptrdiff_t>(layers));
    return true;
}

// Draws a frame including its background. The order matters: converted vertices first, then the
// choice of backdrop (which may draw into its texture), then the backdrop or a plain fill, and
// last the layers the backdrop does not hold.
void SdlDrawer::DrawOverBackground(const DrawList& list, int width, int height, const Color& background,
                                   const SDL_Rect& viewport, bool wholeTarget) {
    ConvertVertices(list, width, height);
    const std::size_t first = ChooseBackdrop(list, background, viewport);
    if (first > 0) {
        SDL_RenderCopy(renderer_, backdrop_.texture, nullptr, nullptr);  // covers the whole viewport
    } else {
        std::uint32_t c = background.WithAlpha(1.0f).ToRGBA32();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c >> 24, (c >> 16) & 0xff, (c >> 8) & 0xff, 255);
        // SDL_RenderClear ignores the viewport and would wipe everything around the box, so it is
        // used only when the box is the whole target. Otherwise a rectangle is filled, in
        // coordinates that start at the viewport's corner.
        if (wholeTarget) {
            SDL_RenderClear(renderer_);
        } else {
            SDL_Rect all{0, 0, width, height};
            SDL_RenderFillRect(renderer_, &all);
        }
    }
    backdropUsed_ = static_cast<int>(first);
    DrawItems(list, first, list.items.size());
    ForgetGoneTextures();
}

// ---------------------------------------------------------------- SoftwareTarget

SoftwareTarget::SoftwareTarget(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    // A failure at either step leaves renderer_ null, and Draw then returns at once.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error("The off-screen surface ({0} x {1}) could not be made: {2}", width_, height_, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error("The software renderer could not be made: {0}", SDL_GetError());
        return;
    }
    drawer_ = std::make_unique<SdlDrawer>(renderer_);
}

SoftwareTarget::~SoftwareTarget() {
    // The drawer's textures belong to the renderer, and the renderer draws into the surface, so
    // they go in that order.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareTarget::Draw(const DrawList& list, const Color& bg) {
    if (!renderer_) return;
    // The alpha is forced to 1, so the background is opaque in saved images whatever the clear
    // colour holds.
    std::uint32_t c = bg.WithAlpha(1.0f).ToRGBA32();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c >> 24, (c >> 16) & 0xff, (c >> 8) & 0xff, 255);
    SDL_RenderClear(renderer_);
    drawer_->Draw(list, width_, height_);
    SDL_RenderPresent(renderer_);  // the software renderer draws its queue into the surface here
}

bool SoftwareTarget::ReadPixels(std::vector<std::uint32_t>& out) const {
    if (!surface_) return false;
    out.resize(static_cast<std::size_t>(width_) * height_);
    // The surface's rows may be padded, so its own pitch is passed; `out` is packed at 4 bytes per
    // pixel.
    return SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                             SDL_PIXELFORMAT_RGBA8888, out.data(), width_ * 4) == 0;
}

bool SoftwareTarget::SavePng(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("Could not write the screenshot '{0}': {1}", path, IMG_GetError());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- WindowTarget

bool GlDrawsOnTheCpu(const std::string& glRenderer) {
    // Looks for the names anywhere in the string, since drivers add details around them; "llvmpipe
    // (LLVM)" matches. Upper and lower case matter.
    for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (glRenderer.find(word) != std::string::npos) return true;
    }
    return false;
}

namespace {

// Whether the machine shows no GPU device: then GL could only rasterise on the CPU, and
// starting it to ask would already cost its memory.
bool NoGpuDevice() {
#ifdef __linux__
    // The overloads taking an error code do not throw. When /dev/dri is missing the loop has no
    // entries and the answer is true.
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        // Render nodes are named like renderD128. An entry such as card0 alone does not count as a
        // GPU.
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return true;
#else
    return false;
#endif
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window, bool vsync) {
    // Presenting straight to the window, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // A second try without vsync, in case the flag was what made the first one fail.
    return r ? r : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

// Opens the window and settles on a renderer. A failed step stores SDL's message in error_ and
// returns; the destructor copes with whatever had been made by then.
WindowTarget::WindowTarget(const std::string& title, int width, int height, bool vsync) {
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");  // real pixels on scaled Windows displays
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Remembered so that the destructor undoes only an initialisation that succeeded.
    videoStarted_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                               std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    // Where GL would draw on the CPU, SDL's own software renderer does the same work for
    // about the same CPU in a fraction of the memory, and starts sooner. A renderer asked for by
    // name (SDL_RENDER_DRIVER) is kept.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chooseFreely = !asked || !*asked;
    if (chooseFreely && NoGpuDevice()) {
        glDriver_ = "none: the machine has no GPU device";
        renderer_ = CreateSoftwareRenderer(window_, vsync);
    } else {
        Uint32 flags = SDL_RENDERER_ACCELERATED;
        if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (renderer_ && chooseFreely) UseSoftwareWhereGlDrawsOnTheCpu(vsync);
    }
    // Catches every way of ending up without a renderer, including a failed switch from GL to
    // software.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_RendererInfo info;
    rendererName_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
    // SDL's software renderer takes the vsync flag but presents at once.
    paced_ = vsync && rendererName_ == "software";
    SDL_DisplayMode mode;
    // The display index is -1 on an error, hence the max. A 60 Hz display gives slots of 1/60 s;
    // when the rate is unknown slotSeconds_ keeps its initial value.
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 && mode.refresh_rate > 0)
        slotSeconds_ = 1.0 / mode.refresh_rate;
    drawer_ = std::make_unique<SdlDrawer>(renderer_, true);
    int display = SDL_GetWindowDisplayIndex(window_);
    float ddpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi_ = ddpi;
    UpdateLayout();
}

void WindowTarget::UseSoftwareWhereGlDrawsOnTheCpu(bool vsync) {
    SDL_RendererInfo info;
    // The prefix covers "opengl" as well as "opengles2"; other drivers have no GL string to ask
    // for.
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return;
    using GetString = const unsigned char* (*)(unsigned int);
    // Asked through SDL, so the program need not link GL itself. It works only while the renderer
    // just made has its GL context current.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name || !GlDrawsOnTheCpu(reinterpret_cast<const char*>(name))) return;
    // Copied before the renderer is destroyed, because the string belongs to the GL driver.
    glDriver_ = reinterpret_cast<const char*>(name);
    // SDL allows one renderer per window, so the old one goes first. If the new one fails,
    // renderer_ is null and the constructor makes its last try.
    SDL_DestroyRenderer(renderer_);
    renderer_ = CreateSoftwareRenderer(window_, vsync);
}

// Paces frames to the display's rate when presenting does not wait by itself. nextSlot_ is the
// counter value at which the next frame is due, with 0 meaning not started. A frame ready 5 ms
// early sleeps 5 ms.
void WindowTarget::WaitForNextSlot() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto slot = static_cast<std::uint64_t>(slotSeconds_ * static_cast<double>(frequency));
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Behind by more than a slot (a slow frame, a pause): start counting again from now.
    if (nextSlot_ == 0 || now > nextSlot_ + slot) nextSlot_ = now;
    if (now < nextSlot_) {
        // A precise sleep: spinning would spend the CPU the frame saved.
        const double wait = static_cast<double>(nextSlot_ - now) / static_cast<double>(frequency);
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // Counts on from the due time and not from now, so a frame 2 ms late is followed by a shorter
    // wait and the rate does not drift.
    nextSlot_ += slot;
}

WindowTarget::~WindowTarget() {
    // The helper uses bands_, so it must have ended before they are freed. It sleeps in acquire:
    // the flag is set first, then the release wakes it to see the flag and return.
    if (helper_.joinable()) {
        stopHelper_ = true;
        startBand_.release();
        helper_.join();
    }
    // The band surfaces lie on the window surface's pixels, so they go before the window.
    for (Band& b : bands_) {
        b.drawer.reset();
        if (b.renderer) SDL_DestroyRenderer(b.renderer);
        if (b.rows) SDL_FreeSurface(b.rows);
    }
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowTarget::UpdateLayout() {
    if (!renderer_) return;
    // The output size is in pixels and the window size in points; on a scaled display they differ,
    // and WindowToScreen converts between them.
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    SDL_GetWindowSize(window_, &winW_, &winH_);
    outW_ = std::max(1, outW_);
    outH_ = std::max(1, outH_);
    // The largest 9:16 box that fits, centred.
    if (outW_ * 16 > outH_ * 9) {
        // Wider than 9:16, so bars at the sides: 1920 x 1080 gives a box of 608 x 1080 at x 656.
        boxH_ = outH_;
        boxW_ = std::max(1, static_cast<int>(std::lround(outH_ * 9.0 / 16.0)));
    } else {
        // Narrower, or exactly 9:16: 1080 x 2400 gives a box of 1080 x 1920 at y 240.
        boxW_ = outW_;
        boxH_ = std::max(1, static_cast<int>(std::lround(outW_ * 16.0 / 9.0)));
    }
    boxX_ = (outW_ - boxW_) / 2;
    boxY_ = (outH_ - boxH_) / 2;
}

void WindowTarget::Draw(const DrawList& list, const Color& bg) {
    if (!renderer_) return;
    SDL_RenderSetViewport(renderer_, nullptr);
    // The bars only where the game's box leaves some: every pixel filled costs.
    const bool letterboxed = boxW_ != outW_ || boxH_ != outH_;
    if (letterboxed) {
        std::uint32_t bars = Palette::Void.ToRGBA32();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bars >> 24, (bars >> 16) & 0xff, (bars >> 8) & 0xff, 255);
        SDL_RenderClear(renderer_);
    }
    // False means the bands drew nothing, and the window's own renderer draws the frame.
    if (!DrawInBands(list, bg)) {
        SDL_Rect box{boxX_, boxY_, boxW_, boxH_};
        SDL_RenderSetViewport(renderer_, &box);
        drawer_->DrawOverBackground(list, boxW_, boxH_, bg, box, !letterboxed);
    }
    // The wait comes after the drawing and just before presenting, so the time spent on the frame
    // counts towards its slot.
    if (paced_) WaitForNextSlot();
    SDL_RenderPresent(renderer_);
}

// Splits the window's surface into an upper and a lower half, each with its own renderer and
// drawer, and starts the helper thread if it is not running. The caller must make sure the helper
// is idle, as the bands are replaced here.
void WindowTarget::MakeBands() {
    for (Band& b : bands_) {
        b.drawer.reset();
        if (b.renderer) SDL_DestroyRenderer(b.renderer);
        if (b.rows) SDL_FreeSurface(b.rows);
        b = Band{};
    }
    // Stays null unless both bands are made. DrawInBands then returns false, and tries again on
    // the next frame.
    bandPixels_ = nullptr;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen || !screen->pixels || screen->h < 2) return;
    const int half = screen->h / 2;
    for (int k = 0; k < 2; ++k) {
        Band& b = bands_[k];
        b.top = k * half;
        // The lower band takes the odd row: a height of 961 gives 480 and 481.
        const int rows = k == 0 ? half : screen->h - half;
        // These surfaces do not own their pixels: both write straight into the window's surface,
        // with its pitch, so nothing needs copying together afterwards.
        b.rows = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(screen->pixels) + screen->pitch * b.top,
                                                    screen->w, rows, screen->format->BitsPerPixel, screen->pitch,
                                                    screen->format->format);
        b.renderer = b.rows ? SDL_CreateSoftwareRenderer(b.rows) : nullptr;
        if (!b.renderer) return;
        b.drawer = std::make_unique<SdlDrawer>(b.renderer, true);
    }
    bandPixels_ = screen->pixels;
    bandW_ = screen->w;
    bandH_ = screen->h;
    // The thread outlives a change of size. It picks up bands_[1] anew each time it is woken, so
    // it finds the replaced band.
    if (!helper_.joinable()) {
        helper_ = std::thread([this] {
            for (;;) {
                startBand_.acquire();
                if (stopHelper_) return;
                DrawBand(bands_[1]);
                bandDone_.release();
            }
        });
    }
}

void WindowTarget::DrawBand(Band& band) {
    // Moves the box up by the band's first row, so both bands take the same vertices. With the box
    // at y 0 and the lower band starting at row 480, the viewport starts at -480 and the upper
    // rows fall outside the surface.
    SDL_Rect box{boxX_, boxY_ - band.top, boxW_, boxH_};
    SDL_RenderSetViewport(band.renderer, &box);
    // Not the whole target, even without bars at the sides: a clear would also wipe bars already
    // drawn in this half.
    band.drawer->DrawOverBackground(*bandList_, boxW_, boxH_, bandBackground_, box, false);
    // Carries out the queued drawing now. A band is never presented; the window's renderer does
    // that for both.
    SDL_RenderFlush(band.renderer);
}

// Draws the frame with two threads, this one taking the upper half and the helper the lower.
// Returns false, with the game's area not drawn, when the renderer is not the software one, fewer
// than two cores are usable, or the bands cannot be made.
bool WindowTarget::DrawInBands(const DrawList& list, const Color& background) {
    if (rendererName_ != "software" || UsableCores() < 2) return false;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return false;
    // The surface may be replaced when the window changes size, and the bands point into the old
    // pixels, so they are made again.
    if (screen->pixels != bandPixels_ || screen->w != bandW_ || screen->h != bandH_) MakeBands();
    if (!bandPixels_) return false;
    // The window's own queue (the bars) goes first; the bands write the surface directly.
    SDL_RenderFlush(renderer_);
    // The store makes lazy pixels on first use: make them here, so both bands only read it.
    for (const DrawItem& item : list.items) {
        if (item.texture) TextureStore::Get(item.texture);
    }
    // Written before the release, which makes them visible to the helper. Both bands only read
    // them until bandDone_.
    bandList_ = &list;
    bandBackground_ = background;
    startBand_.release();
    DrawBand(bands_[0]);
    // The helper must be done before returning: the caller presents next, and the list may change
    // after that.
    bandDone_.acquire();
    return true;
}

// Scales points to pixels, subtracts the box's corner and flips y. In a window of 960 x 540 points
// with 1920 x 1080 pixels, the point (480, 270) becomes (960 - 656, 1080 - 540) = (304, 540), the
// middle of the box. Points over the bars come out below 0 or beyond the box's size; nothing is
// clamped.
Vector2 WindowTarget::WindowToScreen(float x, float y) const {
    float sx = static_cast<float>(outW_) / static_cast<float>(std::max(1, winW_));
    float sy = static_cast<float>(outH_) / static_cast<float>(std::max(1, winH_));
    return {x * sx - static_cast<float>(boxX_), static_cast<float>(boxH_) - (y * sy - static_cast<float>(boxY_))};
}

// Turns the share of the window into points, with the size asked afresh, and lets WindowToScreen
// do the rest.
Vector2 WindowTarget::NormalizedToScreen(float x, float y) const {
    int w = 1, h = 1;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return WindowToScreen(x * static_cast<float>(w), y * static_cast<float>(h));
}

// SDL's window ids start at 1, so 0 can stand for no window; PollSdlEvents treats it that way.
std::uint32_t WindowTarget::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

// ---------------------------------------------------------------- events

void PollSdlEvents(std::uint32_t windowId, bool& closeRequested, const std::function<void()>& resized,
                   const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    // Empties the queue in one call. closeRequested is only ever set to true here, so a request
    // from an earlier call is kept.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closeRequested = true;
        // A desktop has no back button: Escape leaves as closing the window does.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) closeRequested = true;
        if (e.type == SDL_WINDOWEVENT && windowId != 0 && e.window.windowID == windowId) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
            // Runs before the handler gets the event, so a handler that converts positions already
            // sees the new layout.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && resized) resized();
        }
        // Every event is passed on, including those acted on above and those of other windows.
        if (handler) handler(e);
    }
}

}  // namespace engine
