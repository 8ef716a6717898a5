#pragma once
// Player preferences: int, float and string values by key. The values in memory are the
// truth; Save hands what changed since the last Save to a background writer, which writes
// the newest state at most twice a second, so a frame never waits on the disk and a save
// costs the frame only the changes, whatever the store's size. Call from the main thread only.
#include <cstddef>
#include <cstdint>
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
    Unreadable,      // a store exists that cannot be read or is too large: it is left as it is,
                     // the backup's values are used when sound, and saving is off for this run
};

// A store file larger than this is refused; a store that would write a larger file is not saved.
inline constexpr std::size_t kPrefsMaxBytes = 4u << 20;
// How many files moved aside (prefs.json.corrupt-*, prefs.json.bak.corrupt-*) are kept of each.
inline constexpr int kPrefsCorruptKept = 5;

class Prefs {
public:
    // Installs an empty store that never touches the disk (the default, and what tests use).
    static void UseMemoryStore();
    // Installs the store kept in `dataDir`/prefs.json (the folder is created if missing).
    // A bad file is renamed to prefs.json.corrupt-<time> and logged; only the newest few of
    // those are kept.
    static PrefsLoad UseFileStore(const std::string& dataDir);
    // The store's file, or "" for the in-memory store.
    static std::string FilePath();

    // A key holds one typed value; reading it as another type gives the default and warns
    // once for that key.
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
    // The same, written without waiting for the writer's interval (a won or lost wave, a scene load).
    static void SaveNow();
    // False when the store found on disk could not be read: nothing is written this run.
    static bool SavingEnabled();
    // The least time between two files the writer writes (0.5 s; tests change it).
    static void SetWriteInterval(double seconds);
    // Files the writer has written since the program started (for tests and tools).
    static std::uint64_t FilesWritten();
    // Blocks until every Save so far is on disk (on quit; in tests).
    static void Flush();
    // Flushes and stops the writer thread; a later Save starts it again.
    static void Shutdown();
};

}  // namespace engine
