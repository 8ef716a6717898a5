#pragma once
// A small ship released by a mothership: a slanted start, then a course bending toward
// straight down. Lives 10 s at most (the mothership has the engine remove it); pays 1 coin.
#include "engine/core/Runtime.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyBase.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"

namespace Enemy_Systems::Mothership_Systems {

class SmallSpaceship : public Enemy_Structural_Classes::EnemyBase, public Enemy_Structural_Classes::IDamageable {
public:
    float initialSpeed = 3.0f;     // world units per second, slanted part
    float homingSpeed = 5.0f;      // world units per second, once bending
    float deviationTime = 1.0f;    // seconds of the slanted part
    float adjustmentSpeed = 2.0f;  // bend rate per second
    float maxHealth = 50.0f;
    float currentHealth = 0;
    bool isDead = false;
    engine::Vector3 targetDirection{0, -1, 0};
    bool isAdjustingTrajectory = false;
    float deviationTimer = 0;
    engine::Ref<Effects_Systems::HitEffect> hitEffect{"SmallSpaceship.hitEffect"};

    void Start() override;
    void Update() override;
    void OnParticleCollision(engine::GameObject& particleSystemObject) override;

    void TakeDamage(float damage) override;
    void Die();
};

}  // namespace Enemy_Systems::Mothership_Systems
