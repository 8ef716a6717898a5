/*
 * Runs a battle wave as a set of coroutines that share the flags isWaveActive and
 * isSpawningComplete. Start loads the saved index after a delay; StartWave starts two spawn loops
 * and the timer. When the timer runs out, or StartFinalPhase is called, isSpawningComplete stops
 * the spawning and CheckForCompletion polls until no enemy holds the wave. CompleteWave then
 * clears the field, moves the index on, saves and tells the other managers. Spawned objects become
 * children of this object, which is how the last two find them.
 */
#include "game/Level_Systems/WaveSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "game/Enemy_Systems/Mothership_Systems/Mothership.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeHolder.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeCubeSystem.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Morrowgate/MGManager.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Ui_Systems/UiManager.h"

namespace Level_Systems {

using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;

namespace {
// One outward call; a missing manager fails that call alone, so the rest of a win still saves.
template <class F>
void Step(const char* what, F&& f) {
    engine::Runtime::Guard(what, f);
}
}  // namespace

void WaveSpawner::Start() { StartCoroutine(LoadProgressAfterDelay()); }

// Asked on each load and each start, but setupReported_ lets only the first failure reach the log.
bool WaveSpawner::SetupIsUsable() {
    const char* problem = nullptr;
    if (waveLevels.empty()) {
        problem = "WaveSpawner: no waves are set (waveLevels is empty); the wave does not start";
    } else if (spawnPoints.empty()) {
        problem = "WaveSpawner: no spawn points are set (spawnPoints is empty); the wave does not start";
    }
    if (!problem) return true;
    if (!setupReported_) {
        setupReported_ = true;
        engine::Log::Error("{0}", problem);
    }
    return false;
}

void WaveSpawner::WriteLevel(int level) {
    // Test mode plays a chosen wave and leaves the player's progress alone.
    if (testMode) return;
    Prefs::SetInt(GameDataKeys::LevelKey, level);
    Prefs::Save();
}

engine::Routine WaveSpawner::LoadProgressAfterDelay() {
    co_await engine::WaitForSeconds(References::StartUpDelay);
    LoadProgress();
}

// Changes nothing, so CitySkyline can ask for the index before LoadProgress has run.
int WaveSpawner::LevelToLoad() const {
    const int count = static_cast<int>(waveLevels.size());
    if (count == 0) return 0;
    // The two modes differ when out of range: with 10 waves, a testLevel of 12 is clamped to 9,
    // while a stored 10 becomes 0.
    if (testMode) return std::clamp(testLevel, 0, count - 1);
    const int stored = Prefs::GetInt(GameDataKeys::LevelKey, 0);
    // Past the last wave the game starts over; a negative stored index is treated the same.
    return stored >= count || stored < 0 ? 0 : stored;
}

void WaveSpawner::SetLevel(int level) {
    if (level == currentLevel) return;
    currentLevel = level;
    OnLevelChanged.Invoke(level);
}

void WaveSpawner::LoadProgress() {
    if (!SetupIsUsable()) return;
    const int count = static_cast<int>(waveLevels.size());
    const int level = LevelToLoad();
    if (testMode && level != testLevel) {
        engine::Log::Warning("WaveSpawner: testLevel {0} is outside the {1} waves; playing wave {2}", testLevel, count,
                             level);
    } else if (!testMode && level != Prefs::GetInt(GameDataKeys::LevelKey, 0)) {
        // Outside test mode LevelToLoad either keeps the stored index or turns it into 0, so a
        // difference means that 0 has to be written back.
        WriteLevel(0);
    }
    SetLevel(level);
    References::CitiesAndPopups->CheckNewCity(currentLevel);
    const CitiesAndPopupData* city = References::CitiesAndPopups->GetCurrentCity(currentLevel);
    References::UiManager->SyncBottomCityAndDay(city ? city->newCityName : std::string(),
                                                engine::Format("DAY {0}", currentLevel + 1));
}

void WaveSpawner::StartWave() {
    if (!SetupIsUsable()) return;
    // CompleteWave can leave the index one past the last wave; a start from there goes back to
    // wave 0.
    if (currentLevel >= static_cast<int>(waveLevels.size()) || currentLevel < 0) {
        SetLevel(0);
        WriteLevel(0);
    }
    StartCoroutine(WaveStartRoutine());
}

const WaveData* WaveSpawner::GetCurrentWaveData() const {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(waveLevels.size())) return nullptr;
    return waveLevels[static_cast<std::size_t>(currentLevel)].get();
}

