// The store against hostile or damaged files, and when it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <variant>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "support/Files.h"
#include <nlohmann/json.hpp>
#include <cstdio>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using kdtest::ReadText;
using kdtest::WriteText;

// rfind with position 0 matches at the very start of the name and nowhere else, so this is a
// starts-with test, and its bool adds 0 or 1. With the prefix "prefs.json.corrupt-" a file
// "prefs.json.bak.corrupt-..." is not counted. Subfolders are not entered, and a missing folder
// throws.
int CountStartingWith(const fs::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

// Gives each test a data folder of its own, a captured log and a clock that stands still. Store,
// log and clock are shared by the whole process, so TearDown puts back what SetUp changed.
class PrefsBadStore : public ::testing::Test {
protected:
    void SetUp() override {
        Log::AddSink(log_);
        Prefs::UseMemoryStore();
        // The tests spell this moment out in file names: 2026-12-26 09:40:47 becomes the stamp
        // 20261226T094047 on a file moved aside. Changing it means changing those names too.
        Clock::SetFake(std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} + 9h + 40min + 47s);
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("kd-badstore-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left files here; a stray backup would
        // change what the next open reports.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The store lets go of the folder before the folder is deleted below.
        Prefs::UseMemoryStore();
        Log::RemoveSink(log_);
        Clock::UseSystem();
        fs::remove_all(dir_);
    }
    fs::path Main() const { return dir_ / "prefs.json"; }
    fs::path Backup() const { return dir_ / "prefs.json.bak"; }
    // Loads whatever now lies in the folder. The result says which file the values came from, and
    // a change that was never saved is gone afterwards.
    PrefsLoad Reopen() { return Prefs::UseFileStore(dir_.string()); }
    // prefs.json holds coins = 222, the backup coins = 111.
    void TwoSaves() {
        // Flush after each save makes two separate files, so the second write turns the first into
        // the backup. Without it both values could go out together and no backup with 111 would
        // exist. Shutdown at the end lets a test change the files with no write still pending.
        Reopen();
        for (int coins : {111, 222}) {
            Prefs::SetInt("coins", coins);
            Prefs::Save();
            Prefs::Flush();
        }
        Prefs::Shutdown();
    }
    // Collects the log lines from SetUp to TearDown. Loops over cases clear its entries, so that
    // counts cover one case alone.
    std::shared_ptr<CaptureSink> log_ = std::make_shared<CaptureSink>();
    fs::path dir_;
};

TEST_F(PrefsBadStore, HostileTextIsMovedAsideNamedAndTheBackupUsed) {
    // The opening and closing brackets match, so only the depth is wrong with this text. It has to
    // be turned down by a depth limit, not by running out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        std::string text;
        // Part of the expected log line. Four of the texts carry the checksum "0", yet the reason
        // wanted is about their form, so form is judged before the checksum. Depth 3 is the root,
        // "values" and one entry such as {"int": 5}; an object in place of the 5 would be the
        // fourth level.
        const char* reason;
    } cases[] = {
        {"a number too large for a double", R"({"checksum": "0", "values": {"coins": {"int": 1e400}}})",
         "number overflow parsing '1e400'"},
        {"values nested 100,000 deep", R"({"checksum": "0", "values": )" + deep + "}", "nested deeper than 3"},
        {"a value that is an object", R"({"checksum": "0", "values": {"coins": {"int": {"a": 1}}}})",
         "nested deeper than 3"},
        {"a field that is not the store's", R"({"checksum": "0", "values": {}, "extra": 1})",
         "an unknown field \"extra\""},
        {"bad UTF-8", "{\"checksum\": \"\xff\", \"values\": {}}", "not a store: line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still, so a file moved aside by the case before would already hold the
        // expected name. Opening the store in TwoSaves makes the folder again.
        fs::remove_all(dir_);
        log_->entries.clear();
        TwoSaves();
        WriteText(Main(), c.text);

        EXPECT_EQ(Reopen(), PrefsLoad::RestoredBackup);
        EXPECT_EQ(Prefs::GetInt("coins"), 111);
        // The log was cleared before TwoSaves, so this one line covers the sound saves too: they
        // may log no error, and the bad file gives exactly one.
        ASSERT_EQ(log_->Count(LogLevel::Error), 1);
        EXPECT_TRUE(log_->Contains(LogLevel::Error, Main().string()));
        EXPECT_TRUE(log_->Contains(LogLevel::Error, c.reason)) << log_->entries[0].message;
        // The bad file must survive byte for byte under its new name, since it may be all that is
        // left of the newer progress.
        EXPECT_EQ(ReadText(dir_ / "prefs.json.corrupt-20261226T094047"), c.text);
    }
}

// nlohmann reports a number beyond double as out_of_range, not as parse_error, so a loader that
// catches parse errors alone would let this one escape. Here it comes from the backup, the last
// file there is to try.
TEST_F(PrefsBadStore, AnOverflowingNumberInTheBackupAloneStillStartsFromDefaults) {
    WriteText(Main(), "garbage");
    WriteText(Backup(), R"({"checksum": "0", "values": {"coins": {"float": -1e400}}})");
    EXPECT_EQ(Reopen(), PrefsLoad::Defaults);
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "number overflow parsing '-1e400'"));
    EXPECT_EQ(CountStartingWith(dir_, "prefs.json.bak.corrupt-"), 1);
    // Both bad files were moved out of the way, so new saves overwrite nothing and saving stays
    // on. A file that cannot be read at all has the opposite result.
    EXPECT_TRUE(Prefs::SavingEnabled());
}

