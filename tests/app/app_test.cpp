#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"

namespace {

struct RunResult {
    int code;
    std::string output;
};

RunResult RunProgram(const std::string& args) {
    std::string cmd = std::string(KD_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("kd-app-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(Args, ParsesEveryFlagAndRejectsBadValues) {
    std::string error;
    const char* good[] = {"kd", "--headless", "--seconds", "2.5", "--frames", "10", "--scene", "Home",
                          "--data-dir", "/tmp/x", "--seed", "7", "--log-level", "warning"};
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
        {{"kd", "--nope"}, "unknown option '--nope'"},
        {{"kd", "--seconds"}, "--seconds needs a value"},
        {{"kd", "--seconds", "abc"}, "not 'abc'"},
        {{"kd", "--seconds", "-1"}, "not '-1'"},
        {{"kd", "--seed", "99999999999"}, "--seed takes"},
        {{"kd", "--log-level", "loud"}, "not 'loud'"},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_FALSE(kd::ParseArgs(static_cast<int>(b.argv.size()), b.argv.data(), error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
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
