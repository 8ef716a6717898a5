// The input script format and its player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// The step of 1/60 s passed to Parse turns seconds into frames: 1.5s is 90 and 2s is 120. Frames
// start at 1, so 0s lands on frame 1, and +5f counts on from the event before it, 1 + 5 = 6.
TEST(InputScriptParse, TimesBecomeFrames) {
    std::vector<InputScriptEvent> ev;
    std::string error;
    ASSERT_TRUE(
        InputScript::Parse("# a drag\n"
                           "at 0s down 0 270 480\n"
                           "\n"
                           "at +5f move 0 300.5 480   # trailing comment\n"
                           "at 1.5s up 0 300 480\n"
                           "at 100f tap 10 20\n"
                           "at 2s click \"Play Button\"\n",
                           1.0f / 60, ev, error))
        << error;
    // Five command lines give six events, because the tap becomes a Began and an Ended.
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[0].frame, 1u);
    EXPECT_EQ(ev[0].phase, TouchPhase::Began);
    EXPECT_EQ(ev[1].frame, 6u);
    EXPECT_EQ(ev[1].position, Vector2(300.5f, 480));
    EXPECT_EQ(ev[2].frame, 90u);
    EXPECT_EQ(ev[2].phase, TouchPhase::Ended);
    EXPECT_EQ(ev[3].frame, 100u);
    EXPECT_EQ(ev[4].frame, 101u);  // a tap lifts in the next frame
    EXPECT_EQ(ev[4].phase, TouchPhase::Ended);
    EXPECT_EQ(ev[5].kind, InputScriptEvent::Kind::Click);
    EXPECT_EQ(ev[5].name, "Play Button");
    EXPECT_EQ(ev[5].frame, 120u);
    // The comment and the blank line count too, so the number matches what an editor shows for the
    // script.
    EXPECT_EQ(ev[5].line, 7);
}

TEST(InputScriptParse, AFileSavedWithAByteOrderMarkReadsAsWithout) {
    // The mark is a string literal of its own because a hex escape takes in every hex digit that
    // follows: written together, the "a" of "at" would become part of \xBF. The second text also
    // has CRLF line ends, which must not end up in the last number.
    for (const char* text : {"\xEF\xBB\xBF"
                             "at 1s tap 10 20\n",
                             "\xEF\xBB\xBF"
                             "# a tap\r\nat 1s tap 10 20\r\n"}) {
        std::vector<InputScriptEvent> ev;
        std::string error;
        EXPECT_TRUE(InputScript::Parse(text, 1.0f / 60, ev, error)) << error;
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(ev[0].frame, 60u);
        EXPECT_EQ(ev[0].position, Vector2(10, 20));
    }
    // Only at the very start is it a mark; anywhere else it is text the script cannot read.
    std::vector<InputScriptEvent> ev;
    std::string error;
    EXPECT_FALSE(
        InputScript::Parse("at 1s tap 10 20\n\xEF\xBB\xBF"
                           "at 2s tap 1 1\n",
                           1.0f / 60, ev, error));
    // rfind with start 0 yields 0 only if the message begins with this text. The rest, which
    // depends on the stray bytes, is left open.
    EXPECT_EQ(error.rfind("line 2: expected \"at\"", 0), 0u) << error;
}

// Messages are compared whole here, so a change of wording in the parser has to be made in this
// table as well. The rows go through a line from left to right: the word "at", the time, the
// action, its arguments and whatever is left over.
TEST(InputScriptParse, FaultsNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"down 0 1 1", "line 1: expected \"at\" and a time, found \"down\""},
        {"# ok\nat soon down 0 1 1",
         "line 2: expected a time like 12f, 1.5s, +3f or +0.5s after \"at\", found \"soon\""},
        {"at 0f down 0 1 1", "line 1: frames start at 1, found \"0f\""},
        {"at 1.5f down 0 1 1", "line 1: a frame count must be a whole number, found \"1.5f\""},
        {"at 10f down 0 1 1\nat 5f up 0 1 1", "line 2: the time goes back (frame 5 after frame 10)"},
        {"at 1f jump 0 1 1", "line 1: expected down, move, up, cancel, tap or click, found \"jump\""},
        {"at 1f down 0 1", "line 1: \"down\" needs a y position, found the end of the line"},
        {"at 1f move x 1 1", "line 1: \"move\" needs a finger id, found \"x\""},
        {"at 1f down 0 1 1 extra", "line 1: unexpected \"extra\" after the position"},
        {"at 1f click Play", "line 1: \"click\" needs an object name in double quotes"},
        {"at 1f click \"Play", "line 1: the object name has no closing quote"},
        {"at 1f", "line 1: expected down, move, up, cancel, tap or click, found the end of the line"},
    };
    for (const Case& c : cases) {
        std::vector<InputScriptEvent> ev;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, 1.0f / 60, ev, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A fault leaves no events at all, not even those of good lines before it: the row that
        // goes from frame 10 back to frame 5 has a valid first line.
        EXPECT_TRUE(ev.empty());
    }
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.LoadFile("/nonexistent/input.txt", 1.0f / 60, error));
    EXPECT_EQ(error, "cannot read the input script '/nonexistent/input.txt'");
}

