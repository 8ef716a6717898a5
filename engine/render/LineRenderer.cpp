/*
 * Turns a list of points into a stroke on screen, with an optional wider glow under it. Collect
 * brings the points into world space, measures how far along the line each one lies, projects them
 * and passes them to AppendStroke, which fills one TriangleBatch for the draw list. A perspective
 * camera splits the line at its near plane, so one line can yield several strokes. The working
 * buffers are shared by every line renderer, so Collect must not run on two threads at once.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Stroke.h"

namespace engine {

namespace {

// Working buffers that keep their memory between calls; Collect empties or refills each before
// use, so nothing carries over between lines.
struct LineScratch {
    std::vector<Vector3> world;
    std::vector<float> along;  // share of the length up to each point
    std::vector<StrokePoint> points;
    TriangleBatch batch;
};

LineScratch& Scratch() {
    static LineScratch s;
    return s;
}

// Where a-b meets the near plane: depths 0.1 and 0.5 with nearZ 0.3 give the midpoint. The two
// depths must differ.
Vector3 Between(const Vector3& a, const Vector3& b, float za, float zb, float nearZ) {
    return a + (b - a) * ((nearZ - za) / (zb - za));
}

}  // namespace

LineRenderer::LineRenderer() { SetSharedMaterial(Materials::DefaultLine()); }

// A negative count acts as 0; points that fit the new count keep their values.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(0, count)), Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '{0}': position index {1} is outside its {2} points", name(), index,
                   positionCount());
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0);
    return positions_[static_cast<std::size_t>(index)];
}

// Does not check the index: callers stay below positionCount().
Vector3 LineRenderer::WorldPoint(int index) const {
    const Vector3& p = positions_[static_cast<std::size_t>(index)];
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform().position(), Vector3(0));
    Bounds b(WorldPoint(0), Vector3(0));
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
    // Half the wider end, enlarged for the glow: widths 0.1 and 0.3 with glowWidth 2 pad by 0.3. A
    // glowWidth below 1 never shrinks the bounds.
    float pad = std::max(startWidth, endWidth) * 0.5f * std::max(1.0f, glowWidth);
    b.extents += Vector3(pad, pad, 0);
    return b;
}

void LineRenderer::Collect(DrawList& list, const RenderContext& ctx) const {
    const int n = positionCount();
    if (n < 2) return;
    LineScratch& s = Scratch();
    s.world.clear();
    for (int i = 0; i < n; ++i) s.world.push_back(WorldPoint(i));
    if (loop && n > 2) s.world.push_back(s.world.front());
    // Colour and width follow the share of the length, as measured in the world.
    s.along.assign(s.world.size(), 0.0f);
    float total = 0;
    for (std::size_t i = 1; i < s.world.size(); ++i) {
        total += glm::length(s.world[i] - s.world[i - 1]);
        s.along[i] = total;
    }
    // Points at x = 0, 3 and 4 get shares 0, 0.75 and 1. If all points coincide the total is 0,
    // and every share stays 0.
    for (float& a : s.along) a = total > 0 ? a / total : 0.0f;

    const Material& mat = DrawMaterial();
    const Color tint = mat.color();
    auto strokePoint = [&](const Vector3& w, float t) {
        Vector3 p = ctx.Project(w);
        float width = Mathf::LerpUnclamped(startWidth, endWidth, t) * ctx.PixelsPerUnitAt(w);
        Color c = Lerp(startColor, endColor, t) * tint;
        return StrokePoint{{p.x, p.y}, std::max(0.0f, width * 0.5f), c.ToRGBA32()};
    };

    s.batch.Clear();
    s.points.clear();
    // Runs of points in front of the camera become strokes; a perspective camera cuts the
    // line where it passes its near plane.
    auto glow = [&](bool closed) {
        if (glowWidth <= 0) return;
        const std::size_t n = s.points.size();
        const std::uint32_t rgba = (glowColor * tint).ToRGBA32();
        // The widened copies go after the n originals, are drawn, then cut off again, leaving the
        // originals for the line. p is a copy because push_back may move the buffer.
        for (std::size_t i = 0; i < n; ++i) {
            StrokePoint p = s.points[i];
            p.halfWidth *= glowWidth;
            p.rgba = rgba;
            s.points.push_back(p);
        }
        AppendStroke(s.batch, s.points.data() + n, static_cast<int>(n), closed);
        s.points.resize(n);
    };
    auto flush = [&] {
        if (s.points.size() >= 2) {
            glow(false);
            AppendStroke(s.batch, s.points.data(), static_cast<int>(s.points.size()), false);
        }
        s.points.clear();
    };
    for (std::size_t i = 0; i < s.world.size(); ++i) {
        if (!ctx.perspective) {
            s.points.push_back(strokePoint(s.world[i], s.along[i]));
            continue;
        }
        float z = ctx.Depth(s.world[i]);
        bool in = z >= ctx.nearClip;
        if (i > 0) {
            float zp = ctx.Depth(s.world[i - 1]);
            bool inPrev = zp >= ctx.nearClip;
            if (in != inPrev) {
                // The two depths lie on different sides of the plane, so z - zp is never zero.
                float t = (ctx.nearClip - zp) / (z - zp);
                Vector3 cut = Between(s.world[i - 1], s.world[i], zp, z, ctx.nearClip);
                s.points.push_back(strokePoint(cut, Mathf::LerpUnclamped(s.along[i - 1], s.along[i], t)));
                // Leaving the view ends the run at the cut; on entering, the cut starts the next
                // run.
                if (!in) flush();
            }
        }
        if (in) s.points.push_back(strokePoint(s.world[i], s.along[i]));
    }
    // A closed line not cut by the camera is a loop: let the stroke join its ends.
    if (loop && n > 2 && !ctx.perspective) {
        // The closing point repeats the first and a closed stroke joins its own ends, so it is
        // dropped. Clearing the list then leaves the flush below nothing to draw.
        s.points.pop_back();
        glow(true);
        AppendStroke(s.batch, s.points.data(), static_cast<int>(s.points.size()), true);
        s.points.clear();
    }
    flush();
    DrawItem item = BaseItem(ctx.Depth(bounds().center));
    s.batch.AddTo(list, item);
}

}  // namespace engine
