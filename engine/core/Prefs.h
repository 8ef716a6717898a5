#pragma once
// Player preferences: int, float and string values by key. The values in memory are the
// truth; Save hands a snapshot to a background writer (the newest snapshot wins), so a
// frame never waits on the disk. Call from the main thread only.
#include <string>
#include <string_view>

namespace engine {

// What UseFileStore found on disk.
enum class PrefsLoad {
    Memory,          // in-memory store, nothing read
    NoFile,          // first run: no store yet
    Loaded,          // prefs.json was sound
    RestoredBackup,  // prefs.json was missing or bad; prefs.json.bak was used
    Defaults,        // nothing sound was found; started empty (bad files were moved aside)
};

class Prefs {
public:
    // Installs an empty store that never touches the disk (the default, and what tests use).
    static void UseMemoryStore();
    // Installs the store kept in `dataDir`/prefs.json (the folder is created if missing).
    // A bad file is renamed to prefs.json.corrupt-<time>, never deleted, and logged.
    static PrefsLoad UseFileStore(const std::string& dataDir);
    // The store's file, or "" for the in-memory store.
    static std::string FilePath();

    // A key holds one typed value; reading it as another type gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Queues the current values for writing; cheap, returns at once.
    static void Save();
    // Blocks until every Save so far is on disk (on quit; in tests).
    static void Flush();
    // Flushes and stops the writer thread; a later Save starts it again.
    static void Shutdown();
};

}  // namespace engine
