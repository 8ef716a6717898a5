/*
 * Draws a textured quad with the effects its material asks for: shake, flicker, glow, pixelation,
 * flash and shine. AddQuad adjusts a copy of the corners, then adds up to four layers in order:
 * halo, sprite, white flash and shine band. Layers that need other pixels than the sprite's own
 * use derived textures, which Get builds on the CPU and caches by source, kind and parameter. A
 * cached texture is rebuilt when its source's revision changes, and EndFrame, meant to run once a
 * frame, releases those that have gone unused.
 */
#include "engine/render/MaterialEffects.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

enum class Kind : std::uint8_t { Downsample, Pixelate, Silhouette, Halo };

// A cached texture and what it was built from. An id of 0 means not built yet; sourceRevision is
// compared with the source's to spot a stale copy.
struct Derived {
    TextureId id = 0;
    std::uint32_t sourceRevision = 0;
    std::uint64_t lastUsed = 0;
};

struct Cache {
    std::unordered_map<std::uint64_t, Derived> entries;
    std::uint64_t frame = 1;
};

// Never destroyed: its textures live in the texture store, which may already be gone at exit.
Cache& TheCache() {
    static Cache* cache = new Cache();
    return *cache;
}

// An entry last used in frame 100 is released when the counter reaches 341, about four seconds
// later at 60 frames a second. Keeping it that long avoids rebuilding for sprites that briefly
// leave the view.
constexpr std::uint64_t kUnusedFrames = 240;

struct Rgba {
    float r, g, b, a;
};

// Red is in the top byte and alpha in the lowest: 0xFF0000FF is opaque red.
Rgba Unpack(std::uint32_t p) {
    return {(p >> 24) / 255.0f, ((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f};
}

// Clamps and rounds to the nearest step, so an unpacked colour packs back to the same value and
// overbright input stops at 255.
std::uint32_t Pack(float r, float g, float b, float a) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return (ch(r) << 24) | (ch(g) << 16) | (ch(b) << 8) | ch(a);
}

// Box-averages the source into cw x ch cells (alpha-weighted, so edges keep their colour).
std::vector<std::uint32_t> Resample(const TextureStore::Texture& src, int cw, int ch) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(cw) * ch);
    for (int cy = 0; cy < ch; ++cy) {
        // Integer bounds split the rows without gaps or overlap: 5 rows in 2 cells give 0-1 and
        // 2-4. The max keeps at least one row in a cell when there are more cells than rows.
        int y0 = cy * src.height / ch, y1 = std::max(y0 + 1, (cy + 1) * src.height / ch);
        for (int cx = 0; cx < cw; ++cx) {
            int x0 = cx * src.width / cw, x1 = std::max(x0 + 1, (cx + 1) * src.width / cw);
            float r = 0, g = 0, b = 0, a = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    Rgba p = Unpack(src.pixels[static_cast<std::size_t>(y) * src.width + x]);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            }
            float n = static_cast<float>((y1 - y0) * (x1 - x0));
            // Colour is divided by the summed alpha and alpha by the pixel count: an opaque red
            // pixel beside a clear one gives pure red at half alpha. A fully clear cell skips the
            // division by zero.
            out[static_cast<std::size_t>(cy) * cw + cx] = a > 0 ? Pack(r / a, g / a, b / a, a / n) : 0;
        }
    }
    return out;
}

// The halo: the sprite shrunk, padded and blurred, keeping its colours (the draw tints it).
constexpr int kHaloMax = 64;
constexpr float kHaloPad = 0.3f;  // padding on each side, as a share of the shrunk size

// Sizes shared by Halo, which builds the texture, and AddHalo, which places it; they line up only
// while both use this. A 256 x 128 sprite shrinks to 64 x 32 with 19 pixels of padding. Small
// sprites are never enlarged, and each side stays at least 1 pixel.
void HaloGeometry(int w, int h, int& small_w, int& small_h, int& pad) {
    float scale = std::min(1.0f, static_cast<float>(kHaloMax) / static_cast<float>(std::max(w, h)));
    small_w = std::max(1, static_cast<int>(std::lround(w * scale)));
    small_h = std::max(1, static_cast<int>(std::lround(h * scale)));
    pad = std::max(2, static_cast<int>(std::lround(std::max(small_w, small_h) * kHaloPad)));
}

