/*
 * Takes the preference store through ordinary use and through trouble: typed values in memory,
 * round trips through a folder, spoiled files, failed writes and a process killed while saving.
 * Values go from the Set calls into memory, reach prefs.json through Save with Flush, Shutdown or
 * EndFrame, and push the file before them into prefs.json.bak. Reopening reads them back, and the
 * PrefsLoad it returns tells which file was used. Store, log and clock belong to the whole
 * process, so the fixtures set them before each test and put them back after it.
 */
#include "engine/core/Prefs.h"
#include "support/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

// Readable failures: "RestoredBackup" rather than bytes.
static void PrintTo(PrefsLoad load, std::ostream* out) {
    static const char* const names[] = {"Memory", "NoFile", "Loaded", "RestoredBackup", "Defaults"};
    *out << names[static_cast<int>(load)];
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using kdtest::ReadText;
using kdtest::WriteText;

// Files whose name starts with `prefix` in `dir`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    // Full paths, in whatever order the file system lists them, so a caller may rely on the first
    // one only when it expects a single match.
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

// The text may stand anywhere in the message. The path of prefs.json is also the beginning of the
// backup's path, so asking for the first counts errors about the second as well.
int ErrorsNaming(const CaptureSink& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.entries) n += e.level == LogLevel::Error && e.message.find(text) != std::string::npos;
    return n;
}

// Starts each test with an empty store in memory, a captured log and a clock fixed at 2026-12-26
// 09:40:47, the time seen in the names of files moved aside.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::AddSink(log_);
        Prefs::UseMemoryStore();
        Clock::SetFake(std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} + 9h + 40min + 47s);
    }
    void TearDown() override {
        Prefs::UseMemoryStore();
        Log::RemoveSink(log_);
        Clock::UseSystem();
    }
    std::shared_ptr<CaptureSink> log_ = std::make_shared<CaptureSink>();
};

// Adds a folder that belongs to one test in one process. It is cleared but not created here:
// opening the store creates it, and a test that plants files first has to make it itself.
class PrefsFileTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        dir_ = fs::temp_directory_path() / ("kd-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override {
        // The base class switches back to the memory store first, so the folder is no longer in
        // use when it is deleted.
        PrefsTest::TearDown();
        fs::remove_all(dir_);
    }
    fs::path Main() const { return dir_ / "prefs.json"; }
    fs::path Backup() const { return dir_ / "prefs.json.bak"; }
    PrefsLoad Reopen() { return Prefs::UseFileStore(dir_.string()); }
    // Flush makes each call leave a file of its own. Two calls in a row therefore fill prefs.json
    // with the second value and the backup with the first.
    void SaveInt(const char* key, int value) {
        Prefs::SetInt(key, value);
        Prefs::Save();
        Prefs::Flush();
    }
    fs::path dir_;
};

TEST_F(PrefsTest, TypedValuesAndDefaults) {
    EXPECT_FALSE(Prefs::HasKey("score"));
    EXPECT_EQ(Prefs::GetInt("score", 7), 7);
    EXPECT_EQ(Prefs::GetString("name", "pilot"), "pilot");

    Prefs::SetInt("score", 120);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "Ada");
    EXPECT_EQ(Prefs::GetInt("score", 0), 120);
    EXPECT_EQ(Prefs::GetFloat("volume", 1.0f), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "Ada");

    // Another type reads as the default, with one warning per key.
    EXPECT_EQ(Prefs::GetFloat("score", -1.0f), -1.0f);
    // The second wrong read of "score", after the float above, so it must stay silent.
    EXPECT_EQ(Prefs::GetString("score", "x"), "x");
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
    EXPECT_EQ(Prefs::GetInt("name", -1), -1);
    // Four wrong reads but three keys: "score", "volume" and "name".
    EXPECT_EQ(log_->Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log_->Contains(LogLevel::Warning, "\"volume\" holds a float (0.25), not an int"));

    // Setting another type replaces the value and its type.
    Prefs::SetString("score", "high");
    // The int 120 must be gone, not hidden behind the new string.
    EXPECT_EQ(Prefs::GetInt("score", -1), -1);
    EXPECT_EQ(Prefs::GetString("score"), "high");
}

