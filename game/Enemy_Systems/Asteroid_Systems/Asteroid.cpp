/*
 * Runs an asteroid's life from enable to death. Initialize gives it a random fall and spin and
 * full health; particle hits and other callers both go through TakeDamage, which flashes the hit
 * effect and, at zero health, spawns debris and effects, pays the coins and destroys the object.
 */
#include "game/Enemy_Systems/Asteroid_Systems/Asteroid.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Enemy_Systems/Asteroid_Systems/AsteroidManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"

namespace Enemy_Systems::Asteroid_Systems {

using Management_Systems::References;

void Asteroid::Initialize() {
    rb = GetComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(engine::Random::Range(minGravity, maxGravity));
    rb->SetAngularVelocity(engine::Random::Range(-360.0f, 360.0f));
    hitEffect = GetComponentInChildren<Effects_Systems::HitEffect>();
    health = maxHealth;
}

void Asteroid::OnParticleCollision(engine::GameObject&) {
    // The rate is read at the moment of the hit, so an upgrade counts for asteroids already
    // falling.
    TakeDamage(static_cast<float>(References::ShipUpgradeImplementer->currentDamageRate));
}

void Asteroid::TakeDamage(float damage) {
    // Further hits on a dead asteroid stop here, so debris and coins come once.
    if (health <= 0) return;
    health -= damage;
    if (auto* fx = hitEffect.Get()) fx->HitFx();
    if (health > 0) return;
    // Each outside call fails on its own, so a scene fault never leaves a dead asteroid behind.
    const engine::Vector3 p = transform().position();
    // Spawning works in the plane; the depth is dropped.
    const engine::Vector2 at(p.x, p.y);
    if (spawnOnDeath) {
        engine::Runtime::Guard("Asteroid.TakeDamage", [this, &at] {
            References::AsteroidManager->SpawnAsteroids(at, debrisCount, debrisPrefab);
        });
    }
    engine::Runtime::Guard("Asteroid.TakeDamage", [&at] { References::EffectsManager->SpawnDeathFx(at); });
    Enemy_Structural_Classes::PayCoins("Asteroid.TakeDamage", 5);
    engine::Destroy(&gameObject());
}

}  // namespace Enemy_Systems::Asteroid_Systems
