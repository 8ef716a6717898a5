/*
 * Gives the enemy kinds their shared hit and kill steps by forwarding to the managers held in
 * References. The effect and coin calls go through Guard under the caller's name.
 */
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"

#include "engine/core/Prefs.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Treasury_Systems/CoinsManager.h"

namespace Enemy_Systems::Enemy_Structural_Classes {

using Management_Systems::References;

// Read anew on each call, so a caller that asks per hit follows upgrades at once.
float BulletDamage() { return static_cast<float>(References::ShipUpgradeImplementer->currentDamageRate); }

void FlashHit(const engine::Component& enemy, engine::Ref<Effects_Systems::HitEffect>& hitEffect) {
    // A found effect is stored in the caller's reference, so later hits skip the search.
    if (!hitEffect) hitEffect = enemy.GetComponentInChildren<Effects_Systems::HitEffect>();
    if (auto* fx = hitEffect.Get()) fx->HitFx();
}

void SpawnDeathFxAt(const char* who, const engine::Component& enemy) {
    const engine::Vector3 p = enemy.transform().position();
    engine::Runtime::Guard(who, [&p] { References::EffectsManager->SpawnDeathFx({p.x, p.y}); });
}

void PayCoins(const char* who, int coins) {
    // Kills pay many times a second; a won wave and a scene load write at once.
    engine::Prefs::PacedSaves paced;
    // `paced` is declared first so that it is alive while AddCoins runs.
    engine::Runtime::Guard(who, [coins] { References::CoinsManager->AddCoins(coins); });
}

}  // namespace Enemy_Systems::Enemy_Structural_Classes
