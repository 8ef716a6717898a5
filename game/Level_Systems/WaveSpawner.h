#pragma once
// The wave loop: one wave per load of the battle scene.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "game/Level_Systems/WaveData.h"

namespace engine {
class Image;
}

namespace Level_Systems {

class WaveSpawner : public engine::Component {
public:
    static constexpr float BossSpawnThreshold = 0.7f;
    static constexpr float SceneCheckInterval = 0.5f;

    // Set in the scene.
    bool testMode = false;
    int testLevel = 0;
    std::vector<std::shared_ptr<const WaveData>> waveLevels;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<engine::Image> waveSlider{"waveSlider"};

    // Run-time state.
    int currentLevel = 0;
    std::shared_ptr<const WaveData> currentWave;
    float waveTimer = 0;
    bool isWaveActive = false;
    bool isSpawningComplete = false;
    engine::Ref<engine::GameObject> currentOneAtATimeEnemy;
    engine::Ref<engine::GameObject> currentBoss;
    bool hasBossSpawned = false;

    // Raised with the new index each time `currentLevel` changes: when the saved wave is loaded,
    // when a won wave moves on to the next, and when a start past the last wave begins at 0.
    engine::Event<int> OnLevelChanged;

    void Start() override;

    void StartWave();
    const WaveData* GetCurrentWaveData() const;
    void ReloadSameScene();
    void ReloadSameSceneWithFullShieldsRestored();
    void SaveProgress();
    // The index the load plays: `testLevel` in test mode, else the saved one; either brought into
    // the waves' range (0 when there are none).
    int LevelToLoad() const;
    int GetCurrentLevel() const { return currentLevel; }
    int GetDisplayLevel() const { return currentLevel + 1; }
    void StartFinalPhase();

private:
    engine::Routine LoadProgressAfterDelay();
    void LoadProgress();
    engine::Routine WaveStartRoutine();
    engine::Routine SpawnRegularEnemies();
    engine::Routine SpawnOneAtATimeEnemies();
    engine::Routine WaveTimerRoutine();
    engine::Routine WaitForOneAtATimeEnemy();
    engine::Routine SpawnBoss();
    engine::Routine CheckForCompletion();
    void CompleteWave();
    engine::GameObject* SpawnAtRandomPoint(const engine::TemplateRef& templ);
    bool SetupIsUsable();
    bool GameOverShowing() const;
    void WriteLevel(int level);
    void SetLevel(int level);

    bool setupReported_ = false;
};

}  // namespace Level_Systems