TEST_F(PrefsTest, DeleteKeepsTheOtherKeys) {
    for (int i = 0; i < 20; ++i) Prefs::SetInt("k" + std::to_string(i), i * 10);
    // The first, a middle and the last slot.
    for (int i : {0, 7, 19}) Prefs::DeleteKey("k" + std::to_string(i));
    // Deleting a key that does not exist changes nothing.
    Prefs::DeleteKey("never-set");
    for (int i = 0; i < 20; ++i) {
        std::string key = "k" + std::to_string(i);
        bool deleted = i == 0 || i == 7 || i == 19;
        EXPECT_EQ(Prefs::HasKey(key), !deleted) << key;
        // The stored values run from 0 to 190, so -1 can only be the default.
        EXPECT_EQ(Prefs::GetInt(key, -1), deleted ? -1 : i * 10) << key;
    }
    // A deleted key can be set again and must not bring back its old 70.
    Prefs::SetInt("k7", 5);
    EXPECT_EQ(Prefs::GetInt("k7"), 5);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("k1"));
    EXPECT_FALSE(Prefs::HasKey("k7"));
}

TEST_F(PrefsTest, MemoryStoreTouchesNoDisk) {
    // An empty path is how the memory store says that it has no file. Save and Flush may still be
    // called on it.
    EXPECT_EQ(Prefs::FilePath(), "");
    Prefs::SetInt("a", 1);
    Prefs::Save();
    Prefs::Flush();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    // Choosing the memory store again starts an empty one, which is what SetUp relies on to
    // separate the tests.
    Prefs::UseMemoryStore();
    EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST_F(PrefsFileTest, RoundTripAcrossReopen) {
    // Two levels below a folder that does not exist yet, so opening has to create the whole path.
    fs::path nested = dir_ / "deeper" / "still";
    EXPECT_EQ(Prefs::UseFileStore(nested.string()), PrefsLoad::NoFile);
    EXPECT_TRUE(fs::is_directory(nested));

    // 0.1 has no exact binary form, so it comes back equal only if enough digits are written. The
    // tiny one would be lost if a fixed number of decimals were used.
    const float tenth = 0.1f, tiny = 1e-30f;
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetFloat("tenth", tenth);
    Prefs::SetFloat("tiny", tiny);
    Prefs::SetFloat("whole", 3.0f);  // must come back as a float, not an int
    // JSON has no number for infinity or NaN, so these two need a form of their own in the file.
    Prefs::SetFloat("inf", INFINITY);
    Prefs::SetFloat("nan", NAN);
    // A quote, a line break and a backslash, which JSON must escape, and a two-byte UTF-8
    // character.
    Prefs::SetString("quote", "say \"hi\"\n\\ \xC3\xA9");
    Prefs::SetString("", "empty key");
    Prefs::Save();
    Prefs::Flush();
    Prefs::SetInt("unsaved", 1);  // no save asked: in memory only
    EXPECT_EQ(Prefs::GetInt("unsaved"), 1);

    // Opened again without a Shutdown: Flush has already put the saved state on disk, and the
    // later change is dropped with the old store.
    EXPECT_EQ(Prefs::UseFileStore(nested.string()), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetFloat("tenth"), tenth);
    EXPECT_EQ(Prefs::GetFloat("tiny"), tiny);
    EXPECT_EQ(Prefs::GetFloat("whole"), 3.0f);
    EXPECT_EQ(Prefs::GetInt("whole", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("inf"), INFINITY);
    // NaN is unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("quote"), "say \"hi\"\n\\ \xC3\xA9");
    EXPECT_EQ(Prefs::GetString(""), "empty key");
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
    EXPECT_EQ(log_->Count(LogLevel::Error), 0);
    EXPECT_EQ(log_->Count(LogLevel::Warning), 1);  // "whole" read as an int
}

TEST_F(PrefsFileTest, SavesCoalesceAndFlushLeavesTheLastOnDisk) {
    Reopen();
    for (int i = 0; i < 2000; ++i) {
        Prefs::SetInt("n", i);
        Prefs::SetString("text", "value " + std::to_string(i));
        // Switches one key between deleted and set while saves are under way. The last round has
        // 1999 % 3 = 1, so the key must exist at the end and hold 1999.
        if (i % 3 == 0) Prefs::DeleteKey("odd");
        else Prefs::SetInt("odd", i);
        Prefs::Save();
    }
    Prefs::Flush();
    std::string onDisk = ReadText(Main());
    // Read before Shutdown, so it is Flush alone that has put the last value on disk.
    EXPECT_NE(onDisk.find("\"value 1999\""), std::string::npos);

    Prefs::Shutdown();
    EXPECT_EQ(Reopen(), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("n"), 1999);
    EXPECT_EQ(Prefs::GetString("text"), "value 1999");
    EXPECT_EQ(Prefs::GetInt("odd"), 1999);
}

TEST_F(PrefsFileTest, ShutdownWritesWhatWasSaved) {
    Reopen();
    Prefs::SetInt("coins", 42);
    Prefs::Save();
    // No Flush came before, so Shutdown itself has to write the waiting save.
    Prefs::Shutdown();
    EXPECT_EQ(Reopen(), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("coins"), 42);
}

// prefs.json holds coins = 222, the backup coins = 111; then `damage` spoils prefs.json.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    // 1 for a file that is there but bad, 0 for a missing one. The same number serves as the count
    // of files moved aside.
    int errors;  // error lines expected about prefs.json
};

TEST_F(PrefsFileTest, BadFileIsMovedAsideAndTheBackupUsed) {
    const DamageCase cases[] = {
        {"garbage", [](const fs::path& p) { WriteText(p, "this is not json {{{"); }, 1},
        {"empty", [](const fs::path& p) { WriteText(p, ""); }, 1},
        {"truncated",
         [](const fs::path& p) {
             // Half of the text is no longer complete JSON, as after a write that was cut off.
             std::string t = ReadText(p);
             WriteText(p, t.substr(0, t.size() / 2));
         },
         1},
        {"wrong checksum",
         [](const fs::path& p) {
             std::string t = ReadText(p);
             // Still valid JSON with a valid int, so only the checksum can tell. The 10 is the
             // length of "int": 222 with its quotes and space; if the writer's spacing changed,
             // find would fail and replace would throw.
             t.replace(t.find("\"int\": 222"), 10, "\"int\": 999");
             WriteText(p, t);
         },
         1},
        {"not an object", [](const fs::path& p) { WriteText(p, "[1, 2, 3]"); }, 1},
        {"missing", [](const fs::path& p) { fs::remove(p); }, 0},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        // Cleared before the two good saves, so an error logged by them would also break the
        // counts below.
        log_->entries.clear();
        Reopen();
        SaveInt("coins", 111);
        SaveInt("coins", 222);
        Prefs::Shutdown();
        c.damage(Main());
        // Taken before the store opens, because opening moves the bad file away.
        std::string damaged = fs::exists(Main()) ? ReadText(Main()) : "";

        EXPECT_EQ(Reopen(), PrefsLoad::RestoredBackup);
        EXPECT_EQ(Prefs::GetInt("coins"), 111);
        EXPECT_EQ(ErrorsNaming(*log_, Main().string()), c.errors);
        // Together with the count above: every error is about prefs.json, and there are no others.
        EXPECT_EQ(log_->Count(LogLevel::Error), c.errors);
        // Using the backup is a warning, not an error, and it names the file that was used.
        EXPECT_TRUE(log_->Contains(LogLevel::Warning, Backup().string()));
        auto aside = FilesStartingWith(dir_, "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), static_cast<std::size_t>(c.errors));
        if (c.errors) {
            EXPECT_EQ(aside[0].filename(), "prefs.json.corrupt-20261226T094047");
            EXPECT_EQ(ReadText(aside[0]), damaged);  // kept as it was, for a look later
            // Loading from the backup does not write prefs.json back. It stays absent until the
            // next save.
            EXPECT_FALSE(fs::exists(Main()));
        }

        // The next save writes a sound prefs.json again and keeps the backup.
        SaveInt("coins", 333);
        Prefs::Shutdown();
        EXPECT_EQ(Reopen(), PrefsLoad::Loaded);
        EXPECT_EQ(Prefs::GetInt("coins"), 333);
    }
}

TEST_F(PrefsFileTest, BothFilesBadGiveDefaultsAndDeleteNothing) {
    fs::create_directories(dir_);
    // Well-formed, with both fields, but "0" is not the checksum of the empty values. That is why
    // the mismatch is expected in round 0, while "again" in round 1 fails as text.
    WriteText(Main(), "{\"checksum\": \"0\", \"values\": {}}");
    WriteText(Backup(), "garbage");
    // Twice: a second bad file in the same second must not overwrite the first one moved aside.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            WriteText(Main(), "again");
            WriteText(Backup(), "again");
        }
        log_->entries.clear();
        EXPECT_EQ(Reopen(), PrefsLoad::Defaults);
        EXPECT_FALSE(Prefs::HasKey("coins"));
        EXPECT_EQ(log_->Count(LogLevel::Error), 2);
        EXPECT_EQ(log_->Contains(LogLevel::Error, "checksum mismatch"), round == 0);
        EXPECT_EQ(ErrorsNaming(*log_, Backup().string()), 1);
    }
    // The clock stands still, so both rounds ask for the same name, and the second file must get a
    // different one.
    EXPECT_EQ(FilesStartingWith(dir_, "prefs.json.corrupt-").size(), 2u);
    EXPECT_EQ(FilesStartingWith(dir_, "prefs.json.bak.corrupt-").size(), 2u);
    EXPECT_FALSE(fs::exists(Main()));
    EXPECT_FALSE(fs::exists(Backup()));

    // Starting from defaults leaves the store able to save, even with neither file in place.
    SaveInt("coins", 5);
    Prefs::Shutdown();
    EXPECT_EQ(Reopen(), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

// Puts a file where the data folder was, so no file can be made in it; `Restore` undoes it.
struct FolderInTheWay {
    // Opening a path below a regular file fails for every user, root included, which taking away
    // write permission would not achieve.
    explicit FolderInTheWay(const fs::path& dir) : dir_(dir) {
        fs::remove_all(dir_);
        WriteText(dir_, "not a folder");
    }
    // Brings back an empty folder. The files that were in it are gone, so the next save starts
    // from nothing on disk.
    void Restore() const {
        fs::remove(dir_);
        fs::create_directories(dir_);
    }
    fs::path dir_;
};

TEST_F(PrefsFileTest, WriteFailureIsLoggedOnceAndRecovers) {
    Reopen();
    FolderInTheWay blocked(dir_);
    // Five saves fail for the same reason and give one error line, so a lasting fault does not
    // fill the log.
    for (int i = 0; i < 5; ++i) SaveInt("coins", i);
    EXPECT_EQ(log_->Count(LogLevel::Error), 1);
    // The name goes on with a part that differs from file to file, so the test stops at the dash.
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "cannot create " + (dir_ / "prefs.json.tmp-").string()));

    blocked.Restore();
    SaveInt("coins", 9);
    // The write that works again adds no error, and the value set after the failures is the one
    // that must be loaded.
    EXPECT_EQ(log_->Count(LogLevel::Error), 1);
    Prefs::Shutdown();
    EXPECT_EQ(Reopen(), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("coins"), 9);
}

