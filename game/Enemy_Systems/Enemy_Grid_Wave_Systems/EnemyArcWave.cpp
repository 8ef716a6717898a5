/*
 * Spawns enemies in volleys from points on an arc and flies them to a common target. Start lays
 * out the points; after that Update spawns when a volley is due, moves the enemies and checks for
 * the end, in that order. Enemies leave activeEnemies when shot, through OnEnemyDestroyed, or on
 * arrival, through UpdateEnemyMovement.
 */
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/EnemyArcWave.h"

#include <algorithm>
#include <cmath>

#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/ArcEnemy.h"

namespace Enemy_Systems::Enemy_Grid_Wave_Systems {

using engine::Time;
using engine::Vector3;

namespace {
constexpr float Pi = 3.1415927f;
}

void EnemyArcWave::InitializeSpawnPoints() {
    spawnPoints.clear();
    // A single point would make `last` 0 and the angle 0 / 0.
    spawnPointCount = std::max(spawnPointCount, 2);
    const float last = static_cast<float>(spawnPointCount - 1);
    for (int i = 0; i < spawnPointCount; ++i) {
        // From the right end over the top to the left end; the wave's own position plays no part.
        const float angle = static_cast<float>(i) / last * Pi;
        SpawnPoint p;
        // With 5 points and the defaults, i = 0 gives (10, 8), i = 2 the top at (0, 13) and i = 4
        // (-10, 8).
        p.Position = Vector3(std::cos(angle) * arcWidth, startY + std::sin(angle) * arcHeight, 0);
        spawnPoints.push_back(p);
    }
    targetPosition = Vector3(0, targetY, 0);
    nextWaveTime = Time::time() + timeBetweenWaves;
}

void EnemyArcWave::Update() {
    if (isSpawning && Time::time() >= nextWaveTime) SpawnWave();
    UpdateEnemyMovement();
    // An empty list alone is not the end, as it also occurs between volleys.
    if (!isSpawning && activeEnemies.empty()) engine::Destroy(&gameObject());
}

void EnemyArcWave::SpawnWave() {
    bool any = false;
    for (SpawnPoint& point : spawnPoints) {
        if (point.EnemiesSpawned >= enemiesPerSpawnPoint) continue;
        SpawnEnemy(point);
        // Counting tries lets a wave whose spawns fail still use up its quota and end.
        ++point.EnemiesSpawned;  // also when nothing was made
        ++totalEnemiesSpawned;
        any = true;
    }
    if (any) {
        nextWaveTime = Time::time() + timeBetweenWaves;
    } else {
        // Reached one volley late: with a quota of 5, the sixth call finds every point full.
        isSpawning = false;
    }
}

void EnemyArcWave::SpawnEnemy(SpawnPoint& point) {
    if (enemyPrefab.empty()) return;
    engine::GameObject* copy =
        gameObject().runtime().Instantiate(enemyPrefab, point.Position, engine::Identity(), &transform());
    if (!copy) return;  // the engine has said why
    auto* enemy = copy->GetComponent<ArcEnemy>();
    if (!enemy) return;  // stays, untracked, until the wave goes
    enemy->Initialize(*this);
    activeEnemies.emplace_back(enemy);
}

void EnemyArcWave::UpdateEnemyMovement() {
    const float step = moveSpeed * Time::deltaTime();
    // Runs backwards, so an erase only shifts entries already visited.
    for (std::size_t n = activeEnemies.size(); n-- > 0;) {
        ArcEnemy* enemy = activeEnemies[n].Get();
        if (!enemy) {
            activeEnemies.erase(activeEnemies.begin() + static_cast<std::ptrdiff_t>(n));
            continue;
        }
        engine::Transform& t = enemy->transform();
        const Vector3 p = t.position();
        const float d = engine::Distance(p, targetPosition);
        bool arrived = d <= minDistanceToTarget;
        if (!arrived) {
            // Not shortened near the target: the enemy is removed in the frame it passes targetY.
            const Vector3 next = p + (targetPosition - p) / d * step;
            t.SetPosition(next);
            arrived = next.y <= targetY;
        }
        if (arrived) {
            DestroyEnemy(enemy);
            activeEnemies.erase(activeEnemies.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
}

void EnemyArcWave::DestroyEnemy(ArcEnemy* enemy) {
    if (enemy) engine::Destroy(&enemy->gameObject());
}

void EnemyArcWave::OnEnemyDestroyed(ArcEnemy& enemy) {
    std::erase_if(activeEnemies, [&](const engine::Ref<ArcEnemy>& e) { return !e || e.Get() == &enemy; });
}

}  // namespace Enemy_Systems::Enemy_Grid_Wave_Systems
