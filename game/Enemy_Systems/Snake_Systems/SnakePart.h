#pragma once
// One segment of a snake: the damageable part. Pays 1 coin when it dies.
#include <functional>

#include "engine/core/Runtime.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyBase.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"

namespace Enemy_Systems::Snake_Systems {

class SnakeCubeSystem;

class SnakePart : public Enemy_Structural_Classes::EnemyBase, public Enemy_Structural_Classes::IDamageable {
public:
    float health = 0;
    std::function<void(SnakePart&)> onDeathCallback;
    engine::Ref<Effects_Systems::HitEffect> hitEffect{"SnakePart.hitEffect"};
    // The snake that made it; told when the segment goes without dying (outer bounds).
    engine::Ref<SnakeCubeSystem> owner;

    void Start() override;
    void OnDestroy() override;
    void OnParticleCollision(engine::GameObject& particleSystemObject) override;

    void TakeDamage(float damage) override;
    void Initialize(float maxHealth, std::function<void(SnakePart&)> deathCallback);
    bool IsDead() const { return health <= 0; }
};

}  // namespace Enemy_Systems::Snake_Systems
