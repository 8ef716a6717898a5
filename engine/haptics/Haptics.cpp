/*
 * Routes haptic calls to one current back end, held with the on/off switch in a single static
 * state. The public play functions build a HapticCall and pass it to the local Play, which drops
 * it when the switch is off or no back end is set.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

namespace {

float Unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

class Recorder final : public HapticsBackend {
public:
    void Play(const HapticCall& call) override { calls.push_back(call); }
    std::vector<HapticCall> calls;
};

struct HapticsState {
    bool enabled = true;
    std::unique_ptr<HapticsBackend> backend;
    // Not owning: points at the object in `backend` while that is a Recorder, and is null
    // otherwise.
    Recorder* recorder = nullptr;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

// The only place that changes the back end, so `recorder` cannot be left pointing at a destroyed
// one.
void Use(std::unique_ptr<HapticsBackend> backend, Recorder* recorder) {
    HapticsState& s = State();
    s.backend.reset();  // the old one lets go of its controller first
    s.backend = std::move(backend);
    s.recorder = recorder;
}

void Play(const HapticCall& call) {
    HapticsState& s = State();
    if (s.enabled && s.backend) s.backend->Play(call);
}

}  // namespace

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
    }
    return "?";
}

void Haptics::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Haptics::IsEnabled() { return State().enabled; }

void Haptics::PlayPreset(HapticPreset preset) { Play(HapticCall::Of(preset)); }

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    Play(HapticCall::Emphasis(Unit(amplitude), Unit(frequency)));
}

void Haptics::UseNothing() { Use(nullptr, nullptr); }

void Haptics::UseController() { Use(MakeControllerRumble(), nullptr); }

void Haptics::UseRecorder() {
    auto recorder = std::make_unique<Recorder>();
    // Taken before the move, which empties the unique_ptr but leaves the object at the same
    // address.
    Recorder* raw = recorder.get();
    Use(std::move(recorder), raw);
}

const std::vector<HapticCall>& Haptics::Recorded() {
    // Static so that the returned reference stays valid. A reference to a recorder's list lasts
    // only until the next Use call destroys that recorder.
    static const std::vector<HapticCall> none;
    return State().recorder ? State().recorder->calls : none;
}

void Haptics::ClearRecorded() {
    if (State().recorder) State().recorder->calls.clear();
}

}  // namespace engine
