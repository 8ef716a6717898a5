/*
 * Ties colliders to a PhysicsWorld and turns their settings into convex outlines. Enabling a
 * collider adds it to the world of its object's runtime, and disabling or destroying it takes it
 * out again, with listIndex_ telling whether it is listed. Setters just mark work to be done at
 * the world's next sync, and the bounds and point queries ask for that sync before they read the
 * fixtures. The shape classes differ in MakeOutlines, which appends convex parts in local space to
 * the list it is given.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Grows by one per collider, so a lower serial means created earlier; ParticleCollisionGrid breaks
// ties between equal hits with it.
std::uint64_t g_nextSerial = 1;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise corners. The square (0,0), (1,0), (1,1), (0,1)
// gives crosses 0, 1, 1, 0, so the area is 1; listed backwards it is -1.
float SignedArea(const std::vector<Vector2>& pts) {
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) area += Cross(pts[i], pts[(i + 1) % pts.size()]);
    return area * 0.5f;
}

// Compares the turn direction at successive corners, so either winding can pass. Turns close to
// zero, as on a straight edge, are skipped because their sign is just rounding noise.
bool IsConvex(const std::vector<Vector2>& pts) {
    int sign = 0;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float c = Cross(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]);
        if (std::fabs(c) < 1e-9f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so an ear that another
// corner merely touches is refused.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Takes at most 8 points, the size of Outline's array; there is no check here.
Collider2D::Outline Polygon(std::initializer_list<Vector2> pts) {
    Collider2D::Outline outline;
    for (Vector2 p : pts) outline.points[static_cast<std::size_t>(outline.count++)] = p;
    return outline;
}

}  // namespace

// ---------------------------------------------------------------- Collider2D

Collider2D::Collider2D() : serial_(g_nextSerial++) {}

Collider2D::~Collider2D() {
    // Covers destruction while still listed, which would leave the world holding a dangling
    // pointer.
    if (world_ && listIndex_ >= 0) world_->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    world_ = &PhysicsWorld::Install(gameObject().runtime());
    world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_ && listIndex_ >= 0) world_->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    // Contacts change kind: leave now and come back as the new kind at the next sync.
    if (world_ && listIndex_ >= 0) {
        world_->Detach(*this);
        needsAttach_ = true;
    }
}

void Collider2D::SetOffset(Vector2 value) {
    if (offset_ == value) return;
    offset_ = value;
    ShapeChanged();
}

// Setting a flag keeps setters cheap: several changes between two syncs lead to one rebuild.
void Collider2D::ShapeChanged() { outlinesDirty_ = true; }

Bounds2D Collider2D::bounds() const {
    if (world_ && listIndex_ >= 0) world_->SyncTransforms();
    Bounds2D out;
    bool first = true;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int k = 0; k < shape->GetChildCount(); ++k) {
            b2AABB box;
            shape->ComputeAABB(&box, f->GetBody()->GetTransform(), k);
            if (shape->GetType() == b2Shape::e_polygon) {
                // Polygons carry a skin of b2_polygonRadius; report the outline itself.
                const b2Vec2 skin(shape->m_radius, shape->m_radius);
                box.lowerBound += skin;
                box.upperBound -= skin;
            }
            // The first box replaces the zero defaults instead of being merged with them;
            // otherwise the result would stretch to the world origin.
            if (first) {
                out.min = Vector2(box.lowerBound.x, box.lowerBound.y);
                out.max = Vector2(box.upperBound.x, box.upperBound.y);
                first = false;
            } else {
                out.min = glm::min(out.min, Vector2(box.lowerBound.x, box.lowerBound.y));
                out.max = glm::max(out.max, Vector2(box.upperBound.x, box.upperBound.y));
            }
        }
    }
    return out;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (world_ && listIndex_ >= 0) world_->SyncTransforms();
    const b2Vec2 p(worldPoint.x, worldPoint.y);
    return std::any_of(fixtures_.begin(), fixtures_.end(), [&](const b2Fixture* f) { return f->TestPoint(p); });
}

// ---------------------------------------------------------------- shapes

void BoxCollider2D::SetSize(Vector2 value) {
    if (size_ == value) return;
    size_ = value;
    ShapeChanged();
}

void BoxCollider2D::MakeOutlines(Outlines& out) const {
    // The absolute value keeps the corners below counter-clockwise for negative sizes: (-2, 1)
    // gives half extents (1, 0.5).
    const Vector2 h = glm::abs(size_) * 0.5f;
    const Vector2 o = offset();
    out.push_back(
        Polygon({o + Vector2(-h.x, -h.y), o + Vector2(h.x, -h.y), o + Vector2(h.x, h.y), o + Vector2(-h.x, h.y)}));
}

void CircleCollider2D::SetRadius(float value) {
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

void CircleCollider2D::MakeOutlines(Outlines& out) const {
    Outline outline;
    outline.circle = true;
    outline.center = offset();
    outline.radius = std::fabs(radius_);
    out.push_back(outline);
}

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> value) {
    points_ = std::move(value);
    ShapeChanged();
}

// Cleans the corner list, then emits either one convex outline or a set of triangles. With a
// non-finite point or fewer than 3 corners left, `out` stays as it was and the collider has no
// shape.
void PolygonCollider2D::MakeOutlines(Outlines& out) const {
    std::vector<Vector2> pts;
    pts.reserve(points_.size());
    for (Vector2 p : points_) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::Warning("PolygonCollider2D on '{0}' has a point that is not finite; it has no shape", name());
            return;
        }
        // Repeated corners (also a closing copy of the first) add nothing.
        if (pts.empty() || glm::distance(pts.back(), p + offset()) > 1e-6f) pts.push_back(p + offset());
    }
    while (pts.size() > 1 && glm::distance(pts.front(), pts.back()) <= 1e-6f) pts.pop_back();
    if (pts.size() < 3) return;
    // 8 is both the size of Outline::points and Box2D's default corner limit; larger convex
    // polygons are cut into triangles too.
    if (pts.size() <= 8 && IsConvex(pts)) {
        Outline outline;
        for (Vector2 p : pts) outline.points[static_cast<std::size_t>(outline.count++)] = p;
        out.push_back(outline);
        return;
    }
    // Ear clipping, counter-clockwise.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    // Holds the indices of corners not yet cut off. pts itself stays unchanged, so an index names
    // the same corner throughout.
    std::vector<std::size_t> ring(pts.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    std::size_t guard = 0;
    // A successful pass removes one corner, so 10 corners need 7 passes to get down to 3. The
    // guard is a second bound beside the break for a pass that finds no ear.
    while (ring.size() > 3 && guard++ < 4 * pts.size() * pts.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size() && !clipped; ++i) {
            const std::size_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                              ic = ring[(i + 1) % ring.size()];
            const Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
            // Zero is refused as well, since a corner on a straight line would make a triangle
            // without area.
            if (Cross(b - a, c - b) <= 0) continue;  // reflex corner
            bool empty = true;
            for (std::size_t k : ring) {
                if (k != ia && k != ib && k != ic && InTriangle(pts[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back(Polygon({a, b, c}));
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;
    }
    if (ring.size() == 3) {
        out.push_back(Polygon({pts[ring[0]], pts[ring[1]], pts[ring[2]]}));
    } else if (ring.size() > 3) {
        Log::Warning("PolygonCollider2D on '{0}' crosses itself; only part of it collides", name());
    }
}

}  // namespace engine
