#include "app/App.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <utility>

#include "app/QuitSignals.h"
#include "content/Content.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "engine/core/Files.h"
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

// Sets `error` to what was wanted and what came instead; returns false for the caller to pass on.
bool Reject(std::string& error, const std::string& wanted, const std::string& value) {
    error = wanted + ", not '" + value + "'";
    return false;
}

// How a flag changes the options; `value` is empty for a flag that takes none. On a bad value
// it sets `error` and returns false.
using ApplyFlag = bool (*)(Options& o, const std::string& value, std::string& error);

template <bool Options::*field>
bool SetSwitch(Options& o, const std::string&, std::string&) {
    o.*field = true;
    return true;
}

template <std::string Options::*field>
bool SetText(Options& o, const std::string& value, std::string&) {
    o.*field = value;
    return true;
}

bool SetSeconds(Options& o, const std::string& v, std::string& error) {
    return ParseDouble(v, o.seconds) ||
           Reject(error, "--seconds takes a number of seconds from 0 to 10000000, such as 200 or 0.5", v);
}

bool SetFrames(Options& o, const std::string& v, std::string& error) {
    return ParseInt(v, o.frames, kMaxFrames) ||
           Reject(error, "--frames takes a whole number from 0 to 1000000000000", v);
}

bool SetDataDir(Options& o, const std::string& v, std::string& error) {
    o.dataDir = v;
    if (!v.empty()) return true;
    error = "--data-dir takes a folder";
    return false;
}

bool SetSeed(Options& o, const std::string& v, std::string& error) {
    long long s = 0;
    if (!ParseInt(v, s, 0xffffffffLL)) return Reject(error, "--seed takes a whole number from 0 to 4294967295", v);
    o.seed = static_cast<std::uint32_t>(s);
    return true;
}

bool SetScreenshotAt(Options& o, const std::string& v, std::string& error) {
    return ParseDouble(v, o.screenshotAt) ||
           Reject(error, "--screenshot-at takes a number of seconds from 0 to 10000000, such as 10 or 2.5", v);
}

bool SetLogLevel(Options& o, const std::string& v, std::string& error) {
    const std::pair<const char*, engine::LogLevel> levels[] = {
        {"info", engine::LogLevel::Info}, {"warning", engine::LogLevel::Warning}, {"error", engine::LogLevel::Error}};
    for (const auto& [name, level] : levels) {
        if (v == name) {
            o.logLevel = level;
            return true;
        }
    }
    return Reject(error, "--log-level takes info, warning or error", v);
}

struct Flag {
    const char* name;
    const char* argument;  // its placeholder in --help; null for a flag that takes no value
    const char* help;
    ApplyFlag apply;
    const char* shortName = nullptr;  // also accepted, not listed
};

// Every flag, in the order --help lists them: parsing and the help text both read this table,
// so a flag cannot be accepted and go unlisted, or the other way round.
const Flag kFlags[] = {
    {"--headless", nullptr, "run with no window and no sound, as fast as possible, fixed frame step",
     SetSwitch<&Options::headless>},
    {"--seconds", "S", "stop after S seconds", SetSeconds},
    {"--frames", "N", "stop after N frames", SetFrames},
    {"--scene", "NAME", "start in this scene (default: the loading screen, as the game does)",
     SetText<&Options::scene>},
    {"--data-dir", "DIR", "where saved data lives (default $XDG_DATA_HOME/kestrel-drift)", SetDataDir},
    {"--seed", "N", "seed of the random numbers", SetSeed},
    {"--assets", "DIR", "another folder of data tables; files it lacks come from the built-in ones",
     SetText<&Options::assets>},
    {"--input", "FILE", "a timed script of touches and clicks", SetText<&Options::input>},
    {"--screenshot", "FILE", "write a PNG of the screen (at the end, or at --screenshot-at S)",
     SetText<&Options::screenshot>},
    {"--screenshot-at", "S", "when to take the screenshot, in seconds", SetScreenshotAt},
    {"--log-level", "LEVEL", "info, warning or error", SetLogLevel},
    {"--help", nullptr, "this text", SetSwitch<&Options::help>, "-h"},
    {"--version", nullptr, "the program's version", SetSwitch<&Options::version>},
};

