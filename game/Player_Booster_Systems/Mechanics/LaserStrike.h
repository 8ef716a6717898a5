#pragma once
// The laser strike booster: a sequence of bursts (warm-up, a beam on the nearest damageable
// enemy that hits it every damageInterval, a gap), after which the laser switches its own
// object off. With the defaults a sequence lasts 3 x (0.5 + 2) + 2 x 1 = 9.5 s of game time.
// A target, once taken, stays the target until it is gone or inactive, wherever it moves.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
class LineRenderer;
class ParticleSystem;
}  // namespace engine
namespace Enemy_Systems::Enemy_Structural_Classes {
class IDamageable;
}

namespace Player_Booster_Systems::Mechanics {

class LaserStrike : public engine::Component {
public:
    static constexpr int DamageMultiplier = 5;  // times the ship's damage rate, per hit

    float warmupTime = 0.5f;  // seconds of game time
    float laserActiveTime = 2.0f;
    float timeBetweenBursts = 1.0f;
    int numberOfBursts = 3;
    float targetingRadius = 10.0f;  // world units
    float damageInterval = 0.1f;    // seconds
    engine::LayerMask enemyLayer;
    engine::Ref<engine::LineRenderer> laserLine{"LaserStrike.laserLine"};
    engine::Ref<engine::ParticleSystem> impactParticles{"LaserStrike.impactParticles"};

    float nextDamageTime = 0;
    engine::Ref<engine::Transform> currentTarget{"LaserStrike.currentTarget"};
    engine::Ref<Enemy_Systems::Enemy_Structural_Classes::IDamageable> currentTargetDamageable;
    bool hasPlayedActiveSound = false;

    void Awake() override;
    void OnEnable() override { StartLaserSequence(); }
    void OnDisable() override;

    void StartLaserSequence();
    engine::Routine FullLaserSequence();
    void UpdateTarget();
    engine::Transform* FindNearestEnemy();
    bool IsTargetInvalid() const;
    void AimAtTarget(engine::Transform& target);
    void UpdateLaserLine();
    void DamageCurrentTarget();
    void CreateLaserLine();
    void CreateImpactParticles();

    bool lineShown() const;

private:
    void EndBurst();
    void SetLineShown(bool shown);

    engine::Coroutine sequence_;
    float betweenBursts_ = 1.0f;  // the gap as it was at creation
    // A burst's end sound is owed from its start until it is played, so a sequence that ends
    // with its own last burst does not play it a second time on the switch-off.
    bool endSoundOwed_ = false;
    std::vector<engine::Collider2D*> hits_;
};

}  // namespace Player_Booster_Systems::Mechanics
