/*
 * Builds a complete engine for one test and steps it by hand in fixed frames. The constructors
 * differ only in the setup they pass to Build, which resets the state shared by the whole process,
 * then creates the runtime and installs the engine parts and the recording back ends. Seconds and
 * PastStartUp both come down to Frames, so time passes only when a test asks for it.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/App.h"
#include "content/Content.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "game/Management_Systems/References.h"

namespace kdtest {

Harness::Harness(std::uint32_t seed) : Harness(540, 960, seed) {}

Harness::Harness(int width, int height, std::uint32_t seed) { Build(kd::EngineSetup{false, width, height}, seed); }

Harness::Harness(std::shared_ptr<engine::AudioDevice> audio, std::uint32_t seed) {
    kd::EngineSetup setup;
    setup.audio = std::move(audio);
    Build(setup, seed);
}

void Harness::Build(const kd::EngineSetup& setup, std::uint32_t seed) {
    engine::Prefs::UseMemoryStore();
    capture_ = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(capture_);
    if (const char* show = std::getenv("KD_TEST_LOG"); show && *show == '1') {
        terminal_ = engine::Log::TerminalSink();
        engine::Log::AddSink(terminal_);
    }
    // Content registration outlasts a harness, so it is done once for the whole process.
    static bool registered = false;
    if (!registered) {
        content::Register("");
        registered = true;
    }
    runtime_ = std::make_unique<engine::Runtime>();
    engine::Random::InitState(seed);
    parts_ = kd::InstallEngine(*runtime_, setup);
    if (auto* audio = engine::AudioSystem::Of(*runtime_)) audio->SetRecording(true);
    // Mixer volumes and haptics are shared across harnesses; without the reset a test would
    // inherit the previous one's settings.
    engine::AudioMixer::Default().ResetVolumes();
    engine::Haptics::UseRecorder();
    engine::Haptics::SetEnabled(true);
    reports_ = std::make_shared<Morrowgate::RecordingAnalyticsBackend>();
    Morrowgate::MGManager::CreateInstance(*runtime_, reports_);
}

Harness::~Harness() {
    // The runtime goes first, so that anything logged while it is torn down still reaches the
    // sinks.
    runtime_.reset();
    engine::Log::RemoveSink(capture_);
    if (terminal_) engine::Log::RemoveSink(terminal_);
}

engine::GameObject* Harness::Named(const std::string& name) {
    for (engine::Transform* t : engine::FindObjectsByType<engine::Transform>(true))
        if (t->gameObject().name() == name) return &t->gameObject();
    ADD_FAILURE() << "no object named " << name;
    return nullptr;
}

void Harness::Load(const std::string& scene) { runtime_->LoadSceneNow(scene); }

void Harness::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->Frame(step_);
}

// Rounds to the nearest frame: 0.25 s is 15 frames of 1/60 s, and less than half a frame steps
// nothing.
void Harness::Seconds(double seconds) {
    // Whole frames of real time, so it also steps while the game is paused.
    Frames(static_cast<int>(std::llround(seconds / step_)));
}

void Harness::PastStartUp() {
    Seconds(Management_Systems::References::StartUpDelay);
    Frames(1);
}

}  // namespace kdtest
