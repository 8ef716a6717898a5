// The procedural sprites' rasterizer: each shape is a signed distance to its edge, turned
// into pixel coverage over a one-pixel box filter, so edges come out anti-aliased at any size.
#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Colour already multiplied by alpha; all zeros is transparent. Put blends in this form and
// RasterizeSprite divides the alpha out again at the end.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

// Projects p onto the segment and clamps to its ends: for a = (0,0), b = (10,0), p = (13,4), t is
// 1.3, clamped to 1, and the distance is 5. A zero-length segment counts as the point a, which
// avoids dividing by zero.
float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? Mathf::Clamp01(glm::dot(ap, ab) / len2) : 0.0f;
    return glm::length(ap - ab * t);
}

// Negative inside, positive outside, in pixels.
float Distance(const ShapeOp& s, const Vector2& p) {
    switch (s.kind) {
        case ShapeOp::Kind::Circle: return glm::length(p - s.center) - s.radius;
        // The radius runs along the middle of the band: radius 20 and thickness 4 cover 18 to 22,
        // and the distance is 0 at both edges.
        case ShapeOp::Kind::Ring: return std::fabs(glm::length(p - s.center) - s.radius) - s.thickness * 0.5f;
        case ShapeOp::Kind::Box: {
            // Into the box's frame: screen-up y, then undo the counter-clockwise rotation.
            Vector2 d{p.x - s.center.x, s.center.y - p.y};
            float c = std::cos(s.rotation * Mathf::Deg2Rad), sn = std::sin(s.rotation * Mathf::Deg2Rad);
            Vector2 q{d.x * c + d.y * sn, -d.x * sn + d.y * c};
            float r = std::min(s.cornerRadius, std::min(s.size.x, s.size.y) * 0.5f);
            // k measures from a core box shrunk by r on each side; the length covers points
            // outside the core and the min term those inside. For size 20x10, r = 2 and q =
            // (13,3), k = (5,0) and the result is 5 + 0 - 2 = 3. At the centre k = (-8,-3) and the
            // result is -5.
            Vector2 k = glm::abs(q) - s.size * 0.5f + Vector2(r);
            return glm::length(glm::max(k, Vector2(0))) + std::min(std::max(k.x, k.y), 0.0f) - r;
        }
        case ShapeOp::Kind::Polygon: {
            const auto& pts = s.points;
            if (pts.size() < 3) return 1e9f;
            float best = 1e30f;
            bool inside = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vector2& a = pts[j];
                const Vector2& b = pts[i];
                best = std::min(best, SegmentDistance(p, a, b));
                // Even-odd test: each edge crossed by a ray going right flips inside. Comparing
                // both ends with the same strict > counts a shared corner once and skips level
                // edges, so the division never sees b.y equal to a.y.
                if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
            }
            return inside ? -best : best;
        }
        case ShapeOp::Kind::Line: {
            const auto& pts = s.points;
            if (pts.empty()) return 1e9f;
            // Starting from the first point makes a one-point line a round dot. Caps and joins are
            // round too, since the edge lies at a fixed distance from the segments.
            float best = glm::length(p - pts[0]);
            for (std::size_t i = 1; i < pts.size(); ++i) best = std::min(best, SegmentDistance(p, pts[i - 1], pts[i]));
            if (s.closed && pts.size() > 2) best = std::min(best, SegmentDistance(p, pts.back(), pts.front()));
            return best - s.thickness * 0.5f;
        }
    }
    return 1e9f;
}

// The part of the pixel [d - 0.5, d + 0.5] that lies inside the band [lo, hi] of distances.
float Coverage(float d, float lo, float hi) { return std::max(0.0f, std::min(hi, d + 0.5f) - std::max(lo, d - 0.5f)); }

Color PaintAt(const Paint& paint, const Vector2& p) {
    switch (paint.kind) {
        case Paint::Kind::None:
        case Paint::Kind::Solid: return paint.from;
        case Paint::Kind::Linear: {
            Vector2 d = paint.end - paint.start;
            float len2 = glm::dot(d, d);
            // t is 0 at start and 1 at end, measured along the line between them: from (0,0) to
            // (0,64), p = (10,16) gives 16 * 64 / 4096 = 0.25. When both points coincide the first
            // colour is used.
            float t = len2 > 0 ? glm::dot(p - paint.start, d) / len2 : 0.0f;
            return Lerp(paint.from, paint.to, t);
        }
        case Paint::Kind::Radial: {
            float t = paint.radius > 0 ? glm::length(p - paint.start) / paint.radius : 0.0f;
            return Lerp(paint.from, paint.to, t);
        }
    }
    return paint.from;
}

