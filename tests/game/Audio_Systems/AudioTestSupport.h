#pragma once
// What the sound tests share: the audio system with recording, clips of a known length and
// counts of what played.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "support/Harness.h"

namespace kdtest::audio {

// The harness's audio system, installed here when the harness has none. Install registers
// its own frame phases, so the runtime only keeps it.
inline engine::AudioSystem& Recording(Harness& h) {
    engine::AudioSystem* audio = engine::AudioSystem::Of(h.rt());
    if (!audio) audio = h.rt().KeepSubsystem(engine::AudioSystem::Install(h.rt(), engine::AudioOutput::None));
    audio->SetRecording(true);
    audio->ClearRecorded();
    engine::Haptics::UseRecorder();
    engine::Haptics::SetEnabled(true);
    return *audio;
}

inline engine::AudioClipPtr Clip(const std::string& name, double seconds) {
    const auto samples = static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate);
    return engine::AudioClip::Make(name, std::vector<float>(samples, 0.1f));
}

// A source on an object of its own; no clip when `seconds` is 0.
inline engine::AudioSource* MakeSource(Harness& h, const std::string& name, double seconds, bool loop = false) {
    auto* s = h.rt().CreateGameObject(name)->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    if (seconds > 0) s->clip = Clip(name + " clip", seconds);
    return s;
}

struct Played {
    const engine::AudioSystem& audio;
    // Plays and one-shots on the source of that object name.
    int Count(const std::string& source, bool oneShot) const {
        int n = 0;
        for (const auto& r : audio.recorded()) n += r.source == source && r.oneShot == oneShot;
        return n;
    }
    int OneShots(const std::string& source) const { return Count(source, true); }
    int Plays(const std::string& source) const { return Count(source, false); }
    int Total() const { return static_cast<int>(audio.recorded().size()); }
};

inline int HapticCount(const engine::HapticCall& call) {
    int n = 0;
    for (const auto& c : engine::Haptics::Recorded()) n += c == call;
    return n;
}

inline int Pulses() { return HapticCount(engine::HapticCall::Emphasis(0.2f, 0.0f)); }

}  // namespace kdtest::audio
