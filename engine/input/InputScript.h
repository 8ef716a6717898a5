#pragma once
// Scripted input for end-to-end runs (`--input FILE`). One event per line:
//
//   # a comment
//   at 30f down 0 270 480      touch 0 begins at (270, 480), logical pixels from the bottom-left
//   at +5f move 0 300 480      five frames after the previous event
//   at 1.5s up 0 300 480       seconds become frames at the fixed step (1.5 s = frame 90 at 1/60)
//   at 2s cancel 1 10 10
//   at 2.5s tap 270 480        touch 0 down, and up in the next frame
//   at 3s click "Play Button"  press and release the active object of that name at its centre
//
// Frames count from the script's start: frame 1 is the first frame it sees; "0s" is frame 1.
// Times never go back. Clicks go through the clicker the program gives Start, since what an
// object is and how it is pressed belong to the interface, not to input.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct InputScriptEvent {
    enum class Kind : std::uint8_t { Touch, Click } kind = Kind::Touch;
    std::uint64_t frame = 1;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    std::string name;  // clicks
    int line = 0;
};

// How a click line ended.
enum class ScriptClick { Landed, NoObject, NoEventSystem, Missed };
// Presses and releases the active object of that name.
using ScriptClicker = std::function<ScriptClick(const std::string& name)>;

class InputScript : public InputFeed {
public:
    // Parses `text`; on a fault returns false with "line N: ..." in `error`.
    static bool Parse(std::string_view text, float frameStep, std::vector<InputScriptEvent>& out, std::string& error);

    bool LoadText(std::string_view text, float frameStep, std::string& error);
    bool LoadFile(const std::string& path, float frameStep, std::string& error);
    const std::vector<InputScriptEvent>& events() const { return events_; }

    // Plays from the frame after `startFrame` (Time::frameCount now) through `input`, clicks
    // through `clicker` (kept until Stop; without one a click line is logged and skipped).
    void Start(InputSystem& input, std::uint64_t startFrame, ScriptClicker clicker = {});
    void Stop();
    bool finished() const { return next_ >= events_.size(); }
    void Feed(InputSystem& input, std::uint64_t frame) override;

    ~InputScript() override;

private:
    std::vector<InputScriptEvent> events_;
    std::size_t next_ = 0;
    std::uint64_t startFrame_ = 0;
    InputSystem* input_ = nullptr;
    ScriptClicker clicker_;
};

}  // namespace engine