// Three box blurs of premultiplied colour come close to a Gaussian.
void Blur(std::vector<Rgba>& img, int w, int h, int r) {
    std::vector<Rgba> tmp(img.size());
    const float n = static_cast<float>(2 * r + 1);
    auto add = [](Rgba& s, const Rgba& p) {
        s.r += p.r;
        s.g += p.g;
        s.b += p.b;
        s.a += p.a;
    };
    // Each pass blurs along rows into tmp, then along columns back into img, so the result always
    // ends in img. Two one-way sweeps cost 2 * (2r + 1) reads a pixel instead of (2r + 1) squared.
    // Reads past the edge repeat the border pixel.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Rgba s{0, 0, 0, 0};
                for (int k = -r; k <= r; ++k)
                    add(s, img[static_cast<std::size_t>(y) * w + std::clamp(x + k, 0, w - 1)]);
                tmp[static_cast<std::size_t>(y) * w + x] = {s.r / n, s.g / n, s.b / n, s.a / n};
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Rgba s{0, 0, 0, 0};
                for (int k = -r; k <= r; ++k)
                    add(s, tmp[static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w + x]);
                img[static_cast<std::size_t>(y) * w + x] = {s.r / n, s.g / n, s.b / n, s.a / n};
            }
        }
    }
}

std::vector<std::uint32_t> Halo(const TextureStore::Texture& src, int& outW, int& outH) {
    int sw, sh, pad;
    HaloGeometry(src.width, src.height, sw, sh, pad);
    std::vector<std::uint32_t> small = Resample(src, sw, sh);
    outW = sw + 2 * pad;
    outH = sh + 2 * pad;
    std::vector<Rgba> img(static_cast<std::size_t>(outW) * outH, Rgba{0, 0, 0, 0});
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            Rgba p = Unpack(small[static_cast<std::size_t>(y) * sw + x]);
            // Premultiplied, so that clear pixels add no colour of their own when the blur mixes
            // them in.
            img[static_cast<std::size_t>(y + pad) * outW + x + pad] = {p.r * p.a, p.g * p.a, p.b * p.a, p.a};
        }
    }
    // Three passes spread by three radii, so a third of the padding lets the blur fade out before
    // the border: padding 19 gives radius 6 and a reach of 18.
    Blur(img, outW, outH, std::max(1, pad / 3));
    std::vector<std::uint32_t> out(img.size());
    for (std::size_t i = 0; i < img.size(); ++i) {
        const Rgba& p = img[i];
        // Undoes the premultiplying and raises the alpha that the blur thinned out; Pack caps it
        // at 1. Nearly clear pixels become 0, which avoids dividing by a tiny alpha.
        out[i] = p.a > 1e-4f ? Pack(p.r / p.a, p.g / p.a, p.b / p.a, p.a * 1.6f) : 0;
    }
    return out;
}

// What param means depends on the kind: halvings for Downsample (100 pixels at level 2 become 25),
// cells per side for Pixelate, unused by the other two. w and h receive the size of the result.
std::vector<std::uint32_t> Build(const TextureStore::Texture& src, Kind kind, int param, int& w, int& h) {
    switch (kind) {
        case Kind::Downsample:
            w = std::max(1, src.width >> param);
            h = std::max(1, src.height >> param);
            return Resample(src, w, h);
        case Kind::Pixelate:
            w = std::min(param, src.width);
            h = std::min(param, src.height);
            return Resample(src, w, h);
        case Kind::Silhouette: {
            w = src.width;
            h = src.height;
            std::vector<std::uint32_t> out(src.pixels.size());
            // White with the source's alpha: the shape of the sprite without its colours.
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0xFFFFFF00u | (src.pixels[i] & 0xff);
            return out;
        }
        case Kind::Halo: return Halo(src, w, h);
    }
    return {};
}

