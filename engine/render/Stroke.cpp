/*
 * Turns a polyline into triangles with soft edges by fading the alpha at the rim. AppendStroke
 * writes a row of four vertices across the line at each point, clear, solid, solid, clear, then
 * joins neighbouring rows with three quads. It appends to the batch, so the vertex count on entry
 * is the base for its indices. Fewer than two points add nothing.
 */
#include "engine/render/Stroke.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vector2 Perp(const Vector2& d) { return {-d.y, d.x}; }

Vector2 Direction(const Vector2& a, const Vector2& b) {
    Vector2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1e-6f ? d / len : Vector2(0);
}

std::uint32_t WithAlpha(std::uint32_t rgba, float scale) {
    float a = static_cast<float>(rgba & 0xff) * std::clamp(scale, 0.0f, 1.0f);
    return (rgba & 0xFFFFFF00u) | static_cast<std::uint32_t>(std::lround(a));
}

}  // namespace

void AppendStroke(TriangleBatch& batch, const StrokePoint* pts, int n, bool loop, bool squareCaps) {
    if (n < 2) return;
    if (n == 2) loop = false;
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    const int rows = loop ? n + 1 : n;  // a loop repeats its first point at the end
    for (int r = 0; r < rows; ++r) {
        const int i = r % n;
        const StrokePoint& p = pts[i];
        // Directions of the segments into and out of this point.
        Vector2 in, out;
        if (loop) {
            in = Direction(pts[(i + n - 1) % n].position, p.position);
            out = Direction(p.position, pts[(i + 1) % n].position);
        } else {
            in = i > 0 ? Direction(pts[i - 1].position, p.position) : Direction(p.position, pts[1].position);
            out = i < n - 1 ? Direction(p.position, pts[i + 1].position) : in;
        }
        // Coincident points give a zero direction; the one from the other side stands in for it.
        if (in == Vector2(0)) in = out;
        if (out == Vector2(0)) out = in;
        Vector2 normal = Perp(out);
        Vector2 tangent = in + out;
        float miter = 1.0f;
        if (tangent.x * tangent.x + tangent.y * tangent.y > 1e-8f) {
            Vector2 m = Perp(Direction(Vector2(0), tangent));
            float cosHalf = m.x * normal.x + m.y * normal.y;
            // Widens the join so that the segments keep their width: a right-angle turn has
            // cosHalf 0.707 and a miter of 1.41. The cap of 3 stops sharp turns from making long
            // spikes.
            miter = std::min(1.0f / std::max(cosHalf, 1e-3f), 3.0f);
            normal = m;
        }
        Vector2 centre = p.position;
        if (squareCaps && !loop) {
            if (i == 0) centre -= out * p.halfWidth;
            if (i == n - 1) centre += in * p.halfWidth;
        }
        // Thin lines keep a one-pixel core and fade instead of vanishing.
        float core = std::max(p.halfWidth - 0.5f, 0.0f) * miter;
        // Half width 2 gives a core of 1.5 and an edge of 2.5; half width 0.25 gives 0 and 0.75,
        // drawn at half alpha.
        float edge = (p.halfWidth + 0.5f) * miter;
        std::uint32_t solid = WithAlpha(p.rgba, std::min(1.0f, p.halfWidth * 2.0f));
        std::uint32_t clear = solid & 0xFFFFFF00u;
        const Vector2 offsets[4] = {normal * edge, normal * core, -normal * core, -normal * edge};
        const std::uint32_t colors[4] = {clear, solid, solid, clear};
        for (int k = 0; k < 4; ++k) {
            Vector2 v = centre + offsets[k];
            batch.vertices.push_back({v.x, v.y, 0, 0, colors[k]});
        }
    }
    for (int r = 0; r + 1 < rows; ++r) {
        // Rows are four vertices apart, so a and b start neighbouring rows; three quads of two
        // triangles make 18 indices per segment.
        const std::uint32_t a = base + static_cast<std::uint32_t>(r) * 4, b = a + 4;
        for (std::uint32_t k = 0; k < 3; ++k) {
            const std::uint32_t quad[6] = {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k};
            batch.indices.insert(batch.indices.end(), quad, quad + 6);
        }
    }
}

}  // namespace engine