// Something is at the store's path that may be the player's progress but cannot be read.
TEST_F(PrefsBadStore, AStoreThatCannotBeReadIsLeftAsItIsAndNothingIsSaved) {
    struct Case {
        const char* name;
        // Puts the unreadable thing at the given path, which must be free when this is called.
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder",
         [](const fs::path& p) {
             fs::create_directories(p);
             WriteText(p / "inside", "kept");
         },
         "not a regular file"},
        {"a pipe (must not hang)", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"larger than a store may be",
         [](const fs::path& p) { WriteText(p, std::string(kPrefsMaxBytes + 1, ' ') + "{}"); }, "bytes, more than the"},
    };
    // The first round blocks prefs.json while a good backup holds 111. The second has garbage in
    // prefs.json, so the load falls through to a blocked backup.
    for (bool mainToo : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mainToo ? " at prefs.json" : " at the backup, prefs.json bad"));
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            log_->entries.clear();
            const fs::path held = mainToo ? Main() : Backup();
            if (mainToo) {
                TwoSaves();
                // TwoSaves leaves a regular file here, and neither a folder nor a pipe could be
                // made over it. The backup stays for the load to fall back on.
                fs::remove(Main());
            } else {
                WriteText(Main(), "garbage");
            }
            c.make(held);
            // The type is read without opening the file or following a link, so it works for the
            // pipe as well.
            const auto type = fs::symlink_status(held).type();
            // Only a regular file is read: opening a pipe that has no writer would block the test.
            const std::string bytes = fs::is_regular_file(held) ? ReadText(held) : "";

            // Unreadable is reported even when the backup supplied values, because it also decides
            // that nothing may be written in this run.
            EXPECT_EQ(Reopen(), PrefsLoad::Unreadable);
            EXPECT_FALSE(Prefs::SavingEnabled());
            // The wording differs by cause: one form for a file that cannot be read, another that
            // says what the thing is. Either must carry the full path.
            EXPECT_TRUE(log_->Contains(LogLevel::Error, held.string() + " cannot be read") ||
                        log_->Contains(LogLevel::Error, held.string() + " is "));
            EXPECT_TRUE(log_->Contains(LogLevel::Error, c.reason));
            EXPECT_TRUE(log_->Contains(LogLevel::Error, "it is left as it is and nothing is saved this run"));
            if (mainToo) {
                EXPECT_EQ(Prefs::GetInt("coins"), 111);  // the backup still plays
            }

            // The count is taken after the load and compared after a change, both kinds of save
            // and a shutdown. None of these may write, or the player's file could be replaced by a
            // store that never saw it.
            const std::uint64_t before = Prefs::FilesWritten();
            Prefs::SetInt("coins", 999);
            Prefs::Save();
            Prefs::SaveNow();
            Prefs::Shutdown();
            EXPECT_EQ(Prefs::FilesWritten(), before);
            EXPECT_EQ(fs::symlink_status(held).type(), type);
            // Empty for the folder and the pipe. The folder is checked through the file inside it,
            // the pipe by its type alone.
            if (!bytes.empty()) {
                EXPECT_EQ(ReadText(held), bytes);
            }
            if (type == fs::file_type::directory) {
                EXPECT_EQ(ReadText(held / "inside"), "kept");
            }
            EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
            // An unreadable file is not moved aside either, unlike one that was read and found
            // bad.
            EXPECT_EQ(CountStartingWith(dir_, held.filename().string() + ".corrupt-"), 0);
        }
    }
}