// Whether a run stops after `framesRun` frames that took `elapsed` seconds of frame time: the
// half step keeps a float sum just under a whole number of frames from running one more.
bool RunIsOver(const Options& o, long long framesRun, double elapsed, double step) {
    if (o.frames >= 0 && framesRun >= o.frames) return true;
    return o.seconds >= 0 && elapsed + step * 0.5 > o.seconds;
}

// Whether `time` has reached --screenshot-at; the half step as in RunIsOver.
bool ScreenshotTimeReached(const Options& o, double time, double step) {
    return o.screenshotAt >= 0 && time + step * 0.5 >= o.screenshotAt;
}

const Flag* FindFlag(const std::string& arg) {
    for (const Flag& flag : kFlags) {
        if (arg == flag.name || (flag.shortName && arg == flag.shortName)) return &flag;
    }
    return nullptr;
}

}  // namespace

std::string Usage() {
    // The column the help texts start at, wide enough for the longest flag with its placeholder.
    constexpr std::size_t kHelpColumn = 23;
    std::string text = "Usage: kestrel-drift [options]\n";
    for (const Flag& flag : kFlags) {
        std::string left = flag.name;
        if (flag.argument) left = left + " " + flag.argument;
        left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
        text += "  " + left + flag.help + "\n";
    }
    return text;
}

bool ScreenshotAfter(const Options& o, long long frame, double end, double step) {
    if (o.screenshotAt >= 0) return ScreenshotTimeReached(o, end, step);
    return RunIsOver(o, frame + 1, end, step);
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrel-drift";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kestrel-drift";
    return "kestrel-drift-data";
}

std::optional<Options> ParseArgs(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Flag* flag = FindFlag(arg);
        if (!flag) {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        std::string value;
        if (flag->argument) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            value = argv[++i];
        }
        if (!flag->apply(o, value, error)) return std::nullopt;
    }
    return o;
}

namespace {

// Hands the audio system a device its caller keeps reading.
class SharedDevice final : public engine::AudioDevice {
public:
    explicit SharedDevice(std::shared_ptr<engine::AudioDevice> device) : device_(std::move(device)) {}
    std::string Describe() const override { return device_->Describe(); }
    int Start(const engine::AudioClipPtr& clip, double offset, const engine::VoiceParams& p) override {
        return device_->Start(clip, offset, p);
    }
    void Update(int voice, const engine::VoiceParams& p) override { device_->Update(voice, p); }
    void Seek(int voice, double offset) override { device_->Seek(voice, offset); }
    void Stop(int voice) override { device_->Stop(voice); }

private:
    std::shared_ptr<engine::AudioDevice> device_;
};

}  // namespace

EngineParts InstallEngine(engine::Runtime& runtime, const EngineSetup& setup) {
    EngineParts parts;
    auto input = std::make_unique<engine::InputSystem>();
    input->Attach(runtime);
    parts.input = runtime.KeepSubsystem(std::move(input));
    engine::PhysicsWorld::Install(runtime);
    engine::TweenManager::Install(runtime);
    if (setup.audio && !setup.window) {
        runtime.KeepSubsystem(engine::AudioSystem::Install(runtime, std::make_unique<SharedDevice>(setup.audio)));
    } else {
        runtime.KeepSubsystem(engine::AudioSystem::Install(
            runtime, setup.window ? engine::AudioOutput::Device : engine::AudioOutput::None));
    }
    if (setup.window) {
        engine::Haptics::UseController();
    } else {
        engine::Haptics::UseNothing();
    }
    engine::RendererOptions options;
    // Headless runs draw nothing; a screenshot builds its frame and draws it in software.
    options.mode = setup.window ? engine::RenderMode::Window : engine::RenderMode::None;
    options.title = "Kestrel Drift";
    options.width = setup.width;
    options.height = setup.height;
    parts.renderer = runtime.KeepSubsystem(std::make_unique<engine::Renderer>(runtime, options));
    engine::AddInterfaceSources(*parts.renderer);
    return parts;
}

