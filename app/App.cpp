#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiRenderer.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/data/DataLoader.h"
#include "game/Morrowgate/MGManager.h"

namespace kd {

namespace {

// Only plain decimal numbers ("12", "0.5"): no sign, exponent, hex, "inf" or blanks.
bool PlainDecimal(const std::string& text, bool fraction) {
    std::size_t i = 0, digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (digits == 0) return false;
    if (fraction && i < text.size() && text[i] == '.') {
        std::size_t after = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == after) return false;
    }
    return i == text.size();
}

// Longer than any run anyone means, short enough that the loop's time stays exact.
constexpr double kMaxSeconds = 1e7;
constexpr long long kMaxFrames = 1000000000000LL;

bool ParseDouble(const std::string& text, double& out) {
    if (!PlainDecimal(text, true)) return false;
    out = std::strtod(text.c_str(), nullptr);
    return out >= 0 && out <= kMaxSeconds;
}

bool ParseInt(const std::string& text, long long& out, long long max) {
    if (!PlainDecimal(text, false) || text.size() > 18) return false;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return out >= 0 && out <= max;
}

}  // namespace

std::string Usage() {
    return "Usage: kestrel-drift [options]\n"
           "  --headless             run with no window and no sound, as fast as possible, fixed frame step\n"
           "  --seconds S            stop after S seconds\n"
           "  --frames N             stop after N frames\n"
           "  --scene NAME           start in this scene (default: the loading screen, as the game does)\n"
           "  --data-dir DIR         where saved data lives (default $XDG_DATA_HOME/kestrel-drift)\n"
           "  --seed N               seed of the random numbers\n"
           "  --assets DIR           another folder of data tables; files it lacks come from the built-in ones\n"
           "  --input FILE           a timed script of touches and clicks\n"
           "  --screenshot FILE      write a PNG of the screen (at the end, or at --screenshot-at S)\n"
           "  --screenshot-at S      when to take the screenshot, in seconds\n"
           "  --log-level LEVEL      info, warning or error\n"
           "  --help                 this text\n"
           "  --version              the program's version\n";
}

bool ScreenshotAfter(const Options& o, long long frame, double end, double step) {
    if (o.screenshotAt >= 0) return end + step * 0.5 >= o.screenshotAt;
    if (o.frames >= 0 && frame + 1 >= o.frames) return true;
    return o.seconds >= 0 && end + step * 0.5 > o.seconds;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrel-drift";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kestrel-drift";
    return "kestrel-drift-data";
}