// The derived texture of `source`, made or refreshed as needed; 0 when the source is gone.
TextureId Get(TextureId source, Kind kind, int param) {
    const TextureStore::Texture* src = TextureStore::Get(source);
    if (!src) return 0;  // the store keeps every live texture's size and pixels consistent
    Cache& cache = TheCache();
    // Source id in the top 32 bits, kind from bit 24, param in the low 24, so different requests
    // never share an entry as long as param fits in 24 bits.
    std::uint64_t key = (static_cast<std::uint64_t>(source) << 32) | (static_cast<std::uint64_t>(kind) << 24) |
                        static_cast<std::uint64_t>(param & 0xffffff);
    Derived& d = cache.entries[key];
    d.lastUsed = cache.frame;
    // Reuse needs all three: a texture was built, the source has not changed since, and the store
    // still has it.
    if (d.id != 0 && d.sourceRevision == src->revision && TextureStore::Get(d.id)) return d.id;
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels = Build(*src, kind, param, w, h);
    // Creating a texture may move the store's textures: copy what is still needed first.
    const std::uint32_t revision = src->revision;
    const bool nearest = kind == Kind::Pixelate || src->filter == TextureFilter::Nearest;
    const TextureStore::Texture* old = d.id ? TextureStore::Get(d.id) : nullptr;
    // At an unchanged size the texture is refilled in place and keeps its id; otherwise it is
    // released and a new one made.
    if (old && old->width == w && old->height == h) {
        TextureStore::Update(d.id, w, h, std::move(pixels));
    } else {
        if (old) TextureStore::Release(d.id);
        d.id = TextureStore::Create(w, h, std::move(pixels));
    }
    // Pixelated copies are always sampled by nearest texel, since smoothing would blur the cells'
    // edges; the others follow the source's filter.
    TextureStore::SetFilter(d.id, nearest ? TextureFilter::Nearest : TextureFilter::Linear);
    d.sourceRevision = revision;
    return d.id;
}

// Touches only the low byte, and the clamp means alpha can fall but not rise.
std::uint32_t ScaleAlpha(std::uint32_t rgba, float factor) {
    float a = static_cast<float>(rgba & 0xff) * Mathf::Clamp01(factor);
    return (rgba & 0xFFFFFF00u) | static_cast<std::uint32_t>(std::lround(a));
}

// t must be within 0..1: a channel of 105 at t = 0.5 becomes 180. Alpha is kept.
std::uint32_t TowardWhite(std::uint32_t rgba, float t) {
    auto mix = [t](std::uint32_t c) { return static_cast<std::uint32_t>(std::lround(c + (255.0f - c) * t)); };
    return (mix(rgba >> 24) << 24) | (mix((rgba >> 16) & 0xff) << 16) | (mix((rgba >> 8) & 0xff) << 8) | (rgba & 0xff);
}

// Scrambles n into a repeatable value from 0 up to but not including 1, so the same time gives the
// same flicker. The top 24 bits are used because a float holds that many exactly.
float Hash01(std::int64_t n) {
    std::uint64_t x = static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

// A point of the quad at (s, t) across it (0..1 from the top-left), positions and uvs mixed
// bilinearly from the corners.
DrawVertex At(const DrawVertex (&c)[4], float s, float t, std::uint32_t rgba) {
    // Corners run clockwise from the top-left. s and t outside 0..1 extend the quad beyond its
    // edges, which AddHalo relies on.
    auto mix = [s, t](float tl, float tr, float br, float bl) {
        return (tl * (1 - s) + tr * s) * (1 - t) + (bl * (1 - s) + br * s) * t;
    };
    return {mix(c[0].x, c[1].x, c[2].x, c[3].x), mix(c[0].y, c[1].y, c[2].y, c[3].y),
            mix(c[0].u, c[1].u, c[2].u, c[3].u), mix(c[0].v, c[1].v, c[2].v, c[3].v), rgba};
}

// Keeps the part of a convex polygon (in quad coordinates) where a*s + b*t <= limit.
int ClipHalf(const Vector2* in, int n, Vector2* out, float a, float b, float limit) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2& p = in[i];
        const Vector2& q = in[(i + 1) % n];
        float dp = a * p.x + b * p.y - limit, dq = a * q.x + b * q.y - limit;
        if (dp <= 0) out[m++] = p;
        // An edge whose ends lie on different sides adds the point where it crosses: from s = 0 to
        // s = 1 with limit 0.25, dp is -0.25 and dq is 0.75, so the cut is a quarter of the way
        // along.
        if ((dp < 0) != (dq < 0) && dp != dq) out[m++] = p + (q - p) * (dp / (dp - dq));
    }
    return m;
}

