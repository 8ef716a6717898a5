#include "game/Audio_Systems/Sfx.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Audio_Systems::detail {

namespace {

// Whether this run has said so already: a scene without its sound hub would say it on every
// shot otherwise.
struct NoAudioManagerWarned final : engine::Subsystem {
    void Run(engine::FramePhase, float) override {}
    const char* subsystemName() const override { return "Sound effect warnings"; }
    bool warned = false;
};

}  // namespace

void WarnNoAudioManager() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (runtime) {
        bool& warned = runtime->KeptSingle<NoAudioManagerWarned>().warned;
        if (warned) return;
        warned = true;
    }
    engine::Log::Warning("The sound effects need the scene's AudioManager; they are skipped");
}

}  // namespace Audio_Systems::detail
