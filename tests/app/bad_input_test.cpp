// Bad flags, stores and tables given to the program: a clear message, the right exit code,
// and nothing the player has lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/Program.h"

namespace {

namespace fs = std::filesystem;

using GameRun = kdtest::RunResult;

GameRun RunGame(const std::string& args) { return kdtest::RunProgram(args); }

// Returns an empty folder that already exists, so a test can put files in it before the program
// starts. The process id keeps test processes running side by side apart, and the removal clears
// leftovers from an earlier process with the same id.
fs::path Fresh(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("kd-badinput-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps every byte, which the exact comparisons below rely on. A file that cannot be
// opened reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the whole text is on disk before a
// program run begins. The parent folder must exist already.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Pins the accepted form and both sides of the limits: 10000000 seconds pass and 10000001 fail,
// while a seed may reach 4294967295, the largest 32-bit unsigned value. Signs, exponents, hex,
// surrounding spaces and a point without digits on both sides are refused.
TEST(BadFlags, NumbersArePlainDecimalsInRange) {
    struct Case {
        const char* flag;
        const char* value;
        bool ok;
    } cases[] = {
        {"--seconds", "200", true},
        {"--seconds", "0.5", true},
        {"--seconds", "0", true},
        {"--seconds", "10000000", true},
        {"--seconds", "inf", false},
        {"--seconds", "nan", false},
        {"--seconds", "0x10", false},
        {"--seconds", " 5", false},
        {"--seconds", "5 ", false},
        {"--seconds", "1e3", false},
        {"--seconds", "+5", false},
        {"--seconds", "-1", false},
        {"--seconds", "5.", false},
        {"--seconds", ".5", false},
        {"--seconds", "10000001", false},
        {"--seconds", "", false},
        {"--screenshot-at", "inf", false},
        {"--screenshot-at", "2.5", true},
        {"--frames", "600", true},
        {"--frames", "1e3", false},
        {"--frames", " 1", false},
        {"--frames", "-0", false},
        {"--frames", "99999999999999999999", false},
        {"--seed", "4294967295", true},
        {"--seed", "4294967296", false},
        {"--seed", "0x1", false},
    };
    for (const Case& c : cases) {
        // All cases share the same checks, so the trace tells which flag and value failed.
        SCOPED_TRACE(std::string(c.flag) + " '" + c.value + "'");
        const char* argv[] = {"kd", c.flag, c.value};
        std::string error;
        EXPECT_EQ(kd::ParseArgs(3, argv, error).has_value(), c.ok) << error;
        // The message must quote the value exactly as given, spaces included: " 5" has to appear
        // as not ' 5'.
        if (!c.ok) {
            EXPECT_NE(error.find(std::string("not '") + c.value + "'"), std::string::npos) << error;
        }
    }
}

TEST(BadFlags, InputMustBeAReadableFileAndInfiniteSecondsNeverStart) {
    fs::path dir = Fresh("flags");
    // The folder itself is passed as the input script. The data folder is a child that does not
    // exist yet, so finding it after either run would prove that something was written.
    GameRun r = RunGame("--headless --input " + dir.string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("it is a folder, not a file"), std::string::npos) << r.output;
    r = RunGame("--headless --seconds inf --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.code, 2) << "a headless run must end";
    EXPECT_NE(r.output.find("--seconds takes a number of seconds"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "data")) << "nothing written on bad input";
    // EXPECT failures do not end the test, so the clean-up still runs after one.
    fs::remove_all(dir);
}

TEST(BadFiles, ANumberTooLargeForADoubleInATableExitsTwoNamingThePlace) {
    fs::path dir = Fresh("table");
    // 1e400 is well-formed JSON but beyond a double's range of about 1.8e308. The number begins at
    // the 50th character of this single line, which is the column the message must name.
    Write(dir / "upgrades.json", R"({"upgrades": [{"type": "DamageRate", "baseCost": 1e400}]})");
    GameRun r = RunGame("--headless --seconds 1 --assets " + dir.string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("upgrades.json: line 1, column 50: expected valid JSON (number overflow parsing '1e400')"),
              std::string::npos)
        << r.output;
    fs::remove_all(dir);
}

TEST(BadFiles, AHostileStoreIsMovedAsideAndTheGamePlaysOn) {
    // Brackets nested 100000 deep: a parser that recursed once per level could run out of stack,
    // so exit code 0 also shows that the depth is survived.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string stores[] = {
        R"({"checksum": "0", "values": {"Key-Coins-02-KESTREL DRIFT": {"int": 1e400}}})",
        R"({"checksum": "0", "values": )" + deep + "}",
    };
    for (const std::string& store : stores) {
        fs::path dir = Fresh("store");
        Write(dir / "prefs.json", store);
        // The backup gets the same broken text, leaving no good copy to fall back on.
        Write(dir / "prefs.json.bak", store);
        GameRun r = RunGame("--headless --seconds 1 --data-dir " + dir.string());
        EXPECT_EQ(r.code, 0) << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find((dir / "prefs.json").string() + " is unusable (not a store: "), std::string::npos)
            << r.output.substr(0, 2000);
        // Counts a file only if it has the set-aside name and still holds the exact original text;
        // the store and its backup make two.
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir))
            aside += e.path().filename().string().find(".corrupt-") != std::string::npos && Read(e.path()) == store;
        EXPECT_EQ(aside, 2) << "both files kept as they were";
        fs::remove_all(dir);
    }
}

TEST(BadFiles, AStoreThatCannotBeReadIsLeftByteForByte) {
    fs::path dir = Fresh("unreadable");
    // Larger than a store may be: refused, named with its size, never written over.
    const std::string big = std::string(5u << 20, ' ') + "{}";
    // Five times 1048576 spaces plus the two braces give the 5242882 bytes expected in the
    // message.
    Write(dir / "prefs.json", big);
    GameRun r = RunGame("--headless --seconds 30 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find((dir / "prefs.json").string() + " is 5242882 bytes"), std::string::npos)
        << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("nothing is saved this run"), std::string::npos);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both huge strings on a mismatch.
    EXPECT_TRUE(Read(dir / "prefs.json") == big);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bak"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    fs::remove_all(dir);
}

}  // namespace
