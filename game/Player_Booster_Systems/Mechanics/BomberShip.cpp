/*
 * Drops bombs for as long as the component is enabled. A coroutine started in OnEnable looks for
 * the nearest enemy collider in range, launches a bomb at it and waits a random time before the
 * next round. Once initialized, a bomb flies on its own.
 */
#include "game/Player_Booster_Systems/Mechanics/BomberShip.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/Bomb.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"

namespace Player_Booster_Systems::Mechanics {

using engine::Vector2;
using Management_Systems::References;

void BomberShip::OnEnable() { routine_ = StartCoroutine(SpawnBombRoutine()); }

void BomberShip::OnDisable() {
    StopCoroutine(routine_);
    routine_ = {};
}

engine::Routine BomberShip::SpawnBombRoutine() {
    while (true) {
        engine::Transform* target = nullptr;
        // The search comes before the wait, so the first bomb can drop as soon as the ship is
        // enabled. A round without a target still waits, which keeps the loop from running without
        // a break.
        if (FindTarget(target)) SpawnBomb(target);
        co_await engine::WaitForSeconds(engine::Random::Range(minSpawnDelay, maxSpawnDelay));
    }
}

bool BomberShip::FindTarget(engine::Transform*& target) {
    target = nullptr;
    const Vector2 here = engine::ToVector2(transform().position());
    const int n = engine::Physics2D::OverlapCircle(here, detectionRadius, buffer_, enemyLayer);
    float best = 0;
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* c = buffer_[static_cast<std::size_t>(i)];
        if (!c) continue;
        const float d = engine::Distance(here, engine::ToVector2(c->transform().position()));
        // A null target doubles as "none yet", so the first collider is taken whatever its
        // distance; at equal distances the earlier one stays.
        if (!target || d < best) {
            target = &c->transform();
            best = d;
        }
    }
    return target != nullptr;
}

void BomberShip::SpawnBomb(engine::Transform* target) {
    engine::GameObject* bomb =
        engine::Instantiate(bombPrefab, bombSpawnPoint->position(), engine::Quaternion(1, 0, 0, 0));
    if (!bomb) return;
    if (auto* b = bomb->GetComponent<Bomb>()) {
        // The damage is read at the drop, so a later change of the rate does not reach bombs
        // already in flight.
        b->Initialize(static_cast<float>(References::ShipUpgradeImplementer->currentDamageRate), target);
    }
}

}  // namespace Player_Booster_Systems::Mechanics
