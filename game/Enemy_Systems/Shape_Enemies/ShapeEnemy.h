#pragma once
// One damageable shape of a shape holder; pays 1 coin when it dies.
#include "engine/core/Runtime.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyBase.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"

namespace Enemy_Systems::Shape_Enemies {

class ShapeHolder;

class ShapeEnemy : public Enemy_Structural_Classes::EnemyBase, public Enemy_Structural_Classes::IDamageable {
public:
    float health = 0;  // at 0 or below every hit is ignored: templates set it
    engine::Ref<Effects_Systems::HitEffect> hitEffect{"ShapeEnemy.hitEffect"};
    engine::Ref<ShapeHolder> parentHolder{"ShapeEnemy.parentHolder"};

    void Start() override;
    void OnParticleCollision(engine::GameObject& particleSystemObject) override;

    void TakeDamage(float damage) override;
    bool IsDead() const { return health <= 0; }
};

}  // namespace Enemy_Systems::Shape_Enemies