std::optional<Options> ParseArgs(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.seconds)) {
                error = "--seconds takes a number of seconds from 0 to 10000000, such as 200 or 0.5, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.frames, kMaxFrames)) {
                error = "--frames takes a whole number from 0 to 1000000000000, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            if (o.dataDir.empty()) {
                error = "--data-dir takes a folder";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            long long s = 0;
            if (!ParseInt(v, s, 0xffffffffLL)) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint32_t>(s);
        } else if (arg == "--assets") {
            if (!value(o.assets)) return std::nullopt;
        } else if (arg == "--input") {
            if (!value(o.input)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (arg == "--screenshot-at") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.screenshotAt)) {
                error = "--screenshot-at takes a number of seconds from 0 to 10000000, such as 10 or 2.5, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--log-level") {
            if (!value(v)) return std::nullopt;
            if (v == "info") {
                o.logLevel = engine::LogLevel::Info;
            } else if (v == "warning") {
                o.logLevel = engine::LogLevel::Warning;
            } else if (v == "error") {
                o.logLevel = engine::LogLevel::Error;
            } else {
                error = "--log-level takes info, warning or error, not '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return o;
}

EngineParts InstallEngine(engine::Runtime& runtime, const EngineSetup& setup) {
    EngineParts parts;
    auto input = std::make_unique<engine::InputSystem>();
    input->Attach(runtime);
    parts.input = runtime.KeepSubsystem(std::move(input));
    engine::PhysicsWorld::Install(runtime);
    engine::TweenManager::Install(runtime);
    runtime.KeepSubsystem(
        engine::AudioSystem::Install(runtime, setup.window ? engine::AudioOutput::Device : engine::AudioOutput::None));
    if (setup.window) {
        engine::Haptics::UseController();
    } else {
        engine::Haptics::UseNothing();
    }
    engine::RendererOptions options;
    // Headless runs draw nothing; a screenshot builds its frame and draws it in software.
    options.mode = setup.window ? engine::RenderMode::Window : engine::RenderMode::None;
    options.title = "Kestrel Drift";
    parts.renderer = runtime.KeepSubsystem(std::make_unique<engine::Renderer>(runtime, options));
    engine::AddInterfaceSources(*parts.renderer);
    return parts;
}

int Run(int argc, const char* const* argv) {
    std::string error;
    std::optional<Options> parsed = ParseArgs(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "kestrel-drift: %s\n\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    Options o = *parsed;
    if (o.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("kestrel-drift %s\n", KD_VERSION);
        return 0;
    }
    if (!o.assets.empty() && !std::filesystem::is_directory(o.assets)) {
        std::fprintf(stderr, "kestrel-drift: --assets folder '%s' does not exist\n", o.assets.c_str());
        return 2;
    }

    engine::Log::AddSink(engine::Log::TerminalSink());
    engine::Log::SetMinimumLevel(o.logLevel);

    // Data tables are checked before anything runs or is written.
    try {
        content::Register(o.assets);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "kestrel-drift: bad data: %s\n", e.what());
        return 2;
    }
    if (o.scene.empty() && !engine::Scenes::BuildList().empty()) o.scene = engine::Scenes::BuildList().front();
    if (!engine::Scenes::Has(o.scene)) {
        std::fprintf(stderr, "kestrel-drift: there is no scene named '%s'\n", o.scene.c_str());
        return 2;
    }

    const double step = 1.0 / 60.0;
    engine::InputScript script;
    if (!o.input.empty()) {
        std::string scriptError;
        if (!script.LoadFile(o.input, static_cast<float>(step), scriptError)) {
            std::fprintf(stderr, "kestrel-drift: bad input script '%s': %s\n", o.input.c_str(), scriptError.c_str());
            return 2;
        }
    }

    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "kestrel-drift: cannot use data folder '%s': %s\n", o.dataDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    engine::Prefs::UseFileStore(o.dataDir);

    std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();
    engine::Random::InitState(seed);

    int exitCode = 0;
    {
        engine::Runtime runtime;
        EngineParts parts = InstallEngine(runtime, EngineSetup{!o.headless});
        Morrowgate::MGManager::CreateInstance(
            runtime, std::make_shared<Morrowgate::FileAnalyticsBackend>(o.dataDir + "/reports.jsonl"));

        if (!o.input.empty()) script.Start(*parts.input, 1);

        runtime.LoadSceneNow(o.scene);

        bool screenshotTaken = false;
        auto takeScreenshot = [&] {
            if (o.screenshot.empty() || screenshotTaken) return;
            screenshotTaken = true;
            if (!parts.renderer->SavePng(o.screenshot)) {
                engine::Log::Error("The screenshot could not be written to '{0}'", o.screenshot);
                exitCode = 1;
            }
        };
        long long frame = 0;
        auto last = std::chrono::steady_clock::now();
        while (!runtime.quitRequested()) {
            if (o.frames >= 0 && frame >= o.frames) break;
            if (o.seconds >= 0 && runtime.unscaledTime + step * 0.5 > o.seconds) break;
            double delta = step;
            if (!o.headless) {
                parts.renderer->PumpEvents([&](const SDL_Event& e) { parts.input->HandleEvent(e); });
                if (parts.renderer->WindowCloseRequested()) break;
                auto now = std::chrono::steady_clock::now();
                delta = std::chrono::duration<double>(now - last).count();
                last = now;
                if (delta <= 0) delta = step;
            }
            if (!o.screenshot.empty() && !screenshotTaken && ScreenshotAfter(o, frame, runtime.unscaledTime + delta, step))
                parts.renderer->BuildNextFrame();
            runtime.Frame(delta);
            ++frame;
            if (o.screenshotAt >= 0 && runtime.unscaledTime + step * 0.5 >= o.screenshotAt) takeScreenshot();
        }
        takeScreenshot();
        runtime.ApplicationQuit();
        // The script feeds the input system, which goes with the runtime.
        script.Stop();
    }
    engine::Prefs::Shutdown();
    return exitCode;
}

}  // namespace kd