constexpr float kShineSlant = 0.35f;  // the band leans: s + slant * t is constant along it
constexpr float kShineHalfWidth = 0.14f;

// Draws the band in two halves that meet at its centre. Vertex alpha is interpolated linearly, so
// the bright peak needs vertices of its own along the centre line. The mask's alpha keeps the
// light within the sprite's shape.
void AddShine(DrawList& list, DrawItem item, const DrawVertex (&c)[4], TextureId mask, float location, float strength) {
    // Band centre runs from just off the left edge (0) to just off the right edge (1).
    float lo = -kShineHalfWidth, hi = 1.0f + kShineSlant + kShineHalfWidth;
    // s + slant * t covers 0 to 1.35 on the quad, so location 0.5 puts the centre at 0.675, and at
    // 0 or 1 the band only touches a corner.
    float centre = lo + (hi - lo) * Mathf::Clamp01(location);
    item.texture = mask;
    item.blend = BlendMode::Additive;
    for (int side = 0; side < 2; ++side) {
        float from = side == 0 ? centre - kShineHalfWidth : centre;
        float to = side == 0 ? centre : centre + kShineHalfWidth;
        // A clip adds at most two points, so 4 corners become at most 8, and a fan of 8 points
        // needs the 18 indices below. The second clip negates everything to keep the side at or
        // above from, and writes back into a.
        Vector2 a[8] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, b[8];
        int n = ClipHalf(a, 4, b, 1.0f, kShineSlant, to);
        n = ClipHalf(b, n, a, -1.0f, -kShineSlant, -from);
        if (n < 3) continue;
        DrawVertex verts[8];
        std::uint32_t idx[18];
        for (int i = 0; i < n; ++i) {
            float s = a[i].x + kShineSlant * a[i].y;
            // 1 on the centre line, falling to 0 at the band's outer edges.
            float k = 1.0f - std::fabs(s - centre) / kShineHalfWidth;
            std::uint32_t white =
                0xFFFFFF00u | static_cast<std::uint32_t>(std::lround(Mathf::Clamp01(k * strength) * 255.0f));
            verts[i] = At(c, a[i].x, a[i].y, white);
        }
        int m = 0;
        for (int i = 1; i + 1 < n; ++i) {
            idx[m++] = 0;
            idx[m++] = static_cast<std::uint32_t>(i);
            idx[m++] = static_cast<std::uint32_t>(i + 1);
        }
        list.Add(item, verts, static_cast<std::uint32_t>(n), idx, static_cast<std::uint32_t>(m));
    }
}

void AddHalo(DrawList& list, DrawItem item, const DrawVertex (&c)[4], TextureId source, float glow) {
    const TextureStore::Texture* src = TextureStore::Get(source);
    if (!src) return;
    // Only the sizes are kept from src: the Get below may create a texture, which can move the
    // store's textures and leave src dangling.
    int sw, sh, pad;
    HaloGeometry(src->width, src->height, sw, sh, pad);
    TextureId halo = Get(source, Kind::Halo, 0);
    if (!halo) return;
    // How far beyond the sprite's rectangle the halo reaches, as a share of the rectangle.
    float du = std::fabs(c[1].u - c[0].u), dv = std::fabs(c[3].v - c[0].v);
    // Padding as a share of the texture, divided by the share of the texture the quad shows: 19 /
    // 64 is about 0.30 for a full texture and 0.59 when the quad shows half of its width.
    float ex = static_cast<float>(pad) / sw / std::max(du, 1e-4f);
    float ey = static_cast<float>(pad) / sh / std::max(dv, 1e-4f);
    // Levels off toward 1 however large the value gets: a glow of 2 gives about 0.5.
    float strength = 1.0f - std::exp(-0.35f * glow);
    std::uint32_t tint = ScaleAlpha(c[0].rgba, strength);
    DrawVertex q[4] = {At(c, -ex, -ey, tint), At(c, 1 + ex, -ey, tint), At(c, 1 + ex, 1 + ey, tint),
                       At(c, -ex, 1 + ey, tint)};
    // The halo texture spans the whole source texture plus its padding.
    float pu = static_cast<float>(pad) / (sw + 2 * pad), pv = static_cast<float>(pad) / (sh + 2 * pad);
    for (DrawVertex& v : q) {
        // Maps the source's 0..1 onto the unpadded middle of the halo. With sizes 64 and 19, pu is
        // 19 / 102, and the outer corner's u of about -0.30 lands on 0, the halo's own edge.
        v.u = pu + v.u * (1 - 2 * pu);
        v.v = pv + v.v * (1 - 2 * pv);
    }
    item.texture = halo;
    item.blend = BlendMode::Additive;
    list.AddQuad(item, q);
}

