#pragma once
// A 2D rigid body: the colliders of its object and of its children (down to the next
// rigidbody) move with it. Dynamic bodies fall under gravity times `gravityScale` and write
// their pose back to the transform after each step; moving the transform teleports the body
// (its velocity is kept).
#include <cstdint>

#include "engine/core/GameObject.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

namespace RigidbodyConstraints2D {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t FreezePositionX = 1;
inline constexpr std::uint32_t FreezePositionY = 2;
inline constexpr std::uint32_t FreezeRotation = 4;
inline constexpr std::uint32_t FreezePosition = FreezePositionX | FreezePositionY;
inline constexpr std::uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints2D

class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(RigidbodyType2D type) : bodyType_(type) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The body's mass; inertia follows the colliders' shapes scaled to it.
    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    std::uint32_t constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t flags);
    // A body that is not simulated has no contacts and is not found by queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value);

    // The body's pose in the world (the transform's before the body exists).
    Vector2 position() const;
    float rotation() const;  // degrees

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    bool IsAwake() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void ApplyMass();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::uint32_t syncedVersion_ = 0;
    int listIndex_ = -1;
    bool needsCreate_ = false;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.0f;
    Vector2 velocity_{0, 0};
    float angularVelocity_ = 0;  // degrees per second
    float mass_ = 1.0f;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = RigidbodyConstraints2D::None;
    bool simulated_ = true;
    Vector2 pendingForce_{0, 0};  // pushed before the body exists
    float pendingTorque_ = 0;
    Vector2 frozenPosition_{0, 0};  // for position constraints, during a step
};

}  // namespace engine