TEST_F(PrefsBadStore, AWrongTypedValueWarnsOnceNamingTheKeyAndWhatIsStored) {
    Reopen();
    // "coins" and "level" are read as ints below, so both are stored under another type on
    // purpose.
    Prefs::SetFloat("coins", 2.5f);
    Prefs::SetString("level", "seven");
    Prefs::Save();
    Prefs::Shutdown();
    ASSERT_EQ(Reopen(), PrefsLoad::Loaded);  // the checksum holds: the file is sound, the type is not
    // Six reads in the wrong type, three for each key, may log two warnings in all. A game that
    // reads a value every frame would otherwise flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Prefs::GetInt("coins", 0), 0);
        EXPECT_EQ(Prefs::GetInt("level", 1), 1);
    }
    EXPECT_EQ(log_->Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log_->Contains(LogLevel::Warning, "\"coins\" holds a float (2.5), not an int; using the default 0"));
    EXPECT_TRUE(log_->Contains(LogLevel::Warning, "\"level\" holds a string (\"seven\"), not an int"));
    EXPECT_EQ(Prefs::GetFloat("coins"), 2.5f);  // the right type reads quietly
    EXPECT_EQ(log_->Count(LogLevel::Warning), 2);
}

// The file's checksum: FNV-1a 64 over the compact values, each bad UTF-8 sequence as U+FFFD.
std::string StoreChecksum(const nlohmann::json& values) {
    // The json object keeps its keys sorted, so the order in the file does not matter to the sum.
    // The replace handler is needed because dump throws on bad UTF-8 by default.
    const std::string text = values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::uint64_t h = 0xcbf29ce484222325ull;
    // FNV-1a takes the xor before the multiplication, and the product wraps at 64 bits by design.
    // The unsigned char matters: a signed byte above 0x7f would extend its sign and change the
    // upper bits.
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    // Sixteen hex digits and the closing zero. The format pads on the left, so a small hash keeps
    // its full width.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// A store whose checksum holds, written by someone else: one entry this game cannot read among
// sound ones. Only that entry goes.
TEST_F(PrefsBadStore, OneBadValueCostsOnlyThatValue) {
    using nlohmann::json;
    // Key and text are kept as raw bytes because several cases hold what a json library would
    // refuse to write.
    struct Case {
        const char* name;
        std::string key;        // as the bytes in the file
        std::string valueText;  // as the bytes in the file
        json value;             // as the writer saw it, for the checksum (null: the text parsed)
    };
    // The numbers lie just outside a type: 4294967296 is 2 to the 32nd, and 1e39 fits a double but
    // not a float, whose limit is about 3.4e38. The two bad strings bring their own value, since
    // parsing their text would throw before the checksum could be made.
    const Case cases[] = {
        {"an int past 32 bits", "bad", R"({"int": 4294967296})", nullptr},
        {"an int that is a bool", "bad", R"({"int": true})", nullptr},
        {"a bare number", "bad", "5", nullptr},
        {"two tags", "bad", R"({"int": 1, "float": 1.0})", nullptr},
        {"a float out of range", "bad", R"({"float": 1e39})", nullptr},
        {"a float word it does not know", "bad", R"({"float": "NaN"})", nullptr},
        {"a string that is not UTF-8", "bad", "{\"string\": \"a\xff\"}", json{{"string", "a\xff"}}},
        {"a lone surrogate", "bad", R"({"string": "\ud800"})", json{{"string", "\xed\xa0\x80"}}},
        {"a key that is not UTF-8",
         "b\xff"
         "d",
         R"({"int": 1})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_->entries.clear();
        // Each inner pair of a string and a value becomes a field, which gives {"coins": {"int":
        // 5000}, "name": {"string": "pilot"}}.
        json values = {{"coins", {{"int", 5000}}}, {"name", {{"string", "pilot"}}}};
        values[c.key] = c.value.is_null() ? json::parse(c.valueText) : c.value;
        // The file is put together by hand so that the bad bytes arrive unchanged. It has spaces
        // and puts "coins" before "bad", while the checksum is taken over compact, sorted text.
        // Loading succeeds only if the store sums the parsed values, not the bytes on disk.
        WriteText(Main(), "{\"checksum\": \"" + StoreChecksum(values) + R"(", "values": {"coins": {"int": 5000}, ")" +
                              c.key + "\": " + c.valueText + R"(, "name": {"string": "pilot"}}})");

        ASSERT_EQ(Reopen(), PrefsLoad::Loaded);
        EXPECT_EQ(Prefs::GetInt("coins"), 5000);
        EXPECT_EQ(Prefs::GetString("name"), "pilot");
        // Asked with the raw bytes of the file, so the entry must not be reachable under its
        // damaged name either.
        EXPECT_FALSE(Prefs::HasKey(c.key));
        EXPECT_EQ(log_->Count(LogLevel::Error), 0);
        ASSERT_EQ(log_->Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log_->Contains(LogLevel::Warning, "that value is dropped and the others are kept"));
        // A bad byte in a key shows as U+FFFD, written here as ef bf bd. The literal is split
        // because "d" is a hex digit and would be taken into the escape before it.
        EXPECT_TRUE(log_->Contains(LogLevel::Warning, c.key == "bad" ? "\"bad\""
                                                                     : "\"b\xef\xbf\xbd"
                                                                       "d\""))
            << log_->entries[0].message;
        // One bad entry does not make the file bad: it is not moved aside and the backup is not
        // used.
        EXPECT_EQ(CountStartingWith(dir_, "prefs.json.corrupt-"), 0);

        // The next save writes the store without the dropped entry, so the warning does not come
        // back at each start.
        Prefs::SetInt("coins", 5001);
        Prefs::Save();
        Prefs::Shutdown();
        log_->entries.clear();
        ASSERT_EQ(Reopen(), PrefsLoad::Loaded);
        EXPECT_EQ(Prefs::GetInt("coins"), 5001);
        EXPECT_EQ(log_->Count(LogLevel::Warning), 0) << "the next file is sound";
    }
}

// Two keys that differ only in bytes that are not UTF-8 would be written as one key twice.
TEST_F(PrefsBadStore, KeysAndTextThatAreNotUtf8AreRefusedAndTheOldValueKept) {
    Reopen();
    Prefs::SetInt("coins", 5000);
    Prefs::SetString("name", "pilot");
    // Neither ff nor fe can occur in UTF-8. Replaced by U+FFFD, the two keys would both be written
    // as "slot" and the same character, and one value would be lost on loading.
    Prefs::SetInt("slot\xff", 1);
    Prefs::SetInt("slot\xfe", 2);
    // c3 opens a two-byte character that never gets its second byte.
    Prefs::SetFloat("half\xc3", 0.5f);
    Prefs::SetString("name", "ace\xed\xa0\x80");  // half a surrogate pair
    // Two "slot" keys, "half" and the text for "name". Each refusal is logged, with no limit of
    // one.
    EXPECT_EQ(log_->Count(LogLevel::Error), 4);
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "the key \"slot\\xFF\" is not UTF-8"));
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "the text for \"name\" is not UTF-8; the key keeps its value"));
    EXPECT_FALSE(Prefs::HasKey("slot\xff"));
    // The refused text must not have cleared or shortened the value that was there.
    EXPECT_EQ(Prefs::GetString("name"), "pilot");
    Prefs::SetString("name", "\xc3\xa9\xf0\x9f\x9a\x80");  // é and a rocket are fine
    EXPECT_EQ(log_->Count(LogLevel::Error), 4);
    Prefs::Save();
    Prefs::Shutdown();
    ASSERT_EQ(Reopen(), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("coins"), 5000);
    EXPECT_EQ(Prefs::GetString("name"), "\xc3\xa9\xf0\x9f\x9a\x80");
}

