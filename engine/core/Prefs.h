#pragma once
// Player preferences: int, float and string values by key. The values in memory are the
// truth. Save only takes note; at the end of the frame (EndFrame) everything that changed
// since the last file goes to a background writer as one group, so a change that spans keys
// (gems paid and the level bought) is on disk whole or not at all, a frame never waits on the
// disk, and a save costs the frame only the changes, whatever the store's size. Keys and
// string values are UTF-8. Call from the main thread only.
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
// The longest a paced save waits for its file, and the least time between two paced files.
inline constexpr double kPrefsPacedSeconds = 5.0;

class Prefs {
public:
    // Installs an empty store that never touches the disk (the default, and what tests use).
    static void UseMemoryStore();
    // Installs the store kept in `dataDir`/prefs.json (the folder is created if missing).
    // A bad file is renamed to prefs.json.corrupt-<time> and logged; only the newest few of
    // those are kept. In a sound file, a value that cannot be read is dropped with a warning
    // naming its key, and the others are kept.
    static PrefsLoad UseFileStore(const std::string& dataDir);
    // The store's file, or "" for the in-memory store.
    static std::string FilePath();

    // A key holds one typed value; reading it as another type gives the default and warns
    // once for that key.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // A key or string that is not valid UTF-8 is refused with a logged error; the old value stays.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Asks for the store to be written at the end of this frame, in one file with every other
    // change of the frame (a purchase, a claim). Cheap: it only takes note.
    static void Save();
    // The same, also inside PacedSaves (a won or lost wave, a scene load).
    static void SaveNow();
    // While one is alive, Save asks for a paced file: written once kPrefsPacedSeconds have
    // passed since the last file, or earlier with the next save that is not paced, and still
    // with whole frames. For values that change many times a second in play (kill pay, shield
    // health), whose last few seconds a crash may cost.
    class PacedSaves {
    public:
        PacedSaves();
        ~PacedSaves();
        PacedSaves(const PacedSaves&) = delete;
        PacedSaves& operator=(const PacedSaves&) = delete;
    };
    // The end of a frame, `now` seconds into the run's frame clock: hands the changes to the
    // writer when a save is due. The runtime calls it; a program without frames calls Flush.
    static void EndFrame(double now);
    // False when the store found on disk could not be read: nothing is written this run.
    static bool SavingEnabled();
    // Whether a save was asked that is not handed to the writer yet (a paced one waiting).
    static bool SaveWaiting();
    // Files the writer has written since the program started (for tests and tools).
    static std::uint64_t FilesWritten();
    // Writes what a Save asked for now, without waiting for the end of the frame or the pace,
    // and blocks until it is on disk (on quit; in tests).
    static void Flush();
    // Flushes and stops the writer thread; a later Save starts it again.
    static void Shutdown();
};

}  // namespace engine
