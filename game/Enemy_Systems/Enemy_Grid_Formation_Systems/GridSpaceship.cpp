/*
 * Turns bullet hits into lost health and, on the killing hit, runs the death effect, pay,
 * formation callback and sound in that order. The formation hears of a ship's end twice, through
 * the callback and again from OnDestroy.
 */
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/GridSpaceship.h"

#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"

namespace Enemy_Systems::Enemy_Grid_Formation_Systems {

namespace Hits = Enemy_Structural_Classes;

void GridSpaceship::Start() { hitEffect = GetComponentInChildren<Effects_Systems::HitEffect>(); }

void GridSpaceship::OnDestroy() {
    // After a kill the callback has already struck the ship off, so this second report finds no
    // entry and changes nothing.
    if (SpaceshipFormationSystem* f = formation.Get()) f->OnSpaceshipGone(*this);
}

void GridSpaceship::OnParticleCollision(engine::GameObject&) { TakeDamage(Hits::BulletDamage()); }

void GridSpaceship::TakeDamage(float damage) {
    // Health stays at or below 0 after the kill, so later hits cannot pay again.
    if (health <= 0) return;
    health -= damage;
    Hits::FlashHit(*this, hitEffect);
    if (health > 0) return;
    Hits::SpawnDeathFxAt("GridSpaceship.TakeDamage", *this);
    Hits::PayCoins("GridSpaceship.TakeDamage", 1);
    if (onDeathCallback) onDeathCallback(*this);
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayEnemyDeadSound);
}

}  // namespace Enemy_Systems::Enemy_Grid_Formation_Systems