TEST_F(PrefsBadStore, OnlyTheNewestFilesMovedAsideAreKept) {
    // Ordered by time, then by the number a second file in the same second gets ("-10" after "-2").
    const char* older[] = {"20250101T000000", "20250101T000000-2", "20250101T000000-10",
                           "20260101T000000", "20260601T000000",   "20261001T000000"};
    // Each file holds its own stamp as text. In plain text order "-10" would come before "-2", and
    // the wrong one of the two would be removed.
    for (const char* stamp : older) WriteText(dir_ / ("prefs.json.corrupt-" + std::string(stamp)), stamp);
    // Files moved aside from the backup are a family of their own. This one is older than all the
    // others, yet it must neither be counted nor removed here.
    WriteText(dir_ / "prefs.json.bak.corrupt-20200101T000000", "another family");
    WriteText(Main(), "garbage");

    // The load moves the garbage aside as a seventh file. Two go, which leaves five: the oldest
    // stamp without a number and its "-2", while "-10" stays.
    EXPECT_EQ(Reopen(), PrefsLoad::Defaults);
    EXPECT_EQ(CountStartingWith(dir_, "prefs.json.corrupt-"), kPrefsCorruptKept);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt-20250101T000000"));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt-20250101T000000-2"));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json.corrupt-20250101T000000-10"));
    EXPECT_EQ(ReadText(dir_ / "prefs.json.corrupt-20261226T094047"), "garbage");
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json.bak.corrupt-20200101T000000"));
    EXPECT_TRUE(log_->Contains(LogLevel::Warning, "removed 2 older files moved aside from " + Main().string()));
}

