#pragma once
// A neutron bomb: climbs along its launch heading to a random height, then homes on its
// target with a lead on the target's motion, takes a new target when its own is gone (a few
// times), circles the last known spot when it finds none, and explodes: a big blast where it
// is, then each damageable enemy in range is hit in turn, each with its own blast and sound.
// Everything runs on game time: while paused a bomb neither moves nor turns.
#include <array>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
}
namespace Enemy_Systems::Enemy_Structural_Classes {
class IDamageable;
}

namespace Player_Booster_Systems::Mechanics {

class Bomb : public engine::Component {
public:
    float initialMoveSpeed = 1.0f;  // units per second
    float moveSpeed = 2.5f;
    float moveAcceleration = 2.0f;        // units per second, per second
    float initialRotationSpeed = 500.0f;  // degrees per second
    float rotationSpeed = 300.0f;
    float rotationAcceleration = 2.0f;
    float minHeight = 0.5f, maxHeight = 1.0f;  // world y where homing begins
    float maxDistanceToTarget = 0.1f;
    float retargetRadius = 5.0f;
    int maxRetargetAttempts = 3;
    float predictionMultiplier = 0.55f;  // seconds of lead per retargetRadius of distance
    float selfDestructTime = 5.0f;       // seconds of searching over the bomb's whole life
    float explosionRadius = 3.0f;
    float delayBetweenDamage = 0.05f;
    float explosionDuration = 0.5f;
    bool destroyImmediately = false;
    int maxTargets = 20;  // the buffers are made from this default, before any override
    static constexpr int DefaultMaxTargets = 20;
    static constexpr int RetargetBufferSize = 10;
    engine::LayerMask enemyLayer;

    float damage = 0;
    engine::Ref<engine::Transform> target{"Bomb.target"};
    bool hasReachedHeight = false;
    float currHeight = 0;
    engine::Vector2 lastKnownTargetPosition{0, 0};
    engine::Vector2 targetVelocity{0, 0};
    int retargetAttemptsLeft = 0;
    float selfDestructTimer = 0;
    float currentMoveSpeed = 0;
    float currentRotationSpeed = 0;

    void Initialize(float damageAmount, engine::Transform* enemyTarget);
    void Update() override;

    bool hasExploded() const { return hasExploded_; }

private:
    void HandleLostTarget();
    void TrackTarget();
    bool FindNewTarget();
    void PerformSearchPattern();
    void MoveTowardPosition(engine::Vector2 position);
    void Explode();
    int ProcessValidTargets(int hitCount);
    engine::Routine ApplyDamageSequentially(int validTargetCount);
    engine::Vector2 Position2D() const;

    // Fixed buffers, part of the bomb itself: a launch allocates nothing for them.
    std::array<engine::Collider2D*, DefaultMaxTargets> hitColliders_{};
    std::array<engine::Ref<Enemy_Systems::Enemy_Structural_Classes::IDamageable>, DefaultMaxTargets> hitDamageables_{};
    std::array<engine::Vector3, DefaultMaxTargets> hitPositions_{};
    std::array<engine::Collider2D*, RetargetBufferSize> retargetBuffer_{};
    bool hasExploded_ = false;
    // The climb's target motion is not the target's velocity: homing starts from rest.
    bool tracking_ = false;
};

}  // namespace Player_Booster_Systems::Mechanics
