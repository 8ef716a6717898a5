/*
 * Draws a jagged, branching bolt of lightning between two world points. Trigger stores the ends,
 * restarts the age and seeds the bolt's own random state, then Reshape builds the trunk in path_
 * and the forks in branches_ by repeated midpoint displacement. Update ages the bolt and gives it
 * a new shape at intervals, between the same ends. Collect only reads those points, projecting
 * them into strokes that fade with age, so a bolt has nothing to draw until it has been triggered.
 */
#include "engine/render/LightningBolt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Stroke.h"

namespace engine {

namespace {

// Generations above this would make thousands of points for no visible gain.
constexpr int kMaxGenerations = 8;

// Buffers shared by all bolts and refilled by each Collect, so two Collect calls must not overlap.
struct BoltScratch {
    std::vector<StrokePoint> points;
    TriangleBatch batch;
};

BoltScratch& Scratch() {
    static BoltScratch s;
    return s;
}

}  // namespace

LightningBolt::LightningBolt() { SetSharedMaterial(Materials::DefaultLine()); }

void LightningBolt::Trigger(const Vector3& end) {
    const Vector3 from = startPoint ? startPoint->position() : transform().position();
    Trigger(from + startOffset, end);
}

void LightningBolt::Trigger(const Vector3& start, const Vector3& end) {
    start_ = start;
    end_ = end;
    age_ = 0;
    sinceShape_ = 0;
    // Must come before Reshape, which draws its numbers from this state.
    state_ = Random::NextUInt() | 1u;  // xorshift needs a non-zero state
    Reshape();
}

// One xorshift step; the top 24 bits, divided by 2^23 and less 1, give a value from -1 up to but
// not including 1.
float LightningBolt::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// Appends 2^depth points ending with b but never a itself, so the caller pushes the first point
// and the halves join without duplicates.
void LightningBolt::Subdivide(std::vector<Vector3>& points, const Vector3& a, const Vector3& b, int depth,
                              float jitter) {
    if (depth == 0) {
        points.push_back(b);
        return;
    }
    const Vector3 d = b - a;
    // Perpendicular in the xy plane and as long as the segment, so jitter is a fraction of length
    // and finer generations bend less. From (0, 0) to (0, 8) with jitter 0.25, the midpoint moves
    // up to 2 units sideways. Ends that coincide in xy use the x axis instead.
    const Vector3 side = glm::length(Vector2(d)) > 1e-6f ? Vector3(-d.y, d.x, 0) : Vector3(1, 0, 0);
    const Vector3 mid = (a + b) * 0.5f + side * (Next() * jitter);
    Subdivide(points, a, mid, depth - 1, jitter);
    Subdivide(points, mid, b, depth - 1, jitter);
}

void LightningBolt::Reshape() {
    const int gens = std::clamp(generations, 0, kMaxGenerations);
    path_.clear();
    path_.reserve((std::size_t{1} << gens) + 1);
    path_.push_back(start_);
    Subdivide(path_, start_, end_, gens, chaos);

    const int count = std::max(0, branchCount);
    if (static_cast<int>(branches_.size()) != count) branches_.resize(static_cast<std::size_t>(count));
    const float length = glm::length(end_ - start_);
    for (auto& branch : branches_) {
        branch.clear();
        // With zero generations there is no inner point to fork from, so the branches stay empty.
        if (path_.size() < 3) continue;
        // A fork leaves from the upper two thirds of the path, off to one side.
        const std::size_t at = 1 + static_cast<std::size_t>((Next() * 0.5f + 0.5f) * 0.66f * (path_.size() - 2));
        const Vector3 from = path_[at];
        const Vector3 along = path_[std::min(at + 1, path_.size() - 1)] - from;
        // Turns up to 0.9 radians either way from the trunk's local direction.
        const float angle = std::atan2(along.y, along.x) + Next() * 0.9f;
        const float reach = length * branchLength * (0.6f + 0.4f * std::fabs(Next()));
        const Vector3 to = from + Vector3(std::cos(angle), std::sin(angle), 0) * reach;
        branch.push_back(from);
        Subdivide(branch, from, to, std::max(0, gens - 2), chaos);
    }
    flicker_ = 0.65f + 0.35f * std::fabs(Next());
}

void LightningBolt::Update() {
    if (!isStriking()) return;
    const float dt = Time::deltaTime();
    age_ += dt;
    sinceShape_ += dt;
    // However long the frame, at most one new shape is made; the surplus time is dropped.
    if (sinceShape_ >= reshapeInterval && isStriking()) {
        sinceShape_ = 0;
        Reshape();
    }
}

Bounds LightningBolt::bounds() const {
    if (path_.empty()) return Bounds(transform().position(), Vector3(0));
    Vector3 lo = path_.front(), hi = path_.front();
    auto grow = [&](const std::vector<Vector3>& pts) {
        for (const Vector3& p : pts) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    };
    grow(path_);
    for (const auto& b : branches_) grow(b);
    // The points are centre lines, so half the glow's width is added around them.
    const float pad = glowWidth * 0.5f;
    return Bounds::FromMinMax(lo - Vector3(pad, pad, 0), hi + Vector3(pad, pad, 0));
}

void LightningBolt::Collect(DrawList& list, const RenderContext& ctx) const {
    if (!isStriking() || path_.size() < 2 || !ctx.hasCamera) return;
    // Bright at the strike, gone by the end of the duration; the flicker varies each shape.
    const float life = duration > 0 ? 1.0f - age_ / duration : 0.0f;
    // At age 0.1 of a 0.4 duration with flicker 0.8, this is 0.75 * 0.8 = 0.6.
    const float fade = std::clamp(life, 0.0f, 1.0f) * flicker_;
    const Color tint = DrawMaterial().color();
    BoltScratch& s = Scratch();
    s.batch.Clear();
    auto stroke = [&](const std::vector<Vector3>& pts, float width, Color color) {
        if (pts.size() < 2) return;
        s.points.clear();
        for (const Vector3& w : pts) {
            const Vector3 p = ctx.Project(w);
            // The half width is scaled at each point, so a perspective camera thins the distant
            // parts.
            s.points.push_back(StrokePoint{{p.x, p.y}, width * 0.5f * ctx.PixelsPerUnitAt(w), color.ToRGBA32()});
        }
        AppendStroke(s.batch, s.points.data(), static_cast<int>(s.points.size()), false);
    };
    const Color glow = glowColor.WithAlpha(glowColor.a * fade) * tint;
    const Color core = coreColor.WithAlpha(coreColor.a * fade) * tint;
    // Glow under the core, branches thinner than the trunk.
    stroke(path_, glowWidth, glow);
    for (const auto& b : branches_) stroke(b, glowWidth * 0.6f, glow);
    stroke(path_, coreWidth, core);
    for (const auto& b : branches_) stroke(b, coreWidth * 0.6f, core);
    // The whole bolt is one item, sorted by the depth of its end point.
    DrawItem item = BaseItem(ctx.Depth(end_));
    item.blend = BlendMode::Additive;
    s.batch.AddTo(list, item);
}

}  // namespace engine
