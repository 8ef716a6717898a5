#pragma once
// Breaks a dead asteroid into a ring of debris: the pieces move out to the ring in game
// time and are then let go.
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace Enemy_Systems::Asteroid_Systems {

class AsteroidManager : public engine::Component {
public:
    using Flight = std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector2>>;

    float circleRadius = 5.0f;
    float minScale = 0.5f;
    float maxScale = 2.0f;
    float moveSpeed = 2.0f;

    void SpawnAsteroids(engine::Vector2 centerPosition, int debrisCount, const engine::TemplateRef& asteroidPrefab);
    engine::Routine MoveAsteroidsToPositions(Flight asteroids);
};

}  // namespace Enemy_Systems::Asteroid_Systems