// The texture to sample: a pixelated copy, or a smaller copy when the quad is drawn at half
// the texture's size or less (the software renderer samples the nearest texel).
TextureId DrawnTexture(TextureId source, const DrawVertex (&c)[4], float pixelate) {
    const TextureStore::Texture* t = TextureStore::Get(source);
    if (!t) return source;
    if (pixelate > 0.0f) {
        // Rounded down to at least one cell (16.7 gives 16); the upper cap keeps the conversion to
        // int in range. A grid at least as fine as the texture on both axes changes nothing and
        // falls through to the size check.
        int cells = static_cast<int>(std::max(1.0f, std::floor(std::min(pixelate, 1e6f))));
        if (cells < t->width || cells < t->height) {
            TextureId p = Get(source, Kind::Pixelate, cells);
            return p ? p : source;
        }
    }
    float texelsX = std::fabs(c[1].u - c[0].u) * t->width, texelsY = std::fabs(c[3].v - c[0].v) * t->height;
    float pixelsX = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y),
          pixelsY = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
    // Texels per screen pixel on the less shrunken axis, so neither axis loses more detail than
    // its size calls for. 256 texels over 64 pixels give 4, hence level 2 and a copy 64 wide.
    float ratio = std::min(texelsX / std::max(pixelsX, 1e-3f), texelsY / std::max(pixelsY, 1e-3f));
    // Written as a negation so that a NaN ratio also keeps the source.
    if (!(ratio >= 2.0f)) return source;
    int level = std::min(4, static_cast<int>(std::floor(std::log2(ratio))));
    TextureId d = Get(source, Kind::Downsample, level);
    return d ? d : source;
}

}  // namespace

// Depends on nothing but its arguments, and returns 0..1. When both flickers are on, their factors
// multiply.
float MaterialEffects::FlickerFactor(double time, float percent, float frequency) {
    float f = 1.0f;
    if (percent != 0.0f) {
        // Smooth value noise, 20 changes a second, dimming by up to the percentage.
        double x = time * 20.0;
        double i = std::floor(x);
        float t = static_cast<float>(x - i);
        // Eases between two neighbouring noise values so the brightness has no kinks: at time
        // 1.23, x is 24.6 and t goes from 0.6 to about 0.65.
        t = t * t * (3 - 2 * t);
        float n =
            Mathf::LerpUnclamped(Hash01(static_cast<std::int64_t>(i)), Hash01(static_cast<std::int64_t>(i) + 1), t);
        f *= Mathf::Clamp01(1.0f - std::fabs(percent) * n);
    }
    if (frequency > 0.0f) {
        // A failing neon: on or dimmed, switching at random about 15 times a second per unit.
        auto step = static_cast<std::int64_t>(std::floor(time * frequency * 15.0));
        // About two steps in five fall below 0.4 and are dimmed to a quarter. The xor gives this
        // flicker other hash values than the noise above.
        f *= Hash01(step ^ 0x5bd1e995) < 0.4f ? 0.25f : 1.0f;
    }
    return f;
}