// The words say which step failed: the temporary file cannot be made, or is made but not
// filled (a size limit stands in for a full disk); either way no temporary file is left.
TEST_F(PrefsFileTest, AWriteFailureSaysWhichStepFailed) {
    const struct {
        const char* name;
        // Causes the fault at once and returns the step that ends it, so the loop can treat both
        // faults alike.
        std::function<std::function<void()>(const fs::path&)> block;  // returns the undo
        const char* words;
    } cases[] = {
        {"a file where the folder was",
         [](const fs::path& dir) {
             // The folder is blocked as soon as this object is built. The returned function shares
             // it and so keeps it alive until the undo.
             auto blocked = std::make_shared<FolderInTheWay>(dir);
             return [blocked] { blocked->Restore(); };
         },
         "cannot create "},
        {"a full disk",
         [](const fs::path&) {
             ::signal(SIGXFSZ, SIG_IGN);
             // With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending
             // the process.
             rlimit old{};
             ::getrlimit(RLIMIT_FSIZE, &old);
             rlimit tiny = old;
             // Eight bytes let the file be created but not filled. Only the soft limit is lowered,
             // so the old one can be put back without privileges.
             tiny.rlim_cur = 8;
             ::setrlimit(RLIMIT_FSIZE, &tiny);
             return [old] { ::setrlimit(RLIMIT_FSIZE, &old); };
         },
         "cannot write "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        log_->entries.clear();
        const std::function<void()> undo = c.block(dir_);
        SaveInt("coins", 1);
        // Undone before the checks: the size limit holds for the whole process, and listing the
        // folder would throw while a file stands in its place.
        undo();
        EXPECT_TRUE(log_->Contains(LogLevel::Error, c.words + (dir_ / "prefs.json.tmp-").string()))
            << (log_->entries.empty() ? "" : log_->entries[0].message);
        EXPECT_TRUE(FilesStartingWith(dir_, "prefs.json.tmp").empty());
        Prefs::Shutdown();
    }
}

// A link planted under the old temporary name, and one left by a stopped run: the store is
// written beside them, never through them, and what a stopped run left is cleared.
TEST_F(PrefsFileTest, TheTemporaryFileIsNeverALink) {
    // Lies beside the test's folder, not in it, so TearDown does not remove it.
    const fs::path victim = dir_.string() + "-victim";
    WriteText(victim, "someone else's file");
    fs::create_directories(dir_);
    fs::create_symlink(victim, dir_ / "prefs.json.tmp");
    WriteText(dir_ / "prefs.json.tmp-Ab12Cd", "left by a stopped run");
    Reopen();
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp-Ab12Cd"));
    SaveInt("coins", 7);
    // A second save, so that the step which keeps the old file as backup runs with the link
    // present too.
    SaveInt("coins", 8);
    EXPECT_EQ(ReadText(victim), "someone else's file");
    // Looks at prefs.json itself without following it. Had the planted link been renamed into
    // place, it would show here.
    EXPECT_EQ(fs::symlink_status(Main()).type(), fs::file_type::regular);
    Prefs::Shutdown();
    EXPECT_EQ(Reopen(), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("coins"), 8);
    fs::remove(victim);
}

// Every snapshot n has: n, half = n / 2, text = "v<n>", and keys k0..k9 where exactly
// the first n % 10 exist, holding n. Each step saves, as the game's steps do; one snapshot
// is one frame.
void WriteSnapshot(int n) {
    Prefs::SetInt("n", n);
    Prefs::Save();
    Prefs::SetFloat("half", static_cast<float>(n) * 0.5f);
    Prefs::Save();
    Prefs::SetString("text", "v" + std::to_string(n));
    Prefs::Save();
    // For n = 23 the keys k0 to k2 hold 23 and the rest are deleted. At n = 30 all ten go, so a
    // mix of two snapshots shows up as a wrong key or a wrong value.
    for (int k = 0; k < 10; ++k) {
        std::string key = "k" + std::to_string(k);
        if (k < n % 10) Prefs::SetInt(key, n);
        else Prefs::DeleteKey(key);
        Prefs::Save();
    }
}

// Returns the snapshot number the open store holds, or -1 after a test failure.
int CheckSnapshot() {
    // A missing number reads as -1 and fails the next check, so an empty store does not pass as a
    // snapshot.
    int n = Prefs::GetInt("n", -1);
    EXPECT_GE(n, 1);
    EXPECT_EQ(Prefs::GetFloat("half"), static_cast<float>(n) * 0.5f);
    EXPECT_EQ(Prefs::GetString("text"), "v" + std::to_string(n));
    for (int k = 0; k < 10; ++k) {
        std::string key = "k" + std::to_string(k);
        EXPECT_EQ(Prefs::HasKey(key), k < n % 10) << key << " in snapshot " << n;
        if (k < n % 10) {
            EXPECT_EQ(Prefs::GetInt(key), n);
        }
    }
    // HasFailure covers the whole test so far, so after one failure each later call returns -1
    // too, and the caller's comparison with the last number stops the test.
    return ::testing::Test::HasFailure() ? -1 : n;
}

// The body of the child process. It never returns into the test, and it leaves by _exit, so the
// fixture's TearDown does not run here and delete the folder the parent still checks.
[[noreturn]] void SaveForever(const std::string& dir) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Log::ClearSinks();
    Prefs::UseFileStore(dir);
    // Goes on from the number on disk, so the numbers keep rising from one child to the next.
    int n = Prefs::GetInt("n", 0);
    // Ends the child by itself if the kill never comes. It uses the real steady clock, because the
    // engine's clock stands still in this test.
    auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < giveUp) {
        WriteSnapshot(++n);
        // A snapshot makes 13 saves, and the frame ends after the last one. Ending it earlier
        // would allow half a snapshot on disk.
        Prefs::EndFrame(n * 0.02);
    }
    ::_exit(0);
}

