/*
 * Holds the process-wide 2D physics settings and layer names, and answers overlap queries by
 * handing Box2D shapes to the current runtime's PhysicsWorld. Setters check their input, log and
 * leave the old value when it is bad, then write to the shared Settings; a world picks the change
 * up at its next sync or step. Queries go through one helper per shape, which rejects non-finite
 * input, and then First, Store or All turns the world's result into the form the caller asked for.
 * That result is a view of a buffer the world reuses, so it has to be consumed before another
 * query runs.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_detail {
// Built on first use and then kept at one address, since ResetSettings assigns into it; references
// to it stay valid.
Settings& GetSettings() {
    static Settings settings;
    return settings;
}
}  // namespace physics_detail

using physics_detail::GetSettings;
using physics_detail::ValidLayer;

namespace {

std::array<std::string, kLayerCount>& LayerNames() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Copies the first hits into the caller's buffer.
int Store(std::span<Collider2D* const> hits, std::span<Collider2D*> results) {
    // The hits arrive sorted by creation order, so truncation keeps the oldest: 5 hits with room
    // for 3 store the first three and return 3.
    const std::size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

// The front is the oldest matching collider, because PhysicsWorld::Query sorts by serial before
// returning.
Collider2D* First(std::span<Collider2D* const> hits) { return hits.empty() ? nullptr : hits.front(); }

// Copies out of the world's reused buffer, so the vector outlives later queries.
std::vector<Collider2D*> All(std::span<Collider2D* const> hits) { return {hits.begin(), hits.end()}; }

std::span<Collider2D* const> QueryPoint(Vector2 point, std::uint32_t mask) {
    if (!Finite(point)) {
        Log::Warning("Physics2D.OverlapPoint: the point ({0}, {1}) is not finite", point.x, point.y);
        return {};
    }
    // Current() installs a world in the runtime if it has none yet, so a query may create one.
    return PhysicsWorld::Current().OverlapPoint(point, mask);
}

std::span<Collider2D* const> QueryCircle(Vector2 center, float radius, std::uint32_t mask) {
    if (!Finite(center) || !std::isfinite(radius)) {
        Log::Warning("Physics2D.OverlapCircle: the centre or radius is not finite");
        return {};
    }
    b2CircleShape circle;
    // A negative radius counts as 0. The circle keeps its own centre at the origin; the transform
    // below carries the position.
    circle.m_radius = std::max(0.0f, radius);
    b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0.0f));
    return PhysicsWorld::Current().Overlap(circle, xf, mask);
}

std::span<Collider2D* const> QueryBox(Vector2 center, Vector2 size, float angle, std::uint32_t mask) {
    if (!Finite(center) || !Finite(size) || !std::isfinite(angle)) {
        Log::Warning("Physics2D.OverlapBox: the centre, size or angle is not finite");
        return {};
    }
    // Box2D boxes take half extents; keep a sliver so a zero-sized box stays a valid shape.
    const float hx = std::max(std::fabs(size.x) * 0.5f, b2_linearSlop);
    // A negative size acts as its absolute value: (-2, 0) gives half extents of 1 and
    // b2_linearSlop.
    const float hy = std::max(std::fabs(size.y) * 0.5f, b2_linearSlop);
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angle * Mathf::Deg2Rad));
    return PhysicsWorld::Current().Overlap(box, xf, mask);
}

}  // namespace

// ---------------------------------------------------------------- LayerMask

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask.GetMask: there is no layer named '{0}'", std::string(name));
            continue;
        }
        // The shift is unsigned so that layer 31 is well defined; a name given twice sets the same
        // bit again.
        bits |= 1u << layer;
    }
    return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    // If two layers share a name, the lowest number wins.
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // Gives the returned reference something lasting to point at when the layer is out of range.
    static const std::string none;
    return ValidLayer(layer) ? LayerNames()[static_cast<std::size_t>(layer)] : none;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Error("LayerMask.SetLayerName: layer {0} is out of range (0 to 31)", layer);
        return;
    }
    LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() {
    auto& names = LayerNames();
    for (auto& n : names) n.clear();
    names[0] = "Default";
}

// ---------------------------------------------------------------- Physics2D settings

Vector2 Physics2D::gravity() { return GetSettings().gravity; }

void Physics2D::SetGravity(Vector2 g) {
    if (!Finite(g)) {
        Log::Error("Physics2D.gravity: ({0}, {1}) is not finite", g.x, g.y);
        return;
    }
    // No revision bump is needed: each world compares this value with the last gravity it saw when
    // it steps.
    GetSettings().gravity = g;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers {0} and {1} must be 0 to 31", layerA, layerB);
        return;
    }
    auto& s = GetSettings();
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    if (ignore) {
        // Both rows must change, because the contact filter reads only the first collider's row.
        // Ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
        s.matrix[a] &= ~(1u << layerB);
        s.matrix[b] &= ~(1u << layerA);
    } else {
        s.matrix[a] |= 1u << layerB;
        s.matrix[b] |= 1u << layerA;
    }
    // Worlds compare this number during a sync; a difference makes them choose follower body types
    // again and refilter their colliders.
    ++s.revision;
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (GetSettings().matrix[static_cast<std::size_t>(layerA)] & (1u << layerB)) == 0;
}

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? GetSettings().matrix[static_cast<std::size_t>(layer)] : 0u;
}

void Physics2D::SetLayerCollisionMask(int layer, std::uint32_t mask) {
    if (!ValidLayer(layer)) {
        Log::Error("Physics2D.SetLayerCollisionMask: layer {0} is out of range (0 to 31)", layer);
        return;
    }
    // Going through IgnoreLayerCollision keeps the matrix symmetric, so the other layers' masks
    // change too. Mask 5 on layer 3 leaves it meeting only layers 0 and 2, not itself.
    for (int other = 0; other < kLayerCount; ++other) IgnoreLayerCollision(layer, other, (mask & (1u << other)) == 0);
}

bool Physics2D::queriesHitTriggers() { return GetSettings().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool value) { GetSettings().queriesHitTriggers = value; }

void Physics2D::ResetSettings() {
    auto& s = GetSettings();
    // A fresh Settings starts at revision 1, which a world may already have seen; counting on from
    // the old value, say 7 to 8, makes the reset noticed. Layer names are kept elsewhere and stay
    // as they are.
    const std::uint32_t revision = s.revision + 1;
    s = physics_detail::Settings();
    s.revision = revision;
}

// Contacts that end during the sync can run OnTriggerExit2D callbacks before this returns; queries
// sync as well, so the same holds for them.
void Physics2D::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

// ---------------------------------------------------------------- queries

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) { return First(QueryPoint(point, mask)); }
int Physics2D::OverlapPoint(Vector2 point, std::span<Collider2D*> results, LayerMask mask) {
    return Store(QueryPoint(point, mask), results);
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, LayerMask mask) {
    return All(QueryPoint(point, mask));
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
    return First(QueryCircle(center, radius, mask));
}
int Physics2D::OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, LayerMask mask) {
    return Store(QueryCircle(center, radius, mask), results);
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, LayerMask mask) {
    return All(QueryCircle(center, radius, mask));
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask) {
    return First(QueryBox(center, size, angle, mask));
}
int Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, std::span<Collider2D*> results, LayerMask mask) {
    return Store(QueryBox(center, size, angle, mask), results);
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, LayerMask mask) {
    return All(QueryBox(center, size, angle, mask));
}

}  // namespace engine
