/*
 * Keeps a rigid body's settings and passes them on to its Box2D body while one exists. Setters
 * store the value and then update `body_` if it is set; the pose and velocity getters read the
 * body first and fall back to the transform or the stored field. Changes that end contacts at once
 * go through `PhysicsWorld::Immediate`, so the colliders hear of it. Angles are degrees here and
 * radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// A component that was never enabled still has a null `world_` and a `listIndex_` of -1, so there
// is nothing to remove.
Rigidbody2D::~Rigidbody2D() {
    if (world_ && listIndex_ >= 0) world_->RemoveRigidbody(*this);
}

void Rigidbody2D::OnEnable() {
    world_ = &PhysicsWorld::Install(gameObject().runtime());
    world_->AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_ && listIndex_ >= 0) world_->RemoveRigidbody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    if (!body_) return;
    // Box2D ends the body's contacts at once; they begin again in the next step.
    world_->Immediate([&] { body_->SetType(ToBox2D(type)); });
    // SetType recomputes the mass from the fixtures, so the chosen mass has to be put back.
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Error("Rigidbody2D on '{0}': gravity scale must be finite", name());
        return;
    }
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body is not moved by the step, so without waking it would ignore the new
        // gravity.
        body_->SetAwake(true);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!Finite(v)) {
        Log::Error("Rigidbody2D on '{0}': velocity must be finite", name());
        return;
    }
    // With a body this field holds the last value set, not the current velocity, which
    // `velocity()` reads from Box2D.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::Error("Rigidbody2D on '{0}': angular velocity must be finite", name());
        return;
    }
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negated test so that NaN fails it too.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody2D on '{0}': mass must be above 0 (got {1})", name(), mass);
        return;
    }
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
    // The order of the arguments matters: with 0 first, NaN becomes 0 just as a negative drag
    // does.
    drag_ = std::max(0.0f, drag);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetConstraints(std::uint32_t flags) {
    // Box2D can freeze only the rotation; the position flags are just stored here, and the world
    // holds those axes still around its step.
    constraints_ = flags & RigidbodyConstraints2D::FreezeAll;
    if (!body_) return;
    body_->SetFixedRotation((constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0);
    // A change of SetFixedRotation resets the mass to that of the shapes.
    ApplyMass();
}

void Rigidbody2D::SetSimulated(bool value) {
    if (simulated_ == value) return;
    simulated_ = value;
    if (body_) world_->Immediate([&] { body_->SetEnabled(value); });
}

Vector2 Rigidbody2D::position() const {
    if (!body_) return ToVector2(transform().position());
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!body_) return EulerAngles(transform().rotation()).z;
    // Box2D keeps whole turns in the angle, so the result can pass 360.
    return body_->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!Finite(force)) return;
    if (body_) {
        if (mode == ForceMode2D::Impulse) {
            body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
        } else {
            body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
        }
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        // Without a body the impulse becomes velocity at the present mass: an impulse of 6 at mass
        // 2 adds 3. A later SetMass does not rescale it.
        velocity_ += force / mass_;
    } else {
        pendingForce_ += force;
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) return;
    if (body_) {
        if (mode == ForceMode2D::Impulse) {
            body_->ApplyAngularImpulse(torque, true);
        } else {
            body_->ApplyTorque(torque, true);
        }
        return;
    }
    if (mode == ForceMode2D::Force) pendingTorque_ += torque;
    // An angular impulse needs the inertia, which only the body knows; before it exists it is dropped.
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Inertia comes from the shapes (density 1), scaled so the total is the chosen mass.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    if (md.mass > 0.0f) {
        // Shapes of area 4 weigh 4 at density 1, so a chosen mass of 2 halves their inertia.
        md.I *= mass_ / md.mass;
    } else {
        // No mass came from shapes, so the ratio would divide by zero; the mass sits at the body's
        // origin, without inertia.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass_;
    body_->SetMassData(&md);
}

}  // namespace engine
