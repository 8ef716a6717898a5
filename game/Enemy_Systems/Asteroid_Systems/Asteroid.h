#pragma once
// A single falling, spinning enemy; pays 5 coins and may break into debris when it dies.
#include "engine/core/Runtime.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyBase.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"

namespace engine {
class Rigidbody2D;
}

namespace Enemy_Systems::Asteroid_Systems {

class Asteroid : public Enemy_Structural_Classes::EnemyBase, public Enemy_Structural_Classes::IDamageable {
public:
    // No code defaults: the template sets them all.
    float health = 0;
    float maxHealth = 0;
    engine::Ref<Effects_Systems::HitEffect> hitEffect{"Asteroid.hitEffect"};
    bool spawnOnDeath = false;
    int debrisCount = 0;
    engine::Ref<engine::Rigidbody2D> rb{"Asteroid.rb"};
    float minGravity = 0;
    float maxGravity = 0;
    engine::TemplateRef debrisPrefab;

    void OnEnable() override { Initialize(); }
    void OnParticleCollision(engine::GameObject& particleSystemObject) override;

    void Initialize();
    void TakeDamage(float damage) override;
    bool IsDead() const { return health <= 0; }
};

}  // namespace Enemy_Systems::Asteroid_Systems
