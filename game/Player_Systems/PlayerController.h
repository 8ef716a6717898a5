#pragma once
// The ship's guns: every targetUpdateInterval of game time the nearest enemy in a circle
// becomes the target; every frame the mounts turn toward it and the bullet emitters and the
// shooting sound follow whether there is a live target and no fire lock.
#include <array>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
class ParticleSystem;
}  // namespace engine

namespace Player_Systems {

class PlayerController : public engine::Component {
public:
    static constexpr int kMaxHits = 128;  // a search sees no more colliders than this

    engine::Ref<engine::Transform> rayPoint{"rayPoint"};
    std::vector<engine::Ref<engine::Transform>> shipAnchors;
    float targetingRadius = 10.0f;
    engine::LayerMask enemyLayer;
    // Overwritten with the ship's aim speed at every aim step.
    float rotationSpeed = 360.0f;
    float targetUpdateInterval = 0.1f;
    // Editor-view drawing only; this build has no editor view, so it draws nothing.
    bool showDebugGizmos = true;
    std::vector<engine::Ref<engine::ParticleSystem>> allFiringParticles;
    engine::Ref<engine::Transform> currentTarget{"currentTarget"};
    bool isAutoFiring = false;
    float nextTargetUpdateTime = 0.0f;

    void Start() override;
    void Update() override;

    // Called by the pause (and by StopAutoFiring).
    void StopAllFiringParticles();
    // Called by the resume; does nothing while the fire lock is set.
    void PlayAllFiringParticles();

    void FindNearestEnemy();
    void HandleTargeting();
    void AimAtTarget();
    void StartAutoFiring();
    void StopAutoFiring();
    engine::Routine DelayedAutoFiring();

private:
    std::array<engine::Collider2D*, kMaxHits> hits_{};
    // The latest DelayedAutoFiring; they all wait as long, so it is the last to end.
    engine::Coroutine lastDelayedStop_;
};

}  // namespace Player_Systems