TEST_F(PrefsBadStore, AStoreThatWouldBeTooLargeIsNotWrittenAndTheFileKept) {
    Reopen();
    Prefs::SetInt("coins", 5);
    Prefs::Save();
    Prefs::Flush();
    const std::string good = ReadText(Main());
    // The text alone is as long as a whole store may be, so with its key, quotes and checksum the
    // file must exceed the limit.
    Prefs::SetString("huge", std::string(kPrefsMaxBytes, 'x'));
    Prefs::Save();
    Prefs::Flush();
    // The size has to be checked before the old file is touched: a failed save leaves it byte for
    // byte as it was.
    EXPECT_EQ(ReadText(Main()), good);
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "a store may hold; the file on disk is kept"));
    // The refusal concerns that one write. With the large value gone the same open store saves
    // again.
    Prefs::DeleteKey("huge");
    Prefs::SetInt("coins", 6);
    Prefs::Save();
    Prefs::Shutdown();
    EXPECT_EQ(Reopen(), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("coins"), 6);
}

// ---- when and what the writer writes

class PrefsWriter : public PrefsBadStore {};

// Waits until the writer has written `files` files in all; false after five seconds.
bool WaitForFiles(std::uint64_t files) {
    // At most 500 sleeps of 10 ms. It polls because EndFrame hands the work to another thread, and
    // a Flush here would hide whether the writer acts by itself.
    for (int i = 0; i < 500 && Prefs::FilesWritten() < files; ++i) std::this_thread::sleep_for(10ms);
    // Counts once more, so that a file finished during the last sleep is not reported as missing.
    return Prefs::FilesWritten() >= files;
}

