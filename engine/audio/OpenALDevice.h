#pragma once
// The OpenAL Soft output: one OpenAL source per playing voice, one buffer per clip.
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The default sound device; without one, an OpenAL device with no output (it renders
// nothing, but every call still goes through OpenAL); null when OpenAL cannot start at all.
std::unique_ptr<AudioDevice> OpenOpenALDevice();

}  // namespace engine
