#pragma once
// One enemy of an arc wave. It takes the damage rate of the moment it was made and dies
// without pay, effect or sound.
#include "engine/core/Runtime.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"

namespace Enemy_Systems::Enemy_Grid_Wave_Systems {

class EnemyArcWave;

class ArcEnemy : public engine::Component, public Enemy_Structural_Classes::IDamageable {
public:
    float health = 1.0f;
    engine::Ref<EnemyArcWave> parentWave{"ArcEnemy.parentWave"};
    float damageRate = 0;
    bool isDestroyed = false;

    void Initialize(EnemyArcWave& parent);
    void OnParticleCollision(engine::GameObject& particleSystemObject) override;
    void TakeDamage(float damage) override;
};

}  // namespace Enemy_Systems::Enemy_Grid_Wave_Systems
