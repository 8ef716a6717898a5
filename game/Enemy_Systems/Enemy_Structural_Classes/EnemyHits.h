#pragma once
// What the enemy kinds share on a hit and a kill. Each outside call fails on its own (logged,
// the game goes on), so a scene fault never leaves a dead enemy behind.
#include "engine/core/Runtime.h"
#include "game/Effects_Systems/HitEffect.h"

namespace Enemy_Systems::Enemy_Structural_Classes {

// The damage of one bullet hit: the ship's current damage rate.
float BulletDamage();
// Flashes `hitEffect`, looking it up on `enemy` first when the hit comes before its start step.
void FlashHit(const engine::Component& enemy, engine::Ref<Effects_Systems::HitEffect>& hitEffect);
// The death effect at the (x, y) of `enemy`'s world position.
void SpawnDeathFxAt(const char* who, const engine::Component& enemy);
// Pays a kill into the coin wallet; the save waits for the pace (Prefs::PacedSaves).
void PayCoins(const char* who, int coins);

}  // namespace Enemy_Systems::Enemy_Structural_Classes
