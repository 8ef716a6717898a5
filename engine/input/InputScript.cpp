/*
 * Reads a text script into a list of events with absolute frame numbers, then plays it as an input
 * feed. Parse does all the checking and time conversion up front, so Feed only compares frames and
 * passes events on. LoadFile reads the text and hands it to LoadText, which replaces the events
 * only if the whole script parsed. Start registers the script with an input system and Stop takes
 * it off again; next_ marks how far playback has come.
 */
#include "engine/input/InputScript.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Walks one line word by word. Carriage returns count as space, so files with Windows line ends
// parse the same.
struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    void SkipSpace() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    }
    bool AtEnd() {
        SkipSpace();
        // A '#' starts a comment only where a new word would start; inside a word it is an
        // ordinary character.
        return i >= s.size() || s[i] == '#';
    }
    std::string_view Word() {
        SkipSpace();
        const std::size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        return s.substr(b, i - b);
    }
};

// Far beyond any screen, and well inside what a float holds exactly enough.
constexpr double kMaxPosition = 1e6;
// A script longer than this is not a script anyone wrote by hand or by tool.
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
constexpr std::uint64_t kMaxFrame = 1000000000000ull;

bool ToNumber(std::string_view w, double& v) {
    if (w.empty()) return false;
    const char* end = w.data() + w.size();
    auto r = std::from_chars(w.data(), end, v);
    // The whole word must be used, so "12px" is refused, and the finite check turns away "inf" and
    // "nan", which from_chars accepts.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

std::string Quote(std::string_view w) {
    return w.empty() ? std::string("the end of the line") : "\"" + std::string(w) + "\"";
}

}  // namespace

bool InputScript::Parse(std::string_view text, float frameStep, std::vector<InputScriptEvent>& out,
                        std::string& error) {
    out.clear();
    // Written as a negated comparison so that NaN is refused as well.
    if (!(frameStep > 0.0f)) {
        error = "the frame step must be above 0";
        return false;
    }
    // Editors on some systems open a UTF-8 file with a byte-order mark; it is no part of the script.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::uint64_t last = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    auto fail = [&](const std::string& message) {
        error = Format("line {0}: {1}", lineNo, message);
        // Events parsed before the fault are dropped, so a caller never gets half a script.
        out.clear();
        return false;
    };
    // Using <= lets the last line be read without a newline; after a final newline it yields one
    // more empty line, which is skipped. Then pos is size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        Cursor c{text.substr(pos, nl - pos)};
        pos = nl + 1;
        ++lineNo;
        if (c.AtEnd()) continue;

        std::string_view w = c.Word();
        if (w != "at") return fail("expected \"at\" and a time, found " + Quote(w));
        w = c.Word();
        bool relative = !w.empty() && w[0] == '+';
        std::string_view t = relative ? w.substr(1) : w;
        double value = 0;
        std::uint64_t frame = 0;
        if (t.size() >= 2 && t.back() == 'f' && ToNumber(t.substr(0, t.size() - 1), value)) {
            if (value < 0 || value != std::floor(value) || value > 1e12)
                return fail("a frame count must be a whole number, found " + Quote(w));
            if (!relative && value < 1) return fail("frames start at 1, found " + Quote(w));
            frame = static_cast<std::uint64_t>(value);
        } else if (t.size() >= 2 && t.back() == 's' && ToNumber(t.substr(0, t.size() - 1), value)) {
            if (value < 0 || value > 1e9) return fail("a time in seconds must be 0 or more, found " + Quote(w));
            // Rounded rather than cut off, because the float step is not exact: 1.5 s at 1/60
            // comes to slightly under 90, and cutting it off would give frame 89.
            frame = static_cast<std::uint64_t>(std::nearbyint(value / static_cast<double>(frameStep)));
            if (!relative && frame < 1) frame = 1;
        } else {
            return fail("expected a time like 12f, 1.5s, +3f or +0.5s after \"at\", found " + Quote(w));
        }
        // Because last starts at 0, a relative time on the first event counts from the script's
        // start; "+0f" there gives 0 and is raised to frame 1 below.
        if (relative) frame += last;
        if (frame > kMaxFrame) return fail(Format("the time goes past frame {0}", kMaxFrame));
        if (frame < 1) frame = 1;
        // Equal frames are allowed, so several events can share one. The order matters because
        // Feed stops at the first event that is not yet due.
        if (frame < last) return fail(Format("the time goes back (frame {0} after frame {1})", frame, last));
        last = frame;

        InputScriptEvent e;
        e.frame = frame;
        e.line = lineNo;
        std::string_view action = c.Word();
        if (action == "down" || action == "move" || action == "up" || action == "cancel" || action == "tap") {
            // For a tap n[0] is never filled in, which is why the later uses of it test tap first.
            double n[3];
            const bool tap = action == "tap";
            const char* names[3] = {"a finger id", "an x position", "a y position"};
            for (int k = tap ? 1 : 0; k < 3; ++k) {
                std::string_view arg = c.Word();
                if (!ToNumber(arg, n[k]))
                    return fail(Format("\"{0}\" needs {1}, found {2}", action, names[k], Quote(arg)));
            }
            if (!tap && (n[0] < 0 || n[0] != std::floor(n[0]) || n[0] > 1000))
                return fail("a finger id is a whole number from 0 to 1000");
            if (std::fabs(n[1]) > kMaxPosition || std::fabs(n[2]) > kMaxPosition)
                return fail("a position must lie within 1000000 pixels of the screen");
            e.finger = tap ? 0 : static_cast<int>(n[0]);
            e.position = {static_cast<float>(n[1]), static_cast<float>(n[2])};
            e.phase = action == "down" || tap ? TouchPhase::Began
                      : action == "move"      ? TouchPhase::Moved
                      : action == "up"        ? TouchPhase::Ended
                                              : TouchPhase::Canceled;
            if (!c.AtEnd()) return fail("unexpected " + Quote(c.Word()) + " after the position");
            out.push_back(e);
            if (tap) {
                e.frame = frame + 1;
                e.phase = TouchPhase::Ended;
                out.push_back(e);
                // The release counts as the previous event: after a tap at frame 150, "+5f" means
                // 156, and an event at frame 150 is refused as going back.
                last = frame + 1;
            }
            continue;
        }
        if (action == "click") {
            c.SkipSpace();
            if (c.i >= c.s.size() || c.s[c.i] != '"') return fail("\"click\" needs an object name in double quotes");
            // The name is taken from the raw line up to the next quote, so it may hold spaces and
            // '#', but no double quote, as there is no escape.
            const std::size_t close = c.s.find('"', c.i + 1);
            if (close == std::string_view::npos) return fail("the object name has no closing quote");
            e.kind = InputScriptEvent::Kind::Click;
            e.name = std::string(c.s.substr(c.i + 1, close - c.i - 1));
            if (e.name.empty()) return fail("the object name is empty");
            c.i = close + 1;
            if (!c.AtEnd()) return fail("unexpected " + Quote(c.Word()) + " after the object name");
            out.push_back(e);
            continue;
        }
        return fail("expected down, move, up, cancel, tap or click, found " + Quote(action));
    }
    return true;
}