// A purchase pays and then records what it bought, each step with its own save: the disk
// must never hold the payment without the purchase.
TEST_F(PrefsWriter, TheSavesOfOneFrameReachTheDiskInOneFile) {
    Reopen();
    Prefs::SetInt("gems", 50);
    Prefs::SetInt("power", 1);
    Prefs::Flush();
    const std::string before = ReadText(Main());
    const std::uint64_t files = Prefs::FilesWritten();

    // Half of the purchase: paid, but nothing bought yet. This is the state that must not appear
    // on disk.
    Prefs::SetInt("gems", 20);
    Prefs::Save();
    std::this_thread::sleep_for(100ms);  // room for a writer that would write this save alone
    EXPECT_EQ(Prefs::FilesWritten(), files) << "nothing goes to the disk before the frame ends";
    EXPECT_EQ(ReadText(Main()), before);
    Prefs::SetInt("power", 2);
    Prefs::Save();
    // The end of the frame releases both saves together.
    Prefs::EndFrame(1.0);
    ASSERT_TRUE(WaitForFiles(files + 1));
    // The wait above ends at the first new file. Flush lets a second one, if there were any,
    // finish too, so that the exact count would show it.
    Prefs::Flush();
    EXPECT_EQ(Prefs::FilesWritten(), files + 1) << "the frame's two saves in one file";

    Prefs::Shutdown();
    ASSERT_EQ(Reopen(), PrefsLoad::Loaded);
    EXPECT_EQ(Prefs::GetInt("gems"), 20);
    EXPECT_EQ(Prefs::GetInt("power"), 2);
}

// Paced saves on the frame clock: one file per kPrefsPacedSeconds at most, unless a save that
// may not wait comes; that one takes the waiting changes along.
TEST_F(PrefsWriter, PacedSavesWaitTheirTurnAndJoinTheNextSaveThatCannotWait) {
    Reopen();
    // One frame of play with a paced save. The scope object marks each Save made while it lives as
    // one that may wait.
    auto paced = [](int shield, double now) {
        Prefs::PacedSaves scope;
        Prefs::SetInt("shield", shield);
        Prefs::Save();
        Prefs::EndFrame(now);
    };
    const std::uint64_t files = Prefs::FilesWritten();
    paced(90, 100.0);
    EXPECT_FALSE(Prefs::SaveWaiting()) << "the first paced save after a quiet spell goes at once";
    ASSERT_TRUE(WaitForFiles(files + 1));

    // 1.0 and 4.9 seconds after the file at 100.0, both inside the pace, so 80 is overwritten in
    // memory by 70 before any write.
    paced(80, 101.0);
    paced(70, 104.9);
    EXPECT_TRUE(Prefs::SaveWaiting()) << "within the pace a paced save waits";
    // Made outside the scope, so this save may not wait. It carries "coins" and the waiting
    // "shield" value in one file.
    Prefs::SetInt("coins", 7);
    Prefs::Save();
    Prefs::EndFrame(105.0);
    EXPECT_FALSE(Prefs::SaveWaiting());
    ASSERT_TRUE(WaitForFiles(files + 2));
    Prefs::Flush();
    EXPECT_EQ(Prefs::FilesWritten(), files + 2) << "the waiting saves wrote no file of their own";
    EXPECT_NE(ReadText(Main()).find("\"int\": 70"), std::string::npos) << "the waiting change went along";

    // 1.0 and 4.9 seconds after the file at 105.0. Counted from the last paced file at 100.0 the
    // change would already be due.
    paced(60, 106.0);
    Prefs::EndFrame(109.9);
    EXPECT_TRUE(Prefs::SaveWaiting()) << "the pace counts from the last file, whatever made it";
    {
        Prefs::PacedSaves scope;
        Prefs::SaveNow();  // a won wave inside a paced step still goes at once
    }
    Prefs::EndFrame(110.0);
    EXPECT_FALSE(Prefs::SaveWaiting());

    // Steady play: a paced save every frame for ten minutes of frame clock.
    double now = 200.0;
    // Counts the frames after which nothing waits, which are the frames that passed a save on to
    // the writer.
    int handed = 0;
    // 36,000 frames of a sixtieth of a second. The value differs from frame to frame, so there is
    // a change to save each time.
    for (int frame = 0; frame < 600 * 60; ++frame, now += 1.0 / 60.0) {
        paced(frame % 100, now);
        handed += !Prefs::SaveWaiting();
    }
    // 600 seconds at 5 seconds a file make 120. The margin of one on each side covers the file at
    // the start and the rounding of 1/60 added up thousands of times.
    EXPECT_LE(handed, 600 / 5 + 1) << "at most one file per " << kPrefsPacedSeconds << " s";
    EXPECT_GE(handed, 600 / 5 - 1);
}