engine::Routine WaveSpawner::WaveStartRoutine() {
    co_await engine::WaitForSeconds(0.25f);
    currentWave = waveLevels[static_cast<std::size_t>(currentLevel)];
    if (!currentWave) {
        engine::Log::Error("WaveSpawner: wave {0} has no entry in waveLevels; the wave does not start", currentLevel);
        co_return;
    }
    currentBoss = nullptr;
    // The flags and waveTimer have to be set before the three routines start: a spawn loop ends on
    // its first pass if isWaveActive is false or isSpawningComplete is still true, and
    // WaveTimerRoutine takes the wave's full length from waveTimer.
    isWaveActive = true;
    isSpawningComplete = false;
    hasBossSpawned = false;
    waveTimer = currentWave->waveDuration;
    StartCoroutine(SpawnRegularEnemies());
    StartCoroutine(SpawnOneAtATimeEnemies());
    StartCoroutine(WaveTimerRoutine());
    Morrowgate::MGManager::instance->OnGameStarted(currentLevel);
}

engine::GameObject* WaveSpawner::SpawnAtRandomPoint(const engine::TemplateRef& templ) {
    const auto& point = engine::Random::Pick(spawnPoints);
    engine::GameObject* made = gameObject().runtime().Instantiate(templ, point->position(), engine::Identity());
    if (made) made->transform().SetParent(&transform(), true);
    return made;
}

engine::Routine WaveSpawner::SpawnRegularEnemies() {
    while (true) {
        if (!isWaveActive || isSpawningComplete) co_return;
        if (currentWave && !currentWave->enemyPrefabs.empty()) {
            const auto& list = currentWave->enemyPrefabs;
            const auto& templ = engine::Random::Pick(list);
            SpawnAtRandomPoint(templ);
        }
        // The flags are read again only after this wait, so the loop can end up to one delay after
        // spawning has stopped.
        co_await engine::WaitForSeconds(currentWave ? currentWave->delayBetweenSpawns : 1.0f);
    }
}

engine::Routine WaveSpawner::WaitForOneAtATimeEnemy() {
    // An inactive enemy still counts as alive; only a destroyed one is gone.
    while (currentOneAtATimeEnemy.IsAlive()) co_await engine::WaitForSeconds(0.5f);
}

engine::Routine WaveSpawner::SpawnOneAtATimeEnemies() {
    while (true) {
        if (!isWaveActive || isSpawningComplete) co_return;
        if (currentWave && !currentWave->oneAtATimeEnemyPrefabs.empty()) {
            co_await WaitForOneAtATimeEnemy();
            co_await engine::WaitForSeconds(engine::Random::Range(2.5f, 6.5f));
            // The two waits above can outlast the spawning time, so the flags are read again
            // before anything is made.
            if (isWaveActive && !isSpawningComplete) {
                const auto& list = currentWave->oneAtATimeEnemyPrefabs;
                const auto& templ = engine::Random::Pick(list);
                currentOneAtATimeEnemy = SpawnAtRandomPoint(templ);
            }
        }
        co_await engine::WaitForSeconds(0.5f);
    }
}

engine::Routine WaveSpawner::WaveTimerRoutine() {
    const float fullTime = waveTimer;
    while (waveTimer > 0.0f && isWaveActive) {
        waveTimer -= engine::Time::deltaTime();
        if (engine::Image* slider = waveSlider.Get()) {
            // waveTimer counts down while the bar fills up: in a 60 second wave with 15 seconds
            // left, 1 - 15/60 gives 0.75, which is past BossSpawnThreshold.
            float fill = fullTime > 0.0f ? 1.0f - waveTimer / fullTime : 1.0f;
            slider->SetFillAmount(fill);
            if (fill >= BossSpawnThreshold && !hasBossSpawned && currentWave && !currentWave->bossPrefab.empty()) {
                StartCoroutine(SpawnBoss());
            }
        }
        co_await engine::NextFrame();
    }
    if (!isWaveActive) co_return;
    isSpawningComplete = true;
    StartCoroutine(CheckForCompletion());
}

engine::Routine WaveSpawner::SpawnBoss() {
    // Set before the waits below. The timer tests this flag every frame and would otherwise start
    // another SpawnBoss on each frame until the boss appears.
    hasBossSpawned = true;
    co_await WaitForOneAtATimeEnemy();
    co_await engine::WaitForSeconds(1.0f);
    if (isWaveActive && !isSpawningComplete) {
        currentBoss = SpawnAtRandomPoint(currentWave->bossPrefab);
        References::UiManager->OpenBossWarningPanel();
    }
}

