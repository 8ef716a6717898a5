/*
 * Reports the start and end of a battle to a back end and keeps stored counts of games and of
 * results per level. OnGameStarted and OnGameFinished work as a pair around HasGameStarted; both
 * pass the event to the back end, if one is set, before updating the counts in MGDataManager. The
 * file back end turns an event into one line of JSON and carries on when a write fails.
 * CreateInstance and Awake together keep a single manager across scene loads.
 */
#include "game/Morrowgate/MGManager.h"

#include <fmt/format.h>

#include <limits>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace Morrowgate {

// ---------------------------------------------------------------- back end

void FileAnalyticsBackend::Append(const std::string& line) {
    // One write of the whole line, cut back on a short one: a reader never meets half a line.
    const engine::files::Outcome appended = engine::files::AppendWhole(path_, line + "\n");
    if (appended.ok()) {
        failing_ = false;
        return;
    }
    // The flag silences only the warning: later reports still try the file, and the first success
    // arms the warning again.
    if (failing_) return;
    failing_ = true;
    engine::Log::Warning("Reports could not be written to '{0}' ({1}); the game goes on without them", path_,
                         *appended.error);
}

void FileAnalyticsBackend::GameStarted(int level) {
    // Doubled braces are the formatter's escape for literal ones, so level 3 gives
    // {"event":"game_started","level":3}.
    Append(fmt::format(R"({{"event":"game_started","level":{}}})", level));
}

void FileAnalyticsBackend::GameFinished(bool levelComplete, float score, int level) {
    Append(fmt::format(R"({{"event":"game_finished","level":{},"level_complete":{},"score":{}}})", level,
                       levelComplete ? "true" : "false", score));
}

// ---------------------------------------------------------------- data store

namespace {
// A count already at the top of the int range (an edited store) stays there rather than wrapping.
int OneMore(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }
}  // namespace

int MGDataManager::GetGameCount() const { return engine::Prefs::GetInt(GameCountKey, 0); }

void MGDataManager::IncrementGameCount() {
    engine::Prefs::SetInt(GameCountKey, OneMore(GetGameCount()));
    engine::Prefs::Save();
}

// The result is part of the key, so wins and losses of a level are separate counters: level 3 won
// is MG_LEVEL_PLAYED_3_WON. Reader and writer both build the key here and so cannot drift apart.
static std::string LevelKey(int level, bool levelComplete) {
    return fmt::format("MG_LEVEL_PLAYED_{}_{}", level, levelComplete ? "WON" : "LOST");
}

void MGDataManager::IncrementLevelPlayed(int level, bool levelComplete) {
    std::string key = LevelKey(level, levelComplete);
    engine::Prefs::SetInt(key, OneMore(engine::Prefs::GetInt(key, 0)));
    engine::Prefs::Save();
}

int MGDataManager::GetLevelPlayed(int level, bool levelComplete) const {
    return engine::Prefs::GetInt(LevelKey(level, levelComplete), 0);
}

// ---------------------------------------------------------------- manager

MGManager* MGManager::CreateInstance(engine::Runtime& runtime, std::shared_ptr<AnalyticsBackend> backend) {
    engine::GameObject* g = runtime.CreateGameObject("MGManager");
    runtime.DontDestroyOnLoad(g);
    MGManager* m = g->AddComponent<MGManager>();
    // This test relies on Awake having run inside AddComponent. When another instance already
    // holds the slot, that one is returned with its own back end, and the back end passed in is
    // dropped.
    if (instance.Get() != m) return instance.Get();
    m->SetBackend(std::move(backend));
    return m;
}

void MGManager::Awake() {
    if (instance && instance.Get() != this) {
        // One instance for the whole run.
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    gameObject().runtime().DontDestroyOnLoad(&gameObject());
}

void MGManager::OnGameStarted(int level) {
    // A second start before a finish neither reports nor counts, and the level of the first start
    // stands.
    if (HasGameStarted) return;
    HasGameStarted = true;
    if (backend_) backend_->GameStarted(level);
    dataManager_.IncrementGameCount();
    _currentLevel = level;
}

void MGManager::OnGameFinished(bool levelComplete, float score) {
    // A finish needs an open start, which supplies the level used below; clearing the flag makes a
    // repeated finish do nothing.
    if (!HasGameStarted) return;
    HasGameStarted = false;
    if (backend_) backend_->GameFinished(levelComplete, score, _currentLevel);
    dataManager_.IncrementLevelPlayed(_currentLevel, levelComplete);
}

}  // namespace Morrowgate
