// Text typing tweens and the wall clock's time of day.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

TEST(TypedText, RevealsAndErasesWholeCharactersAndKeepsTagsWhole) {
    struct Case {
        const char* from;
        const char* to;
        float progress;
        const char* shown;
    };
    const Case cases[] = {
        {"", "ABCD", 0.0f, ""},
        {"", "ABCD", 0.5f, "AB"},
        {"", "ABCD", 0.99f, "ABC"},
        {"", "ABCD", 1.0f, "ABCD"},
        {"ABCD", "", 0.25f, "BCD"},
        {"ABCD", "", 1.0f, ""},
        // Typing over another text replaces it from the front.
        {"xxxx", "AB", 0.5f, "ABxx"},
        // Tags never count and never split: the closing tag is there from the first character.
        {"", "<color=red>ab</color>cd", 0.25f, "<color=red>a</color>"},
        {"", "<color=red>ab</color>cd", 0.75f, "<color=red>ab</color>c"},
        {"<color=#FF0000>ab</color>", "", 0.5f, "<color=#FF0000>b</color>"},
        // A code point of several bytes is one character.
        {"", "\xC3\xA9t\xC3\xA9", 1.0f / 3.0f, "\xC3\xA9"},
        // Anything else in angle brackets is plain text.
        {"", "<b>", 1.0f / 3.0f, "<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " at " + std::to_string(c.progress));
        EXPECT_EQ(TypedText(c.from, c.to, c.progress), c.shown);
    }
    EXPECT_EQ(TypedText("", "<color=red>ab</color>", 0.5f, false), "<color=red")
        << "without rich text tags are characters";
    EXPECT_EQ(VisibleCharacterCount("<color=red>ab</color>\xC3\xA9"), 3);
}

TEST(TypedText, ATweenTypesOverItsDurationOnGameTime) {
    Runtime rt;
    TweenManager::Install(rt);
    auto* text = rt.CreateGameObjectWith<RectTransform>("t")->AddComponent<Text>();
    Tween t = Tweens::TypeText(*text, "ABCDEFGHIJ", 1.0f);
    for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60.0);
    EXPECT_EQ(text->text().size(), 5u) << "linear: half the characters at half the time";
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60.0);
    EXPECT_EQ(text->text().size(), 5u) << "typing stands still while paused";
    Time::SetTimeScale(1);
    for (int i = 0; i < 40; ++i) rt.Frame(1.0 / 60.0);
    EXPECT_EQ(text->text(), "ABCDEFGHIJ");
    EXPECT_FALSE(t.IsActive());
}

TEST(ClockText, TimeOfDayIsTheLocalTwentyFourHourClock) {
    using namespace std::chrono;
    Clock::SetFake(sys_days{year{2026} / 12 / 30} + hours{12} + minutes{3} + seconds{7}, minutes{120});
    EXPECT_EQ(Clock::ToTimeOfDay(Clock::Now()), "14:03:07");
    Clock::SetFake(sys_days{year{2026} / 12 / 30} + hours{23} + minutes{59} + seconds{59}, minutes{-60 * 5});
    EXPECT_EQ(Clock::ToTimeOfDay(Clock::Now()), "18:59:59");
    Clock::UseSystem();
}

}  // namespace
}  // namespace engine