void WaveSpawner::StartFinalPhase() {
    isSpawningComplete = true;
    StartCoroutine(CheckForCompletion());
}

bool WaveSpawner::GameOverShowing() const {
    auto* ui = References::UiManager.Get();
    return ui && ui->gameOverPopup && ui->gameOverPopup->activeSelf();
}

engine::Routine WaveSpawner::CheckForCompletion() {
    if (!isWaveActive) co_return;
    std::vector<engine::GameObject*> doomed;
    while (true) {
        co_await engine::WaitForSeconds(SceneCheckInterval);
        doomed.clear();
        bool held = false;
        for (engine::Transform* child : transform().children()) {
            engine::GameObject& g = child->gameObject();
            if (!g.activeSelf()) {
                // An inactive child does not hold the wave. It is gathered here and destroyed
                // after the loop, which keeps the destroying out of the walk over the child list.
                doomed.push_back(&g);
                continue;
            }
            // An active child with none of these four components does not hold the wave either;
            // CompleteWave destroys it with the rest.
            if (g.GetComponent<Enemy_Systems::Shape_Enemies::ShapeHolder>() ||
                g.GetComponent<Enemy_Systems::Mothership_Systems::Mothership>() ||
                g.GetComponent<Enemy_Systems::Snake_Systems::SnakeCubeSystem>() ||
                g.GetComponent<Enemy_Systems::Enemy_Grid_Formation_Systems::SpaceshipFormationSystem>()) {
                held = true;
                break;
            }
        }
        for (engine::GameObject* g : doomed) engine::Destroy(g);
        // A lost battle is never saved as won.
        if (!held && !GameOverShowing()) {
            CompleteWave();
            co_return;
        }
        if (!isWaveActive) co_return;
    }
}

void WaveSpawner::CompleteWave() {
    isWaveActive = false;
    isSpawningComplete = false;
    hasBossSpawned = false;
    // Ends the spawn loops, the timer and a SpawnBoss that is still waiting, so none of them adds
    // an enemy to the cleared field.
    StopAllCoroutines();
    const auto& children = transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(&(*it)->gameObject());
    currentOneAtATimeEnemy = nullptr;
    currentBoss = nullptr;
    // Kept because SetLevel moves currentLevel on below: the popup and CurrentSectorDataKey get
    // the won index, LevelKey the next one. Winning index 4 stores 4 and 5. Winning the last of 10
    // waves stores 10, which the next load turns into 0.
    const int won = currentLevel;
    Step("CheckLevelUp", [&] { References::CitiesAndPopups->CheckLevelUp(won); });
    Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, won);
    SetLevel(won + 1);
    if (!testMode) Prefs::SetInt(GameDataKeys::LevelKey, currentLevel);
    Prefs::Save();
    Step("AddCoins", [] { References::CoinsManager->AddCoins(50); });
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::Win);
    Step("OnGameFinished", [] { Morrowgate::MGManager::instance->OnGameFinished(true, 0); });
    // A won wave is on disk at the end of this frame, whatever kill pay is waiting for its pace.
    Prefs::SaveNow();
    // currentLevel has already moved on, so this prints the won wave counted from 1: winning index
    // 4 logs 5.
    engine::Log::Info("Wave {0} Completed!", currentLevel);
}

void WaveSpawner::ReloadSameScene() {
    // PauseGame sets the time scale to 0, so it is put back to 1 before the scene loads again.
    References::GameManager->ResumeGame();
    gameObject().runtime().LoadScene(gameObject().runtime().activeSceneBuildIndex());
}

// Reports the battle as not won and restores the shields before the reload. Both go through Step,
// so a missing manager there does not stop the reload.
void WaveSpawner::ReloadSameSceneWithFullShieldsRestored() {
    Step("OnGameFinished", [] { Morrowgate::MGManager::instance->OnGameFinished(false, 0); });
    Step("RestoreAllShields", [] { References::ShieldsManager->RestoreAllShields(50); });
    References::GameManager->ResumeGame();
    gameObject().runtime().LoadScene(gameObject().runtime().activeSceneBuildIndex());
}

void WaveSpawner::SaveProgress() { WriteLevel(currentLevel); }

}  // namespace Level_Systems