TEST(InputScriptPlay, EventsLandOnTheirFramesAndClicksReachButtons) {
    Runtime rt;
    // The screen size is shared state and is set back at the end of the test. At this size 540 960
    // is the centre, where the 300 x 100 button sits, while 100 100 lies well outside it.
    Screen::SetSize(1080, 1920);
    InputSystem input;
    input.Attach(rt);
    Button* button = nullptr;
    {
        Runtime::BuildScope b(rt);
        GameObject* canvas = rt.CreateGameObjectWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        rt.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* g = rt.CreateGameObjectWith<RectTransform>("Play Button", &canvas->transform());
        static_cast<RectTransform*>(&g->transform())->SetSizeDelta({300, 100});
        g->AddComponent<Image>();
        button = g->AddComponent<Button>();
    }
    std::vector<std::uint64_t> clickFrames;
    // Notes the runtime's frame count at each click, so the check below covers when a click comes
    // as well as how many there are.
    button->onClick.AddListener([&] { clickFrames.push_back(rt.frameCount()); });
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);

    rt.Frame(1.0 / 60);  // the script starts after this frame
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.LoadText("at 2f down 0 100 100\n"
                        "at 3f up 0 100 100\n"
                        "at 4f click \"Play Button\"\n"
                        "at 5f click \"Nobody\"\n"
                        "at 6f tap 540 960\n",
                        1.0f / 60, error));
    // Script frames count from the frame count given here. One frame has already run, so script
    // frame n is runtime frame n + 1. Click lines go to the callback by object name and make no
    // touch.
    script.Start(input, rt.frameCount(), [&rt](const std::string& name) { return ClickByName(rt, name); });
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 8; ++i) {
        rt.Frame(1.0 / 60);
        // Stationary also stands for "no touch" in this list. Entry i belongs to script frame i +
        // 1, so the down at 2f is the second entry and the tap at 6f fills the sixth and seventh.
        phases.push_back(Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Stationary);
    }
    const TouchPhase S = TouchPhase::Stationary, B = TouchPhase::Began, E = TouchPhase::Ended;
    EXPECT_EQ(phases, (std::vector<TouchPhase>{S, B, E, S, S, B, E, S}));
    // The click at 4f runs in runtime frame 5. The tap begins at 6f and lifts at 7f, and a button
    // clicks on the lift, hence 8. The press at 100 100 misses the button and adds nothing.
    EXPECT_EQ(clickFrames, (std::vector<std::uint64_t>{5, 8}));  // the click, then the tap on the button
    // An unknown name is logged with its script line and does not stop the script: the tap on the
    // following line still clicked.
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "line 4: no active object named \"Nobody\""));
    EXPECT_TRUE(script.finished());
    // The log holds its sinks for the whole process; without this the sink would go on collecting
    // messages from later tests.
    Log::RemoveSink(capture);
    Screen::SetSize(540, 960);
}

// A click line with nothing to press it (a script started without a clicker) is reported and
// skipped; the touches after it still play.
TEST(InputScriptPlay, AClickWithoutAClickerIsReportedAndTheScriptGoesOn) {
    Runtime rt;
    InputSystem input;
    input.Attach(rt);
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.LoadText("at 1f click \"Play Button\"\nat 2f down 0 10 10\n", 1.0f / 60, error));
    // With the third argument left out there is no callback for click lines.
    script.Start(input, rt.frameCount());
    rt.Frame(1.0 / 60);
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "line 1: nothing here takes the click on \"Play Button\""));
    // The touch that began in the second frame is still down, as the script has no up line.
    // finished() is true all the same: it tells that the events are used up, not that the fingers
    // are lifted.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(script.finished());
    Log::RemoveSink(capture);
}

}  // namespace