TEST_F(PrefsFileTest, KilledWriterLeavesACompleteSnapshot) {
    fs::create_directories(dir_);
    Prefs::Shutdown();  // no writer thread may exist across fork
    std::mt19937 rng(20261226);
    // The kill comes 1 to 40 ms after a store exists, so it can fall on different steps of a
    // write.
    std::uniform_int_distribution<int> delayMs(1, 40);
    int last = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(dir_.string());

        // Let the first round reach a store on disk, then kill at a random moment.
        for (int i = 0; i < 500 && !fs::exists(Main()); ++i) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died from a signal. One that used up its 20 seconds and left by
        // itself would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status));

        log_->entries.clear();
        // Loaded, not RestoredBackup: a kill at any moment must leave prefs.json itself whole.
        ASSERT_EQ(Reopen(), PrefsLoad::Loaded);
        int n = CheckSnapshot();
        // A later round may not find an older snapshot than the round before, or saved progress
        // would have been lost.
        ASSERT_GE(n, last);
        last = n;

        // The backup is a complete snapshot too (there is none until a second save).
        if (fs::exists(Backup())) {
            // Moves prefs.json out of the store's sight so that the backup is what gets loaded.
            fs::rename(Main(), dir_ / "held");
            ASSERT_EQ(Reopen(), PrefsLoad::RestoredBackup);
            EXPECT_LE(CheckSnapshot(), n);
            // Put back so that the next child continues from the newest snapshot, not from the
            // backup.
            fs::rename(dir_ / "held", Main());
        }
        EXPECT_EQ(log_->Count(LogLevel::Error), 0);
        // The parent lets go of the files before the next child is forked and opens them.
        Prefs::UseMemoryStore();
    }
    // More than one snapshot per round on average, which shows that the children really were
    // saving when they were killed.
    EXPECT_GT(last, 12);
}

}  // namespace
}  // namespace engine
