// The game killed at random moments while it plays and saves, many times over in one data
// folder: the store always loads, its count of won waves never goes back, and a win that was
// on disk before the kill is still there. Each run plays the stored wave; every other run is
// killed moments after its win is on disk, among the saves that follow, the rest at a random
// moment of the wave.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Wins are counted per wave index; the waves start over after the last, the counts do not.
int StoredWins() {
    int wins = 0;
    for (int level = 0; level < 100; ++level)
        wins += engine::Prefs::GetInt("MG_LEVEL_PLAYED_" + std::to_string(level) + "_WON", 0);
    return wins;
}

// Starts the game with its log on a pipe; returns the pid and the pipe's read end.
pid_t StartGame(const std::vector<std::string>& args, int& out) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        std::vector<char*> argv{const_cast<char*>(KD_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(KD_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    out = fds[0];
    return pid;
}

// The wins in the file on disk right now, read as a bystander would (-1: no sound file yet).
int WinsOnDisk(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) return -1;
    int wins = 0;
    for (const auto& [key, value] : doc["values"].items())
        if (key.rfind("MG_LEVEL_PLAYED_", 0) == 0 && key.size() > 4 && key.compare(key.size() - 4, 4, "_WON") == 0)
            wins += value.value("int", 0);
    return wins;
}

TEST(CrashSafety, KillingTheGameDuringSavesNeverLosesWhatWasOnDisk) {
    const fs::path dir = fs::temp_directory_path() / ("kd-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // A wave's booster offer pauses it until one is picked: pick the first whenever one shows.
    {
        std::ofstream script(dir / "script.txt");
        for (int s = 1; s < 2000; ++s) script << "at " << s << "s click \"BoosterButton1\"\n";
    }
    {
        // A ship with upgrades wins its waves quickly, also in a sanitized build.
        kdtest::SeedStore(dir / "data", [] { kdtest::SetAllUpgrades(30); });
    }
    auto capture = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(capture);
    std::mt19937 rng(1717);
    // How long a run takes to win its wave here (a sanitized build is far slower).
    Clock::duration timeToWin = 1500ms;
    int storedWins = 0, killsAfterAWin = 0;
    bool everSaved = false;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int out = -1;
        pid_t pid =
            StartGame({"--headless", "--scene", "Main Gameplay", "--seconds", "2000", "--seed", std::to_string(round),
                       "--data-dir", (dir / "data").string(), "--input", (dir / "script.txt").string()},
                      out);
        ASSERT_GT(pid, 0);
        // Every other run waits for its win; the others die at a random moment of the wave.
        const bool toTheWin = round % 2 == 1;
        const Clock::time_point started = Clock::now();
        const auto life = std::chrono::duration_cast<std::chrono::milliseconds>(timeToWin).count();
        Clock::time_point killAt =
            started + (toTheWin ? Clock::duration(120s) : std::chrono::milliseconds(50 + rng() % life));
        // Until the kill: drain the log, and watch the file for the wins it holds.
        int wins = 0, confirmed = std::max(0, WinsOnDisk(dir / "data" / "prefs.json"));
        bool winning = false;
        std::string pending;
        while (Clock::now() < killAt) {
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 2) > 0) {
                char buf[4096];
                ssize_t n = ::read(out, buf, sizeof buf);
                if (n <= 0) break;
                pending.append(buf, static_cast<std::size_t>(n));
                for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
                    const std::string line = pending.substr(0, nl);
                    if (line.find("] Wave ") == std::string::npos || line.find(" Completed!") == std::string::npos)
                        continue;
                    ++wins;
                    winning = true;
                }
            }
            confirmed = std::max(confirmed, WinsOnDisk(dir / "data" / "prefs.json"));
            // Once the win is on disk, kill within moments: among the saves that follow it.
            if (winning && confirmed >= storedWins + wins) {
                winning = false;
                if (toTheWin) timeToWin = Clock::now() - started;
                killAt = std::min(killAt, Clock::now() + std::chrono::milliseconds(rng() % 40));
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(out);
        killsAfterAWin += confirmed > storedWins;

        capture->entries.clear();
        const engine::PrefsLoad load = engine::Prefs::UseFileStore((dir / "data").string());
        if (!everSaved && load == engine::PrefsLoad::NoFile) continue;  // killed before the first save
        ASSERT_EQ(load, engine::PrefsLoad::Loaded);
        everSaved = true;
        EXPECT_EQ(capture->Count(engine::LogLevel::Error), 0);
        const int now = StoredWins();
        EXPECT_GE(now, confirmed) << "a win that was on disk was lost";
        EXPECT_GE(now, storedWins) << "the wins went back";
        EXPECT_LE(now, storedWins + wins + 1) << "wins out of nowhere";
        storedWins = now;
        engine::Prefs::UseMemoryStore();
    }
    engine::Log::RemoveSink(capture);
    EXPECT_GE(storedWins, 6) << "every run that waited won its wave";
    EXPECT_GE(killsAfterAWin, 6) << "a kill came after each of those wins was saved";
    fs::remove_all(dir);
}

}  // namespace
