/*
 * Keeps a segment's health and carries out its death. Initialize supplies the health and the death
 * callback; particle hits go through TakeDamage, which runs the death steps once.
 */
#include "game/Enemy_Systems/Snake_Systems/SnakePart.h"

#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeCubeSystem.h"

namespace Enemy_Systems::Snake_Systems {

namespace Hits = Enemy_Structural_Classes;

void SnakePart::Initialize(float maxHealth, std::function<void(SnakePart&)> deathCallback) {
    onDeathCallback = std::move(deathCallback);
    health = maxHealth;
}

void SnakePart::Start() { hitEffect = GetComponentInChildren<Effects_Systems::HitEffect>(); }

void SnakePart::OnDestroy() {
    // This runs without a look at health; a segment with no owner set skips the report.
    if (SnakeCubeSystem* s = owner.Get()) s->OnCubeGone(*this);
}

void SnakePart::OnParticleCollision(engine::GameObject&) { TakeDamage(Hits::BulletDamage()); }

void SnakePart::TakeDamage(float damage) {
    // Later hits on a dead segment stop here, so coins and callback come once: 10 health hit for 4
    // goes 6, 2, -2, and a fourth hit does nothing.
    if (health <= 0) return;
    health -= damage;
    Hits::FlashHit(*this, hitEffect);
    if (health > 0) return;
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayEnemyDeadSound);
    Hits::SpawnDeathFxAt("SnakePart.TakeDamage", *this);
    Hits::PayCoins("SnakePart.TakeDamage", 1);
    if (onDeathCallback) onDeathCallback(*this);
}

}  // namespace Enemy_Systems::Snake_Systems
