#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/GridSpaceship.h"

#include "game/Audio_Systems/AudioManager.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Treasury_Systems/CoinsManager.h"

namespace Enemy_Systems::Enemy_Grid_Formation_Systems {

using Management_Systems::References;

void GridSpaceship::Start() { hitEffect = GetComponentInChildren<Effects_Systems::HitEffect>(); }

void GridSpaceship::OnDestroy() {
    if (SpaceshipFormationSystem* f = formation.Get()) f->OnSpaceshipGone(*this);
}

void GridSpaceship::OnParticleCollision(engine::GameObject&) {
    TakeDamage(static_cast<float>(References::ShipUpgradeImplementer->currentDamageRate));
}

void GridSpaceship::TakeDamage(float damage) {
    if (health <= 0) return;
    health -= damage;
    // A hit in the ship's first frame comes before its start step.
    if (!hitEffect) hitEffect = GetComponentInChildren<Effects_Systems::HitEffect>();
    if (auto* fx = hitEffect.Get()) fx->HitFx();
    if (health > 0) return;
    // Each outside call fails on its own, so a scene fault never leaves a dead ship behind.
    const engine::Vector3 p = transform().position();
    engine::Runtime::Guard("GridSpaceship.TakeDamage", [&p] { References::EffectsManager->SpawnDeathFx({p.x, p.y}); });
    engine::Runtime::Guard("GridSpaceship.TakeDamage", [] { References::CoinsManager->AddCoins(1); });
    if (onDeathCallback) onDeathCallback(*this);
    engine::Runtime::Guard("GridSpaceship.TakeDamage", [] { References::AudioManager->PlayEnemyDeadSound(); });
}

}  // namespace Enemy_Systems::Enemy_Grid_Formation_Systems
