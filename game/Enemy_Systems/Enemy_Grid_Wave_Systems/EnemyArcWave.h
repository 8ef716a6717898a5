#pragma once
// The arc wave: spawn points on a half ellipse in world coordinates; every timeBetweenWaves
// seconds each point below its quota makes one ArcEnemy, which flies straight to one point at
// the bottom centre and is removed there. Not a container: the wave loop does not wait for
// it; it removes itself once it has spawned everything and no enemy of it is left.
#include <vector>

#include "engine/core/Runtime.h"

namespace Enemy_Systems::Enemy_Grid_Wave_Systems {

class ArcEnemy;

class EnemyArcWave : public engine::Component {
public:
    struct SpawnPoint {
        engine::Vector3 Position{0, 0, 0};
        int EnemiesSpawned = 0;
        float NextSpawnTime = 0;
        float SpeedMultiplier = 1;
    };

    float arcWidth = 10.0f;    // half-width, world units
    float arcHeight = 5.0f;    // above the ends
    int spawnPointCount = 10;  // raised to 2 when smaller
    float startY = 8.0f;       // world height of the ends
    engine::TemplateRef enemyPrefab;
    float spawnRate = 0.5f;
    int enemiesPerSpawnPoint = 5;
    float timeBetweenWaves = 1.0f;  // seconds between volleys, and before the first
    float moveSpeed = 3.0f;
    float targetY = -10.0f;
    float minSpeedMultiplier = 0.8f;
    float maxSpeedMultiplier = 1.2f;
    float minDistanceToTarget = 0.1f;
    std::vector<SpawnPoint> spawnPoints;
    std::vector<engine::Ref<ArcEnemy>> activeEnemies;
    float nextWaveTime = 0;
    engine::Vector3 targetPosition{0, 0, 0};
    bool isSpawning = true;
    int totalEnemiesSpawned = 0;

    void Start() override { InitializeSpawnPoints(); }
    void Update() override;

    void OnEnemyDestroyed(ArcEnemy& enemy);
    void InitializeSpawnPoints();
    void SpawnWave();
    void SpawnEnemy(SpawnPoint& point);
    void UpdateEnemyMovement();
    void DestroyEnemy(ArcEnemy* enemy);
};

}  // namespace Enemy_Systems::Enemy_Grid_Wave_Systems
