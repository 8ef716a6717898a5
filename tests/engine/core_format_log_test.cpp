/*
 * Checks text formatting, float-to-int rounding and the log's levels, sinks and subscribers. Each
 * formatting or rounding test is a table of inputs and wanted results run through one loop, so a
 * new rule is one more row. The log test depends on the order of its steps, because the minimum
 * level is set through static calls: it is raised to Warning, put back to Info, and only then is
 * the last line logged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

TEST(Format, PlaceholdersAndSpecifiers) {
    struct Case {
        std::string got;
        const char* want;
    } cases[] = {
        {Format("DAY {0}", 1), "DAY 1"},
        {Format("{1} then {0}", "a", "b"), "b then a"},
        {Format("{0:F1}%", 37.25f), "37.3%"},  // 37.25 is exact in binary: a true tie, away from zero
        {Format("{0:F1}%", 37.35), "37.4%"},
        {Format("{0:F1}", 0.05), "0.1"},
        {Format("{0:F1}", -0.25), "-0.3"},
        {Format("{0:F1}", -0.04), "0.0"},  // no negative zero
        {Format("SHIELDS AT {0:F0}%", 62.5f), "SHIELDS AT 63%"},
        {Format("{0:F0}", 0.5f), "1"},
        {Format("{0:F0}", 2.5f), "3"},
        {Format("{0:F0}", 99.4999f), "99"},
        {Format("${0:N0}", 1234567), "$1,234,567"},
        {Format("${0:N0}", 999), "$999"},
        {Format("{0:N0}", 1234.5), "1,235"},
        {Format("{0:N0}", -1000), "-1,000"},
        {Format("{0:N1}", 1000.25), "1,000.3"},
        {Format("{0:D3}", 7), "007"},
        {Format("{0}", 2.5f), "2.5"},
        {Format("{0}", true), "True"},
        {Format("{{0}} {0}", 5), "{0} 5"},
        {Format("missing {3}", 1), "missing {3}"},
        {Format("unclosed {0", 1), "unclosed {0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, FloatToIntRoundingRules) {
    struct Case {
        float in;
        // `even` is for RoundToInt, where a tie goes to the even neighbour: 2.5 gives 2 but 3.5
        // gives 4. Format's F0 differs and turns 2.5 into 3. `up` is for CeilToInt, so -2.5 gives
        // -2.
        int even, up;
    } cases[] = {{2.5f, 2, 3},    {3.5f, 4, 4}, {137.5f, 138, 138}, {162.5f, 162, 163},
                 {-2.5f, -2, -2}, {7.2f, 7, 8}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.even) << c.in;
        EXPECT_EQ(CeilToInt(c.in), c.up) << c.in;
    }
    // Out of range saturates rather than being undefined.
    EXPECT_EQ(RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(RoundToInt(-3e9f), INT_MIN);
    // This is 2^31, one above INT_MAX and exact as a float, so it is the smallest float that must
    // saturate.
    EXPECT_EQ(RoundToInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(CeilToInt(std::nanf("")), 0);
}

TEST(LogTest, SinksLevelsAndSubscribersIncludingLoggingFromAListener) {
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    std::vector<std::string> heard;
    int id = Log::Subscribe([&](const std::string& message, LogLevel level) {
        heard.push_back(std::string(LogLevelName(level)) + ":" + message);
        // The nested line does not equal "first", so the listener logs once more and the recursion
        // ends there.
        if (message == "first") Log::Warning("from listener {0}", 1);
    });
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("first");
    Log::Error("second {0:F1}", 1.25);
    Log::SetMinimumLevel(LogLevel::Info);
    Log::Unsubscribe(id);
    Log::Info("after");
    Log::RemoveSink(capture);
    EXPECT_EQ(heard, (std::vector<std::string>{"info:first", "warning:from listener 1", "error:second 1.3"}));
    // The info line was below the sink's level; subscribers still heard it.
    ASSERT_EQ(capture->entries.size(), 3u);
    EXPECT_EQ(capture->entries[0].message, "from listener 1");
    EXPECT_EQ(capture->entries[1].message, "second 1.3");
    EXPECT_EQ(capture->entries[2].message, "after");
}

}  // namespace
