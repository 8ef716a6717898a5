// The boosters' stored record against hostile text: refused with a reason, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "game/Player_Booster_Systems/Booster_Managers/BoosterProgress.h"

namespace {

using Player_Booster_Systems::Booster_Managers::BoosterProgressData;

TEST(BoosterRecordBadInput, NumbersTooLargeAndDeepNestingAreRefusedWithAReason) {
    // The brackets balance, so the text is well formed and only its depth can be the reason for
    // refusing it. In a parser that recurses without a limit, 100000 levels could exhaust the
    // stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        {R"({"progressList":[{"type":1,"level":1e400,"stars":1}]})", "number overflow parsing '1e400'"},
        {R"({"progressList":)" + deep + "}", "nested deeper than 64"},
        {R"({"progressList":[{"type":1,"extra":)" + deep + "}]}", "nested deeper than 64"},
        {R"({"progressList":[{"type":1,"level":{"a":[1]}}]})", "\"level\" is not a whole number"},
    };
    for (const Case& c : cases) {
        // Cut short because the nested texts are over 200000 characters long.
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string why;
        EXPECT_FALSE(BoosterProgressData::FromJson(c.text, why).has_value());
        // Looks for a part of the reason, so the message may say more around it.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

}  // namespace
