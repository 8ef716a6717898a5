/*
 * Gives one shape its health and reports its death to the holder above it. Start finds the holder,
 * particle hits go to TakeDamage, and the killing hit pays, calls OnChildDestroyed and removes the
 * shape.
 */
#include "game/Enemy_Systems/Shape_Enemies/ShapeEnemy.h"

#include "engine/core/Log.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeHolder.h"

namespace Enemy_Systems::Shape_Enemies {

namespace Hits = Enemy_Structural_Classes;

void ShapeEnemy::Start() {
    hitEffect = GetComponentInChildren<Effects_Systems::HitEffect>();
    parentHolder = GetComponentInParent<ShapeHolder>();
    // Only logged: a shape without a holder can still be hit, killed and paid for, and TakeDamage
    // just skips the report.
    if (!parentHolder) engine::Log::Error("ShapeEnemy must be a child of ShapeHolder!");
}

void ShapeEnemy::OnParticleCollision(engine::GameObject&) { TakeDamage(Hits::BulletDamage()); }

void ShapeEnemy::TakeDamage(float damage) {
    // Health doubles as the dead flag. With 10 health and two hits of 10, the second returns here,
    // so the holder counts this shape once.
    if (health <= 0) return;
    health -= damage;
    Hits::FlashHit(*this, hitEffect);
    if (health > 0) return;
    Hits::SpawnDeathFxAt("ShapeEnemy.TakeDamage", *this);
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayEnemyDeadSound);
    Hits::PayCoins("ShapeEnemy.TakeDamage", 1);
    if (ShapeHolder* holder = parentHolder.Get()) holder->OnChildDestroyed();
    engine::Destroy(&gameObject());
}

}  // namespace Enemy_Systems::Shape_Enemies
