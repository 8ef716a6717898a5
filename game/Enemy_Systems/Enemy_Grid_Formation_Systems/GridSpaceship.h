#pragma once
// One ship of a grid formation: the damageable part.
#include <functional>

#include "engine/core/Runtime.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyBase.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"

namespace Enemy_Systems::Enemy_Grid_Formation_Systems {

class SpaceshipFormationSystem;

class GridSpaceship : public Enemy_Structural_Classes::EnemyBase, public Enemy_Structural_Classes::IDamageable {
public:
    float health = 0;  // at 0 or below every hit is ignored: templates set it
    std::function<void(GridSpaceship&)> onDeathCallback;
    engine::Ref<Effects_Systems::HitEffect> hitEffect{"GridSpaceship.hitEffect"};
    // The formation that made it; told when the ship goes without dying (outer bounds).
    engine::Ref<SpaceshipFormationSystem> formation;

    void Start() override;
    void OnDestroy() override;
    void OnParticleCollision(engine::GameObject& particleSystemObject) override;

    void TakeDamage(float damage) override;
    void Initialize(std::function<void(GridSpaceship&)> deathCallback) { onDeathCallback = std::move(deathCallback); }
    bool IsDead() const { return health <= 0; }
};

}  // namespace Enemy_Systems::Enemy_Grid_Formation_Systems
