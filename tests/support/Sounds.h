#pragma once
// What a player hears in a scene under test: plays recorded by the harness's audio system,
// counted by the object name of the source, and the haptic calls.
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/Haptics.h"

namespace kdtest::sounds {

// One-shots on sources of that object name (interface slots are named after their type).
inline int OneShots(engine::Runtime& rt, const std::string& source) {
    int n = 0;
    if (const auto* audio = engine::AudioSystem::Of(rt))
        for (const auto& r : audio->recorded()) n += r.source == source && r.oneShot;
    return n;
}

// Starts of a source (a loop's start, a track's start), one-shots not counted.
inline int Starts(engine::Runtime& rt, const std::string& source) {
    int n = 0;
    if (const auto* audio = engine::AudioSystem::Of(rt))
        for (const auto& r : audio->recorded()) n += r.source == source && !r.oneShot;
    return n;
}

inline void Clear(engine::Runtime& rt) {
    if (auto* audio = engine::AudioSystem::Of(rt)) audio->ClearRecorded();
    engine::Haptics::ClearRecorded();
}

inline int Haptics(engine::HapticPreset preset) {
    int n = 0;
    for (const auto& c : engine::Haptics::Recorded()) n += c == engine::HapticCall::Of(preset);
    return n;
}

}  // namespace kdtest::sounds