namespace {

// Seconds of one fixed frame: headless runs step by it and input scripts count in it.
constexpr double kStep = 1.0 / 60.0;
// The exit code for a bad command line, bad data or an unusable folder: nothing ran.
constexpr int kBadStart = 2;

// Says why the program cannot start; returns the exit code for it.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "kestrel-drift: %s\n", why.c_str());
    return kBadStart;
}

// --help and --version answer and stop; nullopt when the game is to run.
std::optional<int> AnswerWithoutRunning(const Options& o) {
    if (o.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("kestrel-drift %s\n", KD_VERSION);
        return 0;
    }
    return std::nullopt;
}

// The data tables and the starting scene, checked before anything runs or is written.
std::optional<int> LoadContent(Options& o) {
    try {
        content::Register(o.assets);
    } catch (const engine::DataError& e) {
        return Refuse(std::string("bad data: ") + e.what());
    }
    if (o.scene.empty() && !engine::Scenes::BuildList().empty()) o.scene = engine::Scenes::BuildList().front();
    if (!engine::Scenes::Has(o.scene)) return Refuse("there is no scene named '" + o.scene + "'");
    return std::nullopt;
}

std::optional<int> LoadInputScript(const Options& o, engine::InputScript& script) {
    if (o.input.empty()) return std::nullopt;
    std::string error;
    if (script.LoadFile(o.input, static_cast<float>(kStep), error)) return std::nullopt;
    return Refuse("bad input script '" + o.input + "': " + error);
}

// Held by the running game in its data folder.
constexpr const char* kLockFile = "kestrel-drift.lock";

// The folder of saved data, made if missing and locked for the run; the store reads and writes
// there from now on. A second game on the same folder would overwrite the first one's progress
// with its own, so it does not start.
std::optional<int> OpenDataDir(Options& o, engine::files::FolderLock& lock) {
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) return Refuse("cannot use data folder '" + o.dataDir + "': " + ec.message());
    bool busy = false;
    if (engine::files::Outcome locked = lock.Take(o.dataDir, kLockFile, busy); !locked.ok()) {
        if (busy) {
            return Refuse("the data folder '" + o.dataDir +
                          "' is in use by another running game; close that one, or give this one another "
                          "folder with --data-dir");
        }
        // A folder that cannot be locked at all (a file system without locks) says nothing of
        // another game: play on it.
        engine::Log::Warning(
            "The data folder '{0}' cannot be locked ({1}: {2}); a second game on it would not be "
            "noticed",
            o.dataDir, kLockFile, *locked.error);
    }
    engine::Prefs::UseFileStore(o.dataDir);
    return std::nullopt;
}

// Everything the run needs, in the order it is checked; nullopt when the game may start.
std::optional<int> Prepare(Options& o, engine::InputScript& script, engine::files::FolderLock& lock) {
    if (!o.assets.empty() && !std::filesystem::is_directory(o.assets)) {
        return Refuse("--assets folder '" + o.assets + "' does not exist");
    }
    engine::Log::AddSink(engine::Log::TerminalSink());
    engine::Log::SetMinimumLevel(o.logLevel);
    if (auto code = LoadContent(o)) return code;
    if (auto code = LoadInputScript(o, script)) return code;
    return OpenDataDir(o, lock);
}

// Takes the one screenshot the options ask for, at most once.
class Screenshot {
public:
    Screenshot(const Options& o, engine::Renderer& renderer) : path_(o.screenshot), renderer_(renderer) {}
    bool pending() const { return !path_.empty() && !taken_; }
    bool failed() const { return failed_; }
    void Take() {
        if (!pending()) return;
        taken_ = true;
        if (renderer_.SavePng(path_)) return;
        engine::Log::Error("The screenshot could not be written to '{0}'", path_);
        failed_ = true;
    }

private:
    std::string path_;
    engine::Renderer& renderer_;
    bool taken_ = false;
    bool failed_ = false;
};

