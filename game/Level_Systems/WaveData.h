#pragma once
#include <vector>

#include "engine/core/Runtime.h"

namespace Level_Systems {

// One wave of the game, read from the wave table.
struct WaveData {
    engine::TemplateRef bossPrefab;  // may be empty: no boss
    std::vector<engine::TemplateRef> oneAtATimeEnemyPrefabs;
    std::vector<engine::TemplateRef> enemyPrefabs;
    float waveDuration = 0;        // seconds of game time
    float delayBetweenSpawns = 0;  // seconds of game time
    int numberOfPopups = 0;
};

}  // namespace Level_Systems
