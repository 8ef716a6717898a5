#pragma once
// The program: command line, start-up, the frame loop in a window or headless.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
class AudioDevice;
class Renderer;
class InputSystem;
}  // namespace engine

namespace kd {

struct Options {
    bool headless = false;
    double seconds = -1;  // stop after (real seconds in a window, frame time headless)
    long long frames = -1;
    std::string scene;  // empty: the first scene of the build list
    std::string dataDir;
    std::optional<std::uint32_t> seed;
    std::string assets;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    std::string screenshot;
    double screenshotAt = -1;
    std::string input;
    bool help = false;
    bool version = false;
};

// Parses the command line; on a bad argument returns nullopt and sets `error`.
std::optional<Options> ParseArgs(int argc, const char* const* argv, std::string& error);
// The --help text, written from the same table of flags the parser reads.
std::string Usage();
std::string DefaultDataDir();
// Whether the screenshot is taken right after frame number `frame` (from 0), which ends at
// `end` seconds: the frame that reaches --screenshot-at, else the last one. Headless frames
// build their picture only then.
bool ScreenshotAfter(const Options& o, long long frame, double end, double step);

// What the app and the tests share: the engine's subsystems on a runtime.
struct EngineSetup {
    bool window = false;  // a real window and sound device; else headless
    int width = 540;      // the window's size in points, or the headless screen's in pixels
    int height = 960;
    // Headless: where the sound goes instead of nowhere (a test's BufferDevice).
    std::shared_ptr<engine::AudioDevice> audio{};
};
struct EngineParts {
    engine::Renderer* renderer = nullptr;
    engine::InputSystem* input = nullptr;
};
EngineParts InstallEngine(engine::Runtime& runtime, const EngineSetup& setup);

int Run(int argc, const char* const* argv);

}  // namespace kd