// Many sets, deletes and clears between saves, written while more arrive: the file always
// ends up as the store in memory.
TEST_F(PrefsWriter, EveryChangeBetweenSavesReachesTheFile) {
    Reopen();
    using Value = std::variant<int, float, std::string>;
    // What the store should hold after each step. Every change below is made to both, and the two
    // are compared at the end.
    std::map<std::string, Value> model;
    // A fixed seed repeats the same steps on each run, though how they fall against the writer
    // thread still varies.
    std::mt19937 rng(17);
    for (int step = 0; step < 4000; ++step) {
        // Only 40 keys for 4,000 steps, so keys are often overwritten, deleted, set again and
        // given another type between two saves.
        const std::string key = "k" + std::to_string(rng() % 40);
        switch (rng() % 12) {
            case 0:
            case 1:
            case 2:
                Prefs::SetInt(key, step);
                model[key] = step;
                break;
            case 3:
            case 4:
                Prefs::SetFloat(key, step * 0.5f);
                model[key] = step * 0.5f;
                break;
            case 5:
            case 6: {
                // Lengths run from 0 to 29, so empty strings are tried as well.
                std::string text(rng() % 30, static_cast<char>('a' + step % 26));
                Prefs::SetString(key, text);
                model[key] = text;
                break;
            }
            case 7:
            case 8:
                Prefs::DeleteKey(key);
                model.erase(key);
                break;
            case 9:
                // Clearing all is kept rare, about one step in 480, so that the store has time to
                // fill between clears.
                if (rng() % 40 == 0) {
                    Prefs::DeleteAll();
                    model.clear();
                }
                break;
            // No Flush follows, so later changes arrive while the writer may still be busy with
            // this save.
            case 10: Prefs::Save(); break;
            default: Prefs::EndFrame(step * 0.01); break;
        }
        // The model is not cleared here: values set before the shutdown must still be in the file
        // written at the end.
        if (step == 2000) Prefs::Shutdown();  // a fresh writer starts from the whole store
    }
    // Without this last save, the changes since the one before would be in the model but not in
    // the file.
    Prefs::Save();
    Prefs::Shutdown();
    ASSERT_EQ(Reopen(), PrefsLoad::Loaded);
    for (int k = 0; k < 40; ++k) {
        const std::string key = "k" + std::to_string(k);
        auto it = model.find(key);
        // Checks both directions: a key lost on the way and a deleted key that came back.
        ASSERT_EQ(Prefs::HasKey(key), it != model.end()) << key;
        if (it == model.end()) continue;
        if (auto* i = std::get_if<int>(&it->second)) {
            EXPECT_EQ(Prefs::GetInt(key), *i) << key;
        } else if (auto* f = std::get_if<float>(&it->second)) {
            // Exact equality is fair, since halves of whole numbers this small have an exact float
            // form.
            EXPECT_EQ(Prefs::GetFloat(key), *f) << key;
        } else {
            EXPECT_EQ(Prefs::GetString(key), std::get<std::string>(it->second)) << key;
        }
    }
}

}  // namespace
}  // namespace engine
