/*
 * Plays voices in software: Start puts a voice in the first free slot and returns the slot's index
 * as its handle, and Render moves the voices on while adding them to the output. A slot is free
 * when its clip is null, which Stop and running out both bring about. Free slots are reused, so a
 * handle holds only until its voice ends.
 */
#include "engine/audio/BufferDevice.h"

#include <cmath>

namespace engine {

int BufferDevice::Start(const AudioClipPtr& clip, double offsetSeconds, const VoiceParams& params) {
    if (!clip) return -1;
    std::size_t slot = 0;
    while (slot < voices_.size() && voices_[slot].clip) ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    // The pick is asked once, here: changing it later does not affect voices already started.
    voices_[slot] = Voice{clip, offsetSeconds * AudioClip::kSampleRate, params, pick_ && pick_(*clip)};
    return static_cast<int>(slot);
}

bool BufferDevice::Valid(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[static_cast<std::size_t>(voice)].clip;
}

void BufferDevice::Update(int voice, const VoiceParams& params) {
    if (Valid(voice)) voices_[static_cast<std::size_t>(voice)].params = params;
}

void BufferDevice::Seek(int voice, double offsetSeconds) {
    if (Valid(voice)) voices_[static_cast<std::size_t>(voice)].position = offsetSeconds * AudioClip::kSampleRate;
}

void BufferDevice::Stop(int voice) {
    if (Valid(voice)) voices_[static_cast<std::size_t>(voice)] = Voice{};
}

int BufferDevice::playingVoices() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.clip ? 1 : 0;
    return n;
}

void BufferDevice::Render(int count) {
    if (count <= 0) return;
    const std::size_t start = output_.size();
    output_.resize(start + static_cast<std::size_t>(count), 0.0f);
    // Grown even when nothing is picked, to keep both buffers the same length. The pointers are
    // taken after both resizes, which may move the storage.
    part_.resize(output_.size(), 0.0f);
    float* out = output_.data() + start;
    float* part = part_.data() + start;
    for (Voice& v : voices_) {
        if (!v.clip || v.params.paused) continue;
        const std::vector<float>& s = v.clip->samples();
        const double length = static_cast<double>(s.size());
        // Freed here because a looping voice would otherwise take fmod by zero and index an empty
        // vector.
        if (s.empty()) {
            v = Voice{};
            continue;
        }
        for (int i = 0; i < count; ++i) {
            if (v.position >= length) {
                if (!v.params.loop) {
                    v = Voice{};
                    break;
                }
                // The remainder, not one subtraction, since a seek or a high pitch can pass
                // several lengths: position 250 in a clip of 100 samples becomes 50.
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbours, the next one wrapping on a loop.
            const auto at = static_cast<std::size_t>(v.position);
            const double frac = v.position - static_cast<double>(at);
            // Without a loop the last sample is its own neighbour, which holds its level and keeps
            // the read inside the clip.
            const std::size_t next = at + 1 < s.size() ? at + 1 : (v.params.loop ? 0 : at);
            const float sample = v.params.gain * static_cast<float>(s[at] + (s[next] - s[at]) * frac);
            out[i] += sample;
            if (v.inPart) part[i] += sample;
            v.position += v.params.pitch;
        }
    }
}

}  // namespace engine
