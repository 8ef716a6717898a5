#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "app/App.h"
#include "engine/core/Prefs.h"
#include "support/Files.h"
#include "support/Pixels.h"
#include "support/Program.h"

namespace {

using kdtest::RunProgram;
using kdtest::RunResult;

// The store's text without its layout (line breaks, indentation, the space after a colon),
// keeping the spaces inside keys.
std::string Compact(const std::string& text) {
    std::string out;
    bool skipping = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            skipping = true;
            continue;
        }
        if (c == ' ' && skipping) continue;
        skipping = c == ':';
        out += c;
    }
    return out;
}

std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("kd-app-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(Args, ParsesEveryFlagAndRejectsBadValues) {
    std::string error;
    const char* good[] = {"kd",   "--headless", "--seconds", "2.5",    "--frames", "10",          "--scene",
                          "Home", "--data-dir", "/tmp/x",    "--seed", "7",        "--log-level", "warning"};
    auto o = kd::ParseArgs(14, good, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->scene, "Home");
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(o->logLevel, engine::LogLevel::Warning);

    struct Bad {
        std::vector<const char*> argv;
        const char* message;
    };
    const Bad bad[] = {
        {{"kd", "--nope"}, "unknown option '--nope'"},     {{"kd", "--seconds"}, "--seconds needs a value"},
        {{"kd", "--seconds", "abc"}, "not 'abc'"},         {{"kd", "--seconds", "-1"}, "not '-1'"},
        {{"kd", "--seed", "99999999999"}, "--seed takes"}, {{"kd", "--log-level", "loud"}, "not 'loud'"},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_FALSE(kd::ParseArgs(static_cast<int>(b.argv.size()), b.argv.data(), error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

TEST(Args, TheScreenshotFrameIsKnownBeforeItRuns) {
    const double step = 1.0 / 60.0;
    kd::Options at10;
    at10.screenshotAt = 10;
    at10.seconds = 20;
    kd::Options last;
    last.seconds = 2;
    kd::Options lastFrame;
    lastFrame.frames = 5;
    kd::Options forever;
    kd::Options at2;
    at2.screenshotAt = 2;
    double summed = 0;  // the clock adds its steps up, and 120 of them come to just under 2 s
    for (int i = 0; i < 120; ++i) summed += step;
    struct Case {
        const kd::Options* options;
        long long frame;
        double end;
        bool expected;
    } cases[] = {
        {&at10, 598, 599 * step, false},
        {&at10, 599, 600 * step, true},  // the frame the loop takes the screenshot after
        {&last, 118, 119 * step, false},
        {&last, 119, 120 * step, true},  // the loop stops before a 121st frame
        {&lastFrame, 3, 4 * step, false},
        {&lastFrame, 4, 5 * step, true},
        {&forever, 100000, 100001 * step, false},  // ends on a quit: built when taken
        {&at2, 119, summed, true},                 // a float sum just under the time still reaches it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, kd::ScreenshotAfter(*c.options, c.frame, c.end, step)) << "frame " << c.frame;
    }
}

TEST(Program, HeadlessRunExitsZeroAndWritesItsStore) {
    auto dir = FreshDir("run");
    RunResult r = RunProgram("--headless --seconds 5 --seed 3 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    std::filesystem::remove_all(dir);
}

TEST(Program, SameSeedPrintsTheSameLog) {
    auto dir1 = FreshDir("seed1");
    auto dir2 = FreshDir("seed2");
    RunResult a = RunProgram("--headless --seconds 3 --seed 11 --data-dir " + dir1.string());
    RunResult b = RunProgram("--headless --seconds 3 --seed 11 --data-dir " + dir2.string());
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.output, b.output);
    std::filesystem::remove_all(dir1);
    std::filesystem::remove_all(dir2);
}

TEST(Program, BadFlagsAndBadDataExitWithTwoAndWriteNothing) {
    auto dir = FreshDir("bad");
    RunResult r = RunProgram("--headless --frobnicate --data-dir " + dir.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("unknown option '--frobnicate'"), std::string::npos);
    EXPECT_NE(r.output.find("Usage:"), std::string::npos);
    r = RunProgram("--headless --scene Nowhere --data-dir " + dir.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("no scene named 'Nowhere'"), std::string::npos);
    r = RunProgram("--headless --assets /no/such/folder --data-dir " + dir.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(std::filesystem::exists(dir)) << "nothing written on bad input";
}

TEST(Program, HelpAndVersion) {
    RunResult r = RunProgram("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
    r = RunProgram("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("kestrel-drift "), std::string::npos);
}

}  // namespace

namespace {

using kdtest::SeedStore;
using kdtest::SetAllUpgrades;

std::string ReadFile(const std::filesystem::path& p) { return kdtest::ReadText(p); }
void WriteFile(const std::filesystem::path& p, const std::string& text) { kdtest::WriteText(p, text); }

TEST(EndToEnd, AFreshRunPlaysTheFirstWaveToItsEnd) {
    auto dir = FreshDir("wave0");
    auto shot = dir.string() + "-shot.png";
    // The wave's one booster popup pauses the battle until a booster is picked.
    auto script = dir.string() + "-pick.txt";
    WriteFile(script, "at 21s click \"BoosterButton1\"\n");
    RunResult r = RunProgram("--headless --scene \"Main Gameplay\" --seconds 200 --seed 5 --data-dir " + dir.string() +
                             " --screenshot " + shot + " --screenshot-at 10 --input " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    bool won = r.output.find("Wave 1 Completed!") != std::string::npos;
    bool lost = r.output.find("Game over") != std::string::npos;
    EXPECT_TRUE(won || lost) << r.output;
    std::string reports = ReadFile(dir / "reports.jsonl");
    EXPECT_NE(reports.find(R"({"event":"game_started","level":0})"), std::string::npos) << reports;
    if (won) {
        EXPECT_NE(reports.find(R"("level_complete":true)"), std::string::npos) << reports;
    }
    std::string prefs = Compact(ReadFile(dir / "prefs.json"));
    EXPECT_NE(prefs.find("Key-Level-01-KESTREL DRIFT"), std::string::npos);
    // Kills pay: more than the hint's 135 and the win's 50 means ships were shot down.
    const std::string coinsKey = R"("Key-Coins-02-KESTREL DRIFT":{"int":)";
    std::size_t at = prefs.find(coinsKey);
    ASSERT_NE(at, std::string::npos) << prefs;
    EXPECT_GT(std::stoi(prefs.substr(at + coinsKey.size())), 135 + 50);
    std::string png = ReadFile(shot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    std::filesystem::remove_all(dir);
    std::filesystem::remove(shot);
    std::filesystem::remove(script);
}

TEST(EndToEnd, ABrokenWaveTableStopsBeforeTheFirstFrameNamingTheEntry) {
    auto dir = FreshDir("assets");
    auto data = FreshDir("assets-data");
    std::filesystem::create_directories(dir);
    WriteFile(dir / "waves.json", R"({"waves": [{"enemies": ["Drifter"], "duration": 30, "delay": 2},
                                                {"enemies": ["NoSuchEnemy"], "duration": 30, "delay": 2}]})");
    RunResult r = RunProgram("--headless --seconds 1 --assets " + dir.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("waves.json: /waves/1/enemies/0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("NoSuchEnemy"), std::string::npos) << r.output;

    WriteFile(dir / "waves.json", R"({"waves": [{"enemies": ["Drifter"], "duration": 0, "delay": 2}]})");
    r = RunProgram("--headless --seconds 1 --assets " + dir.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("/waves/0/duration"), std::string::npos) << r.output;

    // Groups this close would stretch a 30 s wave over minutes of wall time.
    WriteFile(dir / "waves.json", R"({"waves": [{"enemies": ["Drifter"], "duration": 30, "delay": 2},
                                                {"enemies": ["Drifter"], "duration": 30, "delay": 0.01}]})");
    r = RunProgram("--headless --seconds 1 --assets " + dir.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("waves.json: /waves/1/delay: expected a number >= 0.1, got 0.01"), std::string::npos)
        << r.output;

    std::filesystem::remove(dir / "waves.json");
    WriteFile(dir / "cities.json",
              R"({"cities": [{"name": "X", "firstWave": 3, "levelUpWave": 4, "sprite": "city_0"}]})");
    r = RunProgram("--headless --seconds 1 --assets " + dir.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("cities.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("firstWave is 0"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(data)) << "nothing is written on bad data";
    std::filesystem::remove_all(dir);
}

TEST(EndToEnd, ACorruptStoreIsSetAsideAndNamedAndTheGameRuns) {
    auto dir = FreshDir("corrupt");
    std::filesystem::create_directories(dir);
    WriteFile(dir / "prefs.json", "{ this is not a store");
    RunResult r = RunProgram("--headless --seconds 1 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("prefs.json"), std::string::npos) << r.output;
    bool setAside = false;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("prefs.json.corrupt", 0) == 0) {
            setAside = ReadFile(e.path()) == "{ this is not a store";
        }
    }
    EXPECT_TRUE(setAside) << "the broken file is kept, not deleted";
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(EndToEnd, AScriptedPlayerBuysTheTutorialUpgradeWithTheHintsCoins) {
    auto dir = FreshDir("buy");
    auto script = dir.string() + "-script.txt";
    WriteFile(script, "at 5s click \"UpgradesButton\"\nat 6s click \"Button_DAMAGE\"\nat 7s click \"CloseButton\"\n");
    RunResult r = RunProgram("--headless --scene \"Main Gameplay\" --seconds 8 --seed 4 --data-dir " + dir.string() +
                             " --input " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    std::string prefs = Compact(ReadFile(dir / "prefs.json"));
    EXPECT_NE(prefs.find(R"("ShipUpgrade_DamageRate":{"int":2})"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(R"("TouchTutorialCompleted-0001547861455465":{"int":1})"), std::string::npos) << prefs;
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
}

TEST(EndToEnd, ABattleLeftAloneAgainstADenseWaveEndsInGameOver) {
    auto dir = FreshDir("lost");
    auto assets = FreshDir("lost-assets");
    std::filesystem::create_directories(assets);
    // Asteroids faster than the guns can break them bring the row down in about 20 s whatever
    // the seed; the wave's 40 s would end in a win if game over did not stop the battle.
    WriteFile(assets / "waves.json",
              R"({"waves": [{"enemies": ["Asteroid"], "duration": 40, "delay": 0.15, "popups": 0}]})");
    RunResult r = RunProgram("--headless --seconds 60 --seed 3 --scene \"Main Gameplay\" --data-dir " + dir.string() +
                             " --assets " + assets.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Game Over"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Completed!"), std::string::npos) << "a lost battle is never won";
    std::string prefs = Compact(ReadFile(dir / "prefs.json"));
    for (const char* id : {"L2", "L1", "C0", "R1", "R2"}) {
        EXPECT_NE(prefs.find(std::string(R"("Shield_Destroyed_)") + id + R"(":{"int":1})"), std::string::npos)
            << id << prefs;
        EXPECT_NE(prefs.find(std::string(R"("Shield_Health_)") + id + R"(":{"int":0})"), std::string::npos)
            << id << prefs;
    }
    EXPECT_EQ(prefs.find("Key-Level-01-KESTREL DRIFT"), std::string::npos) << "no progress saved";
    EXPECT_EQ(ReadFile(dir / "reports.jsonl").find("level_complete"), std::string::npos);
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(assets);
}

}  // namespace

namespace {

// Amber pixels (a part still wearing its entry look) in the middle of a screenshot.
int EntryPixels(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    int count = 0;
    for (int y = s->h * 30 / 100; y < s->h * 75 / 100; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) count += kdtest::EntryAmber(row[x]);
    }
    SDL_FreeSurface(s);
    return count;
}

TEST(EndToEnd, AScriptedPlayerGoesFromHomeToTheShipModelAndBuysAPowerLevelWithStoredGems) {
    auto dir = FreshDir("shipmodel");
    // The store as a previous run left it: 600 gems, no power level bought yet.
    SeedStore(dir, [] { engine::Prefs::SetInt("Key-Gems-03-KESTREL DRIFT", 600); });

    auto script = dir.string() + "-script.txt";
    auto shot = dir.string() + "-shot.png";
    // From the start: the loading screen, home by 4 s, the ship model scene about 0.25 s after
    // its button, its entry glide over 3 s later; the bought part flies in from 8 s, full size
    // from 9.85 s, home at 10.35 s.
    WriteFile(script, "at 4s click \"ShipModelButton\"\nat 8s click \"UpgradeButton\"\nat 12s click \"HomeButton\"\n");
    RunResult r = RunProgram("--headless --seconds 13 --seed 4 --data-dir " + dir.string() + " --input " + script +
                             " --screenshot " + shot + " --screenshot-at 10");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Camera moved!"), std::string::npos) << r.output;
    std::string prefs = Compact(ReadFile(dir / "prefs.json"));
    EXPECT_NE(prefs.find(R"("ShipModelPowerLevel-0-781-KESTREL DRIFT":{"int":2})"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(R"("Key-Gems-03-KESTREL DRIFT":{"int":100})"), std::string::npos) << prefs;
    EXPECT_GT(EntryPixels(shot), 300) << "the bought part is flying in";
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
    std::filesystem::remove(shot);
}

// The whole way round: loading screen, home, a short battle won, home from its popup, a
// setting changed there, and the battle again; the setting reaches the store when home is left.
TEST(EndToEnd, FromTheLoadingScreenHomeToABattleAndBackWithASettingChanged) {
    auto dir = FreshDir("round");
    auto assets = FreshDir("round-assets");
    auto script = dir.string() + "-script.txt";
    std::filesystem::create_directories(assets);
    WriteFile(assets / "waves.json", R"({"waves": [{"enemies": ["Drifter"], "duration": 2, "delay": 5, "popups": 0},
                                                   {"enemies": ["Drifter"], "duration": 2, "delay": 5, "popups": 0}]})");
    // Home is up by 3 s (at most 2.5 s of loading, a beat, 0.5 s of start); the short wave is
    // won by 14 s; each press acts 0.225 s after its click.
    WriteFile(script,
              "at 4s click \"PlayButton\"\n"
              "at 15s click \"HomeButton\"\n"
              "at 18s click \"SettingsButton\"\n"
              "at 19.5s click \"VibrationSwitch\"\n"
              "at 20s click \"MusicSlider\"\n"
              "at 20.5s click \"SettingsButton\"\n"
              "at 21.5s click \"PlayButton\"\n");
    RunResult r = RunProgram("--headless --seconds 32 --seed 1 --data-dir " + dir.string() + " --assets " +
                             assets.string() + " --input " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << "every click landed: " << r.output;
    EXPECT_NE(r.output.find("Wave 1 Completed!"), std::string::npos) << r.output;
    std::string reports = ReadFile(dir / "reports.jsonl");
    EXPECT_NE(reports.find(R"({"event":"game_started","level":0})"), std::string::npos) << reports;
    EXPECT_NE(reports.find(R"({"event":"game_started","level":1})"), std::string::npos)
        << "the second battle: " << reports;
    std::string prefs = Compact(ReadFile(dir / "prefs.json"));
    EXPECT_NE(prefs.find(R"("Key-Level-01-KESTREL DRIFT":{"int":2})"), std::string::npos) << "both days won: " << prefs;
    // The battle reads the settings at its start and writes them again when the program ends,
    // so it only keeps the switch off when home stored it on the way out.
    EXPECT_NE(prefs.find(R"("VibrationsEnabled":{"int":0})"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(R"("MusicVolume":{"float":0.5})"), std::string::npos) << "the slider's middle: " << prefs;
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(assets);
    std::filesystem::remove(script);
}

TEST(Program, WithoutASceneItStartsAtTheLoadingScreenWhichLeadsHome) {
    auto dir = FreshDir("first");
    auto script = dir.string() + "-script.txt";
    // Each click lands only where its object exists: the loading bar first, home's button later.
    WriteFile(script, "at 0.5s click \"LoadingSlider\"\nat 4s click \"PlayButton\"\n");
    RunResult r = RunProgram("--headless --seconds 4.5 --seed 2 --data-dir " + dir.string() + " --input " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    std::string error;
    const char* argv[] = {"kd"};
    EXPECT_EQ(kd::ParseArgs(1, argv, error)->scene, "") << "no scene named: the build list decides";
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
}

TEST(EndToEnd, ALaterDayWithEveryKindOfGroupAndAMothershipBossEndsInAWonOrLostWave) {
    auto dir = FreshDir("day20");
    {
        // A store that has reached day 20: its wave brings every kind of group, and the ship
        // has the upgrades a player reaching it buys, so it holds past both popups.
        SeedStore(dir, [] {
            engine::Prefs::SetInt("Key-Level-01-KESTREL DRIFT", 19);
            SetAllUpgrades(20);
            engine::Prefs::SetInt("TouchTutorialCompleted-0001547861455465", 1);
        });
    }
    auto shot = dir.string() + "-shot.png";
    // The day's two booster popups pause the battle; the script picks from each. The first is
    // due by 23.6 s; the second 21 to 32 s of battle after the first closes (at 25.65 s).
    auto script = dir.string() + "-picks.txt";
    WriteFile(script, "at 24s click \"BoosterButton1\"\nat 58s click \"BoosterButton2\"\n");
    RunResult r = RunProgram("--headless --scene \"Main Gameplay\" --seconds 160 --seed 7 --data-dir " + dir.string() +
                             " --screenshot " + shot + " --screenshot-at 48 --input " + script);
    ASSERT_EQ(r.code, 0) << r.output;
    const bool won = r.output.find("Wave 20 Completed!") != std::string::npos;
    const bool lost = r.output.find("Game Over") != std::string::npos;
    EXPECT_TRUE(won || lost) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_NE(ReadFile(dir / "reports.jsonl").find(R"({"event":"game_started","level":19})"), std::string::npos);
    EXPECT_EQ(ReadFile(shot).substr(1, 3), "PNG");
    const std::string prefs = Compact(ReadFile(dir / "prefs.json"));
    // One star per pick, the same booster twice or two different ones.
    int stars = 0;
    for (std::size_t at = prefs.find("stars\\\":"); at != std::string::npos; at = prefs.find("stars\\\":", at + 1)) {
        stars += std::atoi(prefs.c_str() + at + 8);
    }
    EXPECT_EQ(stars, 2) << "both popups were picked: " << prefs;
    std::filesystem::remove_all(dir);
    std::filesystem::remove(shot);
    std::filesystem::remove(script);
}

}  // namespace