bool InputScript::LoadText(std::string_view text, float frameStep, std::string& error) {
    // Parsing into a local list keeps the loaded events and the playback position unchanged when
    // the new text has a fault.
    std::vector<InputScriptEvent> parsed;
    if (!Parse(text, frameStep, parsed, error)) return false;
    events_ = std::move(parsed);
    next_ = 0;
    return true;
}

bool InputScript::LoadFile(const std::string& path, float frameStep, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = Format("cannot read the input script '{0}'", path);
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = Format("cannot read the input script '{0}': it is a {1}, not a file", path,
                       std::filesystem::is_directory(status) ? "folder" : "special file");
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // If the size cannot be read this check is skipped, and opening the file below decides.
    if (!ec && size > kMaxScriptBytes) {
        error = Format("the input script '{0}' is {1} bytes, more than the {2} a script may have", path, size,
                       kMaxScriptBytes);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    // The file stream is tested, not the string stream: copying an empty file sets a failure on ss
    // only, so an empty script loads with no events.
    if (!in || in.bad()) {
        error = Format("cannot read the input script '{0}': {1}", path, std::strerror(errno));
        return false;
    }
    if (!LoadText(ss.str(), frameStep, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::Start(InputSystem& input, std::uint64_t startFrame, ScriptClicker clicker) {
    // Ends an earlier run first, so the script is not left registered with another input system.
    // Start does not take ownership of input, which must outlive the run or be left through Stop.
    Stop();
    input_ = &input;
    clicker_ = std::move(clicker);
    startFrame_ = startFrame;
    next_ = 0;
    input.AddFeed(this);
}

void InputScript::Stop() {
    if (input_) input_->RemoveFeed(this);
    input_ = nullptr;
    clicker_ = {};
}

InputScript::~InputScript() { Stop(); }

void InputScript::Feed(InputSystem& input, std::uint64_t frame) {
    // Events whose frame has already passed are played too, so none is lost if frames were
    // skipped. With startFrame 100, an event at frame 1 is due in frame 101.
    while (next_ < events_.size() && startFrame_ + events_[next_].frame <= frame) {
        // Moves on before the event is played, so a click that fails is logged once and not tried
        // again.
        const InputScriptEvent& e = events_[next_++];
        if (e.kind == InputScriptEvent::Kind::Touch) {
            // Only queued here; the input system applies it after the feeds have run, in the same
            // Input phase. A click runs right away, so it comes before the touches of its frame
            // take effect.
            input.InjectTouch(e.finger, e.phase, e.position);
            continue;
        }
        if (!clicker_) {
            Log::Error("Input script line {0}: nothing here takes the click on \"{1}\"", e.line, e.name);
            continue;
        }
        switch (clicker_(e.name)) {
            case ScriptClick::Landed: break;
            case ScriptClick::NoObject:
                Log::Error("Input script line {0}: no active object named \"{1}\" to click", e.line, e.name);
                break;
            case ScriptClick::NoEventSystem:
                Log::Error("Input script line {0}: no event system is on to click \"{1}\"", e.line, e.name);
                break;
            case ScriptClick::Missed:
                Log::Error("Input script line {0}: the click on \"{1}\" did not land", e.line, e.name);
                break;
        }
    }
}

}  // namespace engine
