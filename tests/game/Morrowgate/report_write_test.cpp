// Battle reports on a disk that cannot take them: one warning, and the game goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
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

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A disk that takes only part of a line (a file size limit stands in for it), then a link put
// where the file was: a reader finds whole lines only, and the link's target stays as it was.
TEST(ReportWrite, ALineIsWrittenWholeOrNotAtAllAndNeverThroughALink) {
    namespace fs = std::filesystem;
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
    const fs::path path = fs::temp_directory_path() / ("kd-reports-torn-" + std::to_string(::getpid()) + ".jsonl");
    const fs::path victim = path.string() + "-victim";
    fs::remove(path);
    Morrowgate::FileAnalyticsBackend reports(path.string());
    reports.GameStarted(1);
    const std::string first = "{\"event\":\"game_started\",\"level\":1}\n";
    ASSERT_EQ(ReadAll(path), first);

    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit almostFull = old;
    almostFull.rlim_cur = first.size() + 10;
    ::setrlimit(RLIMIT_FSIZE, &almostFull);
    reports.GameFinished(true, 0, 1);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(ReadAll(path), first) << "no part of the line that did not fit";
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Reports could not be written to '" + path.string()));

    reports.GameStarted(2);
    EXPECT_EQ(ReadAll(path), first + "{\"event\":\"game_started\",\"level\":2}\n");

    std::ofstream(victim) << "someone else's file";
    fs::remove(path);
    fs::create_symlink(victim, path);
    reports.GameStarted(3);
    EXPECT_EQ(ReadAll(victim), "someone else's file");
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 2);
    fs::remove(path);
    fs::remove(victim);
    engine::Log::RemoveSink(log);
}

}  // namespace