// c is not premultiplied; coverage scales its alpha. Half-covered opaque red over empty stores r =
// 0.5, a = 0.5, which later divides back to full red. The additive branch keeps what was there and
// caps every channel at 1.
void Put(Premul& dst, const Color& c, float coverage, bool additive) {
    float a = Mathf::Clamp01(c.a * coverage);
    if (a <= 0) return;
    if (additive) {
        dst.r = std::min(1.0f, dst.r + c.r * a);
        dst.g = std::min(1.0f, dst.g + c.g * a);
        dst.b = std::min(1.0f, dst.b + c.b * a);
        dst.a = std::min(1.0f, dst.a + a);
        return;
    }
    float keep = 1.0f - a;
    dst.r = c.r * a + dst.r * keep;
    dst.g = c.g * a + dst.g * keep;
    dst.b = c.b * a + dst.b * keep;
    dst.a = a + dst.a * keep;
}

// How far from the shape's own geometry its pixels can reach.
float Reach(const ShapeOp& s) { return s.outlineWidth * 0.5f + std::max(0.0f, s.glowRadius) + 1.5f; }

// Bounds the bare geometry; the caller widens it by Reach for outline, glow and soft edges. A box
// uses half its diagonal so that it fits at any rotation. With no points lo stays above hi, which
// DrawShape takes as nothing to draw.
void Extent(const ShapeOp& s, Vector2& lo, Vector2& hi) {
    switch (s.kind) {
        case ShapeOp::Kind::Circle:
            lo = s.center - Vector2(s.radius);
            hi = s.center + Vector2(s.radius);
            return;
        case ShapeOp::Kind::Ring: {
            float r = s.radius + s.thickness * 0.5f;
            lo = s.center - Vector2(r);
            hi = s.center + Vector2(r);
            return;
        }
        case ShapeOp::Kind::Box: {
            float r = glm::length(s.size) * 0.5f;
            lo = s.center - Vector2(r);
            hi = s.center + Vector2(r);
            return;
        }
        case ShapeOp::Kind::Polygon:
        case ShapeOp::Kind::Line: {
            lo = Vector2(1e30f);
            hi = Vector2(-1e30f);
            for (const Vector2& p : s.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            if (s.kind == ShapeOp::Kind::Line) {
                lo -= Vector2(s.thickness * 0.5f);
                hi += Vector2(s.thickness * 0.5f);
            }
            return;
        }
    }
}

void DrawShape(const ShapeOp& s, int w, int h, std::vector<Premul>& img) {
    Vector2 lo(0), hi(-1);
    Extent(s, lo, hi);
    if (lo.x > hi.x) return;
    float reach = Reach(s);
    // Saturating conversions: a shape far outside the texture must not be an undefined cast.
    int x0 = std::max(0, FloorToInt(lo.x - reach));
    int y0 = std::max(0, FloorToInt(lo.y - reach));
    int x1 = std::min(w - 1, CeilToInt(hi.x + reach));
    int y1 = std::min(h - 1, CeilToInt(hi.y + reach));
    const bool hasFill = s.fill.kind != Paint::Kind::None;
    const bool hasOutline = s.outlineWidth > 0 && s.outline.a > 0;
    const bool hasGlow = s.glowRadius > 0 && s.glow.a > 0;
    const float halfOutline = s.outlineWidth * 0.5f;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            float d = Distance(s, p);
            Premul& dst = img[static_cast<std::size_t>(y) * w + x];
            // Glow goes first, so the fill and outline land on top of it. Inside the shape d is
            // negative and t is 0, giving full strength; outside it fades by the square: radius 10
            // at d = 5 gives 0.25.
            if (hasGlow) {
                float t = Mathf::Clamp01(d / s.glowRadius);
                float fall = (1.0f - t) * (1.0f - t);
                Put(dst, s.glow, fall, true);
            }
            if (hasFill) {
                // The fill band has no inner end. A pixel centre on the edge (d = 0) gets 0.5, one
                // half a pixel inside gets 1 and one half a pixel outside gets 0.
                float cov = Coverage(d, -1e30f, 0.0f);
                if (cov > 0) Put(dst, PaintAt(s.fill, p), cov, s.additive);
            }
            if (hasOutline) {
                // The outline straddles the edge, half of its width on each side.
                float cov = Coverage(d, -halfOutline, halfOutline);
                if (cov > 0) Put(dst, s.outline, cov, s.additive);
            }
        }
    }
}

