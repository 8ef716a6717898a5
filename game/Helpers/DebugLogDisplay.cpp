/*
 * Collects log messages in one rich-text string and draws it over the screen. While enabled, a
 * subscription feeds Log, which wraps a message in a colour tag, appends it and lets KeepTail drop
 * the oldest text. OnGUI draws that string while doShow is set, and Update flips doShow.
 * Collecting goes on while the overlay is hidden.
 */
#include "game/Helpers/DebugLogDisplay.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace {

// 16-bit units of the UTF-8 sequence starting with `lead`, and its byte length.
int Units(unsigned char lead) { return (lead >> 3) == 0x1E ? 2 : 1; }
// Bytes of the form 10xxxxxx are the later bytes of a UTF-8 character, not its start.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

void DebugLogDisplay::OnEnable() {
    subscription_ = engine::Log::Subscribe(
        [this](const std::string& message, engine::LogLevel level) { Log(message, std::string(), level); });
    guiStyle.fontSize = 35;
    guiStyle.textColor = engine::Color(1, 1, 1, 1);
    guiStyle.wordWrap = true;
    guiStyle.padding = {10, 10, 10, 10};
}

void DebugLogDisplay::OnDisable() {
    // The subscribed lambda holds a raw `this`, so it has to be removed before the component goes;
    // 0 stands for no subscription.
    if (subscription_) engine::Log::Unsubscribe(subscription_);
    subscription_ = 0;
}

void DebugLogDisplay::Log(const std::string& logString, const std::string&, engine::LogLevel type) {
    const std::string entry = "[" + engine::Clock::ToTimeOfDay(engine::Clock::Now()) + "] " + logString;
    const char* colour = type == engine::LogLevel::Error     ? "red"
                         : type == engine::LogLevel::Warning ? "yellow"
                                                             : "white";
    myLog += "\n<color=" + std::string(colour) + ">" + entry + "</color>";
    // Trimming after each append bounds the string; tags and time stamps count towards the limit
    // too.
    myLog = KeepTail(myLog, kChars);
}

std::string DebugLogDisplay::KeepTail(const std::string& text, int limit) {
    int units = 0;
    std::size_t start = text.size();
    // Walk back over whole characters while they fit.
    while (start > 0) {
        std::size_t lead = start - 1;
        while (lead > 0 && IsContinuation(static_cast<unsigned char>(text[lead]))) --lead;
        const int u = Units(static_cast<unsigned char>(text[lead]));
        // A two-unit character with one unit left is dropped whole, so the result may be one unit
        // short of the limit.
        if (units + u > limit) break;
        units += u;
        start = lead;
    }
    if (start == 0) return text;
    // A cut inside a tag would leave its tail as visible text: start after the tag instead.
    const std::size_t open = text.rfind('<', start == 0 ? 0 : start - 1);
    const std::size_t closeBefore = text.rfind('>', start == 0 ? 0 : start - 1);
    // The last '<' before the cut has no '>' after it, so the cut is inside a tag. For
    // "ab<color=red>cd</color>" and limit 12 the cut falls on the "d" of "red", and the text
    // starts at "cd" instead. With limit 10 it already starts there and nothing moves.
    if (open != std::string::npos && (closeBefore == std::string::npos || closeBefore < open)) {
        const std::size_t close = text.find('>', start);
        if (close != std::string::npos) start = close + 1;
    }
    return text.substr(start);
}

void DebugLogDisplay::Update() {
    // Once per touch-down of the third finger, not in every frame the fingers stay.
    const int touches = engine::Input::touchCount();
    if (touches >= 3 && touchesBefore_ < 3) doShow = !doShow;
    touchesBefore_ = touches;
}

DebugLogDisplay::Layout DebugLogDisplay::LayoutFor(float screenWidth, float screenHeight) {
    // The smaller ratio wins, so a 1200 by 800 layout fits in both directions. At 2400 by 1600 the
    // scale is 2 and the scaled screen 1200 by 800: the box is 960 by 320 at (120, 50), the text
    // area 920 by 280 at (140, 70).
    const float s = std::min(screenWidth / 1200.0f, screenHeight / 800.0f);
    const float w = screenWidth / s;
    const float h = screenHeight / s;
    const engine::Rect box{(w - 0.8f * w) / 2, TOP_PADDING, 0.8f * w, 0.4f * h};
    const engine::Rect area{box.x + SIDE_PADDING, TOP_PADDING + SIDE_PADDING, 0.8f * w - 2 * SIDE_PADDING,
                            0.4f * h - 2 * SIDE_PADDING};
    return {s, box, area};
}

void DebugLogDisplay::OnGUI() {
    if (!doShow) return;
    const Layout layout =
        LayoutFor(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    engine::Gui::matrix = engine::Matrix4(1.0f);
    engine::Gui::matrix[0][0] = layout.scale;
    engine::Gui::matrix[1][1] = layout.scale;
    engine::Gui::color = engine::Color(0, 0, 0, 0.5f);
    engine::Gui::Box(layout.box, "");
    // Back to white after the half-black box, so the tint does not darken the text colours.
    engine::Gui::color = engine::Color(1, 1, 1, 1);
    engine::Gui::TextArea(layout.text, myLog, guiStyle);
}