// Real seconds between frames in a window; a clock that did not move counts as one fixed frame.
class WallClock {
public:
    double Lap() {
        const auto now = std::chrono::steady_clock::now();
        const double delta = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return delta > 0 ? delta : kStep;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Run tooling: with KD_FRAME_LOG=FILE each frame's end is written there as "frame wall_us
// cpu_us" (from the program's start; cpu is the whole process, every thread), for measuring
// frame rates, missed display slots and CPU per frame from outside.
class FrameLog {
public:
    FrameLog() {
        const char* path = std::getenv("KD_FRAME_LOG");
        if (path && *path) file_ = std::fopen(path, "w");
    }
    ~FrameLog() {
        if (file_) std::fclose(file_);
    }
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    void FrameEnded(long long frame) {
        if (!file_) return;
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - ProgramStart());
        std::fprintf(file_, "%lld %lld %lld\n", frame, static_cast<long long>(wall.count()),
                     static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000);
    }
    using Clock = std::chrono::steady_clock;
    static Clock::time_point ProgramStart() {
        static const Clock::time_point start = Clock::now();
        return start;
    }

private:
    std::FILE* file_ = nullptr;
};

// Frames until the game quits, the window closes, a quit signal comes or --frames / --seconds
// is reached.
void RunFrames(const Options& o, engine::Runtime& runtime, const EngineParts& parts, Screenshot& shot) {
    long long frame = 0;
    WallClock clock;
    FrameLog log;
    while (!runtime.quitRequested() && !QuitSignalled() && !RunIsOver(o, frame, runtime.unscaledTime(), kStep)) {
        double delta = kStep;
        if (!o.headless) {
            parts.renderer->PumpEvents([&](const SDL_Event& e) { engine::FeedSdlEvent(*parts.input, e); });
            if (parts.renderer->WindowCloseRequested()) break;
            delta = clock.Lap();
        }
        if (shot.pending() && ScreenshotAfter(o, frame, runtime.unscaledTime() + delta, kStep)) {
            parts.renderer->BuildNextFrame();
        }
        runtime.Frame(delta);
        log.FrameEnded(frame);
        ++frame;
        if (ScreenshotTimeReached(o, runtime.unscaledTime(), kStep)) shot.Take();
    }
}

// One run of the game from its first scene to the quit; returns the exit code.
int Play(const Options& o, engine::InputScript& script) {
    engine::Runtime runtime;
    engine::Random::InitState(o.seed ? *o.seed : std::random_device{}());
    EngineParts parts = InstallEngine(runtime, EngineSetup{!o.headless});
    CatchQuitSignals();  // after the window's library, which would take them for itself
    Morrowgate::MGManager::CreateInstance(
        runtime, std::make_shared<Morrowgate::FileAnalyticsBackend>(o.dataDir + "/reports.jsonl"));
    if (!o.input.empty()) {
        script.Start(*parts.input, 1,
                     [&runtime](const std::string& name) { return engine::ClickByName(runtime, name); });
    }
    runtime.LoadSceneNow(o.scene);
    Screenshot shot(o, *parts.renderer);
    RunFrames(o, runtime, parts, shot);
    shot.Take();
    runtime.ApplicationQuit();
    // The script feeds the input system, which goes with the runtime.
    script.Stop();
    return shot.failed() ? 1 : 0;
}

}  // namespace

int Run(int argc, const char* const* argv) {
    FrameLog::ProgramStart();
    std::string error;
    std::optional<Options> parsed = ParseArgs(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "kestrel-drift: %s\n\n%s", error.c_str(), Usage().c_str());
        return kBadStart;
    }
    Options o = *parsed;
    if (auto code = AnswerWithoutRunning(o)) return *code;
    engine::InputScript script;
    engine::files::FolderLock lock;  // held until the store's last file is written
    if (auto code = Prepare(o, script, lock)) return *code;
    const int exitCode = Play(o, script);
    engine::Prefs::Shutdown();
    return exitCode;
}

}  // namespace kd
