#pragma once
// What renders the engine's voices. The engine decides which voice plays and where it is;
// a device only makes it audible, so a missing or failing device changes nothing else.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The state of a voice as the device should render it.
struct VoiceParams {
    float gain = 1.0f;   // 0..1, mixer groups and mute already applied
    float pitch = 1.0f;  // > 0 (a voice at pitch 0 is sent as paused)
    bool loop = false;
    bool paused = false;
    bool operator==(const VoiceParams&) const = default;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // For the one log line that says which output is used.
    virtual std::string Describe() const = 0;
    // A handle >= 0, or -1 when the device has no voice free (the engine voice then plays
    // on, silently).
    virtual int Start(const AudioClipPtr& clip, double offsetSeconds, const VoiceParams& params) = 0;
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual void Seek(int voice, double offsetSeconds) = 0;
    virtual void Stop(int voice) = 0;
};

}  // namespace engine