// Without a material the effects are off and the quad is drawn plainly. Shake and flicker change
// the corners first, so every layer below moves and fades with the sprite.
void MaterialEffects::AddQuad(DrawList& list, const DrawItem& item, const DrawVertex (&corners)[4], const Material* m,
                              const RenderContext& ctx) {
    DrawVertex c[4] = {corners[0], corners[1], corners[2], corners[3]};
    DrawItem base = item;
    const TextureId source = base.texture;
    const MaterialProps& ids = MaterialProps::Get();
    const float flash = m ? Mathf::Clamp01(m->FloatOr(ids.hitEffectBlend, 0.0f)) : 0.0f;
    const float shakeX = m ? m->FloatOr(ids.shakeUvX, 0.0f) : 0.0f;
    const float shakeY = m ? m->FloatOr(ids.shakeUvY, 0.0f) : 0.0f;
    const float pixelate = m ? m->FloatOr(ids.pixelateSize, 0.0f) : 0.0f;
    const float glow = m ? m->FloatOr(ids.glow, 0.0f) : 0.0f;
    const float flicker =
        m ? FlickerFactor(ctx.time, m->FloatOr(ids.flickerPercent, 0.0f), m->FloatOr(ids.flickerFreq, 0.0f)) : 1.0f;
    const bool shine = m && m->HasProperty(ids.shineLocation);

    if (shakeX != 0.0f || shakeY != 0.0f) {
        // Along the quad's own axes; positive y moves the sprite up.
        float k = Material::ShakeScale();
        // The offset follows the quad's edges, so a rotated sprite shakes along its own axes: a
        // shakeX of 1.5 on a quad 100 pixels wide shifts it by 6 pixels.
        float ox = (c[1].x - c[0].x) * shakeX * k - (c[3].x - c[0].x) * shakeY * k;
        float oy = (c[1].y - c[0].y) * shakeX * k - (c[3].y - c[0].y) * shakeY * k;
        for (DrawVertex& v : c) {
            v.x += ox;
            v.y += oy;
        }
    }
    if (flicker < 1.0f) {
        for (DrawVertex& v : c) v.rgba = ScaleAlpha(v.rgba, flicker);
    }
    // With no texture there is no shape to mask, so the flash goes straight into the vertex
    // colours, and glow and shine are skipped.
    if (!source) {
        if (flash > 0.0f) {
            for (DrawVertex& v : c) v.rgba = TowardWhite(v.rgba, flash);
        }
        list.AddQuad(base, c);
        return;
    }
    // Added before the sprite so that it lies behind it, and built from the original texture, not
    // the pixelated or shrunken copy.
    if (glow > 0.0f) AddHalo(list, base, c, source, glow);
    base.texture = DrawnTexture(source, c, pixelate);
    list.AddQuad(base, c);
    if (flash <= 0.0f && !shine) return;
    // Taken from the texture actually drawn, so the flash and shine follow a pixelated sprite's
    // blocky outline.
    TextureId white = Get(base.texture, Kind::Silhouette, 0);
    if (!white) return;
    if (flash > 0.0f) {
        DrawItem over = base;
        over.texture = white;
        over.blend = BlendMode::Alpha;
        DrawVertex w[4] = {c[0], c[1], c[2], c[3]};
        // Alpha is the sprite's own times the flash, so half a flash covers an opaque sprite with
        // half-opaque white and a faded sprite flashes more faintly.
        for (DrawVertex& v : w) v.rgba = 0xFFFFFF00u | static_cast<std::uint32_t>(std::lround((v.rgba & 0xff) * flash));
        list.AddQuad(over, w);
    }
    if (shine) {
        float location = m->FloatOr(ids.shineLocation, 0.0f);
        AddShine(list, base, c, white, location, 0.85f * ((c[0].rgba & 0xff) / 255.0f));
    }
}

// Advances the counter that Get stamps on the entries it returns, then drops the stale ones. erase
// returns the next entry, so the iterator moves on only in the other branch.
void MaterialEffects::EndFrame() {
    Cache& cache = TheCache();
    ++cache.frame;
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        if (cache.frame - it->second.lastUsed > kUnusedFrames) {
            TextureStore::Release(it->second.id);
            it = cache.entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Texture ids handed out earlier must not be used after this; the next draw builds what it needs
// again.
void MaterialEffects::Clear() {
    Cache& cache = TheCache();
    for (auto& [key, d] : cache.entries) TextureStore::Release(d.id);
    cache.entries.clear();
}

std::size_t MaterialEffects::DerivedCount() { return TheCache().entries.size(); }

}  // namespace engine
