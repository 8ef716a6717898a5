#pragma once
// What plays a haptic call: the platform's back end (SdlRumble.cpp) or the tests' recorder.
#include <memory>

namespace engine {

struct HapticCall;

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(const HapticCall& call) = 0;
};

// Rumble on the first game controller that has it, looked for again when controllers come
// and go; plays nothing when the platform's controller support cannot start. One information
// line says what was found.
std::unique_ptr<HapticsBackend> MakeControllerRumble();

}  // namespace engine
