// The data folder belongs to one running game, and a quit signal ends a headless run the way
// closing the window does: through the game, so what it writes on quit is on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Prefs.h"
#include "support/Program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts the game with its output thrown away; returns its pid.
pid_t StartGame(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(KD_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(KD_BINARY, argv.data());
        ::_exit(127);
    }
    return pid;
}

TEST(DataFolder, ASecondGameIsRefusedAndAQuitSignalEndsTheRunThroughTheGame) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        const fs::path dir = fs::temp_directory_path() / ("kd-app-folder-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const pid_t first = StartGame({"--headless", "--scene", "Home", "--seconds", "100000", "--data-dir", dir});
        ASSERT_GT(first, 0);
        for (int i = 0; i < 1000 && !fs::exists(dir / "prefs.json"); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(fs::exists(dir / "prefs.json")) << "the first game saved";

        const kdtest::RunResult second = kdtest::RunProgram("--headless --frames 1 --data-dir " + dir.string());
        EXPECT_EQ(second.code, 2);
        EXPECT_NE(second.output.find("the data folder '" + dir.string() + "' is in use by another running game"),
                  std::string::npos)
            << second.output;

        ASSERT_EQ(::kill(first, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(first, &status, 0), first);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not by the game";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // The settings are written when the game quits, and only then on the home screen.
        ASSERT_EQ(engine::Prefs::UseFileStore(dir.string()), engine::PrefsLoad::Loaded);
        EXPECT_TRUE(engine::Prefs::HasKey("MusicVolume"));
        engine::Prefs::UseMemoryStore();

        EXPECT_EQ(kdtest::RunProgram("--headless --frames 1 --data-dir " + dir.string()).code, 0)
            << "the folder is free again";
        fs::remove_all(dir);
    }
}

}  // namespace
