/*
 * Wears an arc enemy's health down by a damage rate stored at Initialize, so a later change of the
 * ship's rate does not reach enemies already flying.
 */
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/ArcEnemy.h"

#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/EnemyArcWave.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"

namespace Enemy_Systems::Enemy_Grid_Wave_Systems {

void ArcEnemy::Initialize(EnemyArcWave& parent) {
    parentWave = &parent;
    damageRate = Enemy_Structural_Classes::BulletDamage();
}

void ArcEnemy::OnParticleCollision(engine::GameObject&) {
    if (!isDestroyed) TakeDamage(damageRate);
}

void ArcEnemy::TakeDamage(float damage) {
    if (isDestroyed) return;
    health -= damage;
    if (health > 0) return;
    // Set before the wave is told, so further hits before the object goes are ignored and the wave
    // hears of one death only.
    isDestroyed = true;
    if (EnemyArcWave* wave = parentWave.Get()) wave->OnEnemyDestroyed(*this);
    engine::Destroy(&gameObject());
}

}  // namespace Enemy_Systems::Enemy_Grid_Wave_Systems
