#pragma once
// 2D colliders. A collider sits on the nearest active Rigidbody2D of its object or its
// parents; without one it gets a body of its own that follows its transform. Its shape
// follows the transform's position, rotation about z and scale; it is in the world while
// the component is active and enabled, on its object's layer.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/BlockCache.h"
#include "engine/core/GameObject.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// An axis-aligned box in world units.
struct Bounds2D {
    Vector2 min{0, 0};
    Vector2 max{0, 0};
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 value);

    // The rigidbody this collider moves with; null when it follows its own transform.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // True once the collider is in the physics world (it joins at the next sync or query).
    bool inWorld() const { return !fixtures_.empty(); }
    // World bounds and point test, after a sync; empty / false when not in the world.
    Bounds2D bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;

    // Creation order: queries and callbacks use it to stay repeatable.
    std::uint64_t creationOrder() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

    // One convex part of the shape in the collider's local space (offset applied): a polygon
    // of 3 to 8 corners or a circle.
    struct Outline {
        bool circle = false;
        int count = 0;  // polygon corners (3..8)
        std::array<Vector2, 8> points{};
        Vector2 center{0, 0};  // circle
        float radius = 0;
    };
    // Collider-local to body-local: (a c; b d) * p + (tx, ty).
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    };
    using Outlines = CachedVector<Outline>;

protected:
    Collider2D();
    // Subclasses call this when their shape values change; the world rebuilds at the next sync.
    void ShapeChanged();
    virtual void MakeOutlines(Outlines& out) const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;  // the rigidbody's body or our own
    bool ownsBody_ = false;   // body_ is our own transform-following body
    CachedVector<b2Fixture*> fixtures_;
    Outlines outlines_;  // cached shape
    Affine built_;       // mapping the current fixtures were made with
    Transform* parentSeen_ = nullptr;
    std::uint32_t syncedVersion_ = 0;
    std::uint64_t serial_ = 0;
    std::uint32_t queryStamp_ = 0;
    std::uint32_t movedStamp_ = 0;  // the world's sync that last moved our own body
    // A trigger of the crowd: its body is disabled (out of Box2D's pair search) and its
    // fixtures are found through the world's crowd list, at these places in it.
    struct CrowdTouch {
        b2Fixture* mine;
        b2Fixture* other;
        Collider2D* otherCollider;
        std::uint32_t seen;
    };
    CachedVector<std::size_t> crowdSlots_;
    CachedVector<CrowdTouch> crowdTouches_;
    bool crowd_ = false;
    // The last rotation a follower was synced with, so that moves which do not turn skip the arc tangent.
    float turnX_ = 0, turnY_ = 0, turnAngle_ = 0;
    int listIndex_ = -1;  // in the world's collider list
    int layer_ = 0;       // layer the fixtures were filtered with
    Vector2 offset_{0, 0};
    bool isTrigger_ = false;
    bool outlinesDirty_ = true;
    bool needsAttach_ = false;
    bool compound_ = false;  // more than one fixture: contacts are counted per pair
    bool warned_ = false;
};

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size) : size_(size) {}
    // Full width and height in local units.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 value);

protected:
    void MakeOutlines(Outlines& out) const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    void MakeOutlines(Outlines& out) const override;

private:
    float radius_ = 0.5f;
};

// A simple polygon (convex or not, either winding); concave outlines are split into triangles.
class PolygonCollider2D final : public Collider2D {
public:
    PolygonCollider2D();
    explicit PolygonCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> value);

protected:
    void MakeOutlines(Outlines& out) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