// Packs red in the top byte down to alpha in the lowest, the layout the shifts in RasterizeSprite
// rely on. Rounding to nearest makes 0.5 into 128.
std::uint32_t Pack(float r, float g, float b, float a) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return (ch(r) << 24) | (ch(g) << 16) | (ch(b) << 8) | ch(a);
}

// A negative r1 asks for a plain polygon at r0; otherwise corners alternate between r0 and r1, so
// 5 tips give 10 points 36 degrees apart, the even ones at r0.
std::vector<Vector2> Ngon(const Vector2& c, int corners, float rotation, float r0, float r1) {
    std::vector<Vector2> pts;
    corners = std::clamp(corners, 3, 1 << 16);  // corners * 2 stays far from overflowing
    int n = r1 >= 0 ? corners * 2 : corners;
    pts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float r = (r1 >= 0 && (i & 1)) ? r1 : r0;
        float a = (rotation + 360.0f * i / n) * Mathf::Deg2Rad;
        pts.push_back({c.x + r * std::cos(a), c.y - r * std::sin(a)});  // screen-up angles
    }
    return pts;
}

}  // namespace

ShapeOp ShapeOp::Circle(const Vector2& center, float radius, const Paint& fill) {
    ShapeOp s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = radius;
    s.fill = fill;
    return s;
}

ShapeOp ShapeOp::Ring(const Vector2& center, float radius, float thickness, const Paint& fill) {
    ShapeOp s = Circle(center, radius, fill);
    s.kind = Kind::Ring;
    s.thickness = thickness;
    return s;
}

ShapeOp ShapeOp::Box(const Vector2& center, const Vector2& size, float cornerRadius, const Paint& fill,
                     float rotation) {
    ShapeOp s;
    s.kind = Kind::Box;
    s.center = center;
    s.size = size;
    s.cornerRadius = cornerRadius;
    s.rotation = rotation;
    s.fill = fill;
    return s;
}

ShapeOp ShapeOp::Polygon(std::vector<Vector2> points, const Paint& fill) {
    ShapeOp s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    s.fill = fill;
    return s;
}

ShapeOp ShapeOp::RegularPolygon(const Vector2& center, float radius, int sides, float rotation, const Paint& fill) {
    return Polygon(Ngon(center, sides, rotation, radius, -1.0f), fill);
}

ShapeOp ShapeOp::Star(const Vector2& center, float outerRadius, float innerRadius, int tips, float rotation,
                      const Paint& fill) {
    return Polygon(Ngon(center, tips, rotation, outerRadius, innerRadius), fill);
}

ShapeOp ShapeOp::Line(std::vector<Vector2> points, float width, const Paint& stroke, bool closed) {
    ShapeOp s;
    s.kind = Kind::Line;
    s.points = std::move(points);
    s.thickness = width;
    s.fill = stroke;
    s.closed = closed;
    return s;
}

std::vector<std::uint32_t> RasterizeSprite(const SpriteDef& def) {
    const int w = std::max(1, def.width), h = std::max(1, def.height);
    std::vector<Premul> img(static_cast<std::size_t>(w) * h);
    for (const ShapeOp& s : def.shapes) DrawShape(s, w, h, img);

    std::vector<std::uint32_t> out(img.size());
    for (std::size_t i = 0; i < img.size(); ++i) {
        const Premul& p = img[i];
        if (p.a <= 0.0f) {
            out[i] = 0;
            continue;
        }
        out[i] = Pack(p.r / p.a, p.g / p.a, p.b / p.a, p.a);
    }
    // Give fully transparent pixels the colour of their visible neighbours, so filtering at
    // the edges blends toward the shape's colour instead of toward black.
    for (int pass = 0; pass < 2; ++pass) {
        // Reads come from out and writes go to next, so colour moves one pixel per pass whatever
        // the scan order, two pixels in all.
        std::vector<std::uint32_t> next = out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * w + x;
                if ((out[i] & 0xff) != 0 || (out[i] >> 8) != 0) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        std::uint32_t q = out[static_cast<std::size_t>(ny) * w + nx];
                        // Skips neighbours without colour; those filled in by the first pass have
                        // colour but no alpha, and do count in the second.
                        if ((q >> 8) == 0) continue;
                        r += q >> 24;
                        g += (q >> 16) & 0xff;
                        b += (q >> 8) & 0xff;
                        ++n;
                    }
                }
                // The average leaves the alpha byte 0, so the pixel stays invisible. Neighbours
                // with red 200 and 100 give 150.
                if (n) next[i] = ((r / n) << 24) | ((g / n) << 16) | ((b / n) << 8);
            }
        }
        out.swap(next);
    }
    return out;
}

}  // namespace engine
