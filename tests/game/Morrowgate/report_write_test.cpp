// Battle reports on a disk that cannot take them: one warning, and the game goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "game/Morrowgate/MGManager.h"

namespace {

TEST(ReportWrite, AFullDiskWarnsOnceAndAWritableFileGetsEveryLine) {
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
    // /dev/full opens and takes writes into its buffer, then fails them with "no space" on flush.
    Morrowgate::FileAnalyticsBackend full("/dev/full");
    for (int i = 0; i < 3; ++i) {
        full.GameStarted(i);
        full.GameFinished(true, 0, i);
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                              "Reports could not be written to '/dev/full' (No space left on device)"));

    Morrowgate::FileAnalyticsBackend missing("/no/such/folder/reports.jsonl");
    missing.GameStarted(0);
    missing.GameStarted(1);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 2);

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kd-reports-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    Morrowgate::FileAnalyticsBackend good(path.string());
    good.GameStarted(3);
    good.GameFinished(false, 0, 3);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "{\"event\":\"game_started\",\"level\":3}\n"
              "{\"event\":\"game_finished\",\"level\":3,\"level_complete\":false,\"score\":0}\n");
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 2);
    std::filesystem::remove(path);
    engine::Log::RemoveSink(log);
}

}  // namespace
