#pragma once
// The neutron bombs booster: while its object is on it launches a homing bomb at the nearest
// enemy every minSpawnDelay..maxSpawnDelay seconds of game time, the first one at once.
// Bombs live at the scene's top level and fly on when the bomber goes off.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
}

namespace Player_Booster_Systems::Mechanics {

class BomberShip : public engine::Component {
public:
    static constexpr int BufferSize = 20;

    engine::TemplateRef bombPrefab;
    engine::Ref<engine::Transform> bombSpawnPoint{"BomberShip.bombSpawnPoint"};
    float minSpawnDelay = 1.0f;
    float maxSpawnDelay = 2.5f;
    float detectionRadius = 10.0f;
    engine::LayerMask enemyLayer;

    BomberShip() : buffer_(BufferSize, nullptr) {}
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine SpawnBombRoutine();
    bool FindTarget(engine::Transform*& target);
    void SpawnBomb(engine::Transform* target);

private:
    std::vector<engine::Collider2D*> buffer_;
    engine::Coroutine routine_;
};

}  // namespace Player_Booster_Systems::Mechanics
