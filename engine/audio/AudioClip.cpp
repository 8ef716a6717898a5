/*
 * Holds a clip's samples, given up front or made on first use, and keeps a table of clips by name.
 * Both constructors fix the count and length at once, so timing never waits for the samples.
 * Whichever way they arrive, they pass through Clean under the clip's once flag, which also
 * measures the peak.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Built on first use, so it is ready whenever a registration runs; the map's ordering gives Names
// and All their name order.
std::map<std::string, AudioClipPtr, std::less<>>& Registry() {
    static std::map<std::string, AudioClipPtr, std::less<>> clips;
    return clips;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), count_(samples.size()), samples_(std::move(samples)) {
    length_ = static_cast<double>(count_) / kSampleRate;
    // Spends the once flag here, so a later samples() call returns at once instead of cleaning
    // again while others may be reading.
    std::call_once(once_, [this] { Clean(); });
    ready_ = true;
}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, std::function<std::vector<float>()> make)
    : name_(std::move(name)), count_(sampleCount), make_(std::move(make)) {
    length_ = static_cast<double>(count_) / kSampleRate;
}

void AudioClip::Clean() const {
    // The voice bookkeeping already runs on the promised length: never let the count change.
    samples_.resize(count_, 0.0f);
    for (float& s : samples_) {
        // NaN is tested first because std::clamp would pass it through.
        s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        peak_ = std::max(peak_, std::fabs(s));
    }
}

float AudioClip::peak() const {
    // Called for its effect: peak_ is only right after Clean has run.
    samples();
    return peak_;
}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(once_, [this] {
        if (make_) samples_ = make_();
        // Frees whatever the function captured, as it is not needed again.
        make_ = nullptr;
        Clean();
        ready_ = true;
    });
    return samples_;
}

bool AudioClip::ready() const { return ready_; }

AudioClipPtr AudioClip::Make(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

AudioClipPtr AudioClip::MakeLazy(std::string name, std::size_t sampleCount, std::function<std::vector<float>()> make) {
    return std::make_shared<const AudioClip>(std::move(name), sampleCount, std::move(make));
}

void AudioClips::Register(const std::string& name, AudioClipPtr clip) {
    if (!clip) {
        Log::Warning("AudioClips: no clip given for '{0}'; nothing registered", name);
        return;
    }
    Registry()[name] = std::move(clip);
}

AudioClipPtr AudioClips::Get(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Warning("AudioClips: there is no clip named '{0}'", name);
        return nullptr;
    }
    return it->second;
}

bool AudioClips::Has(const std::string& name) { return Registry().count(name) != 0; }

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> names;
    for (const auto& [name, clip] : Registry()) names.push_back(name);
    return names;
}

std::vector<AudioClipPtr> AudioClips::All() {
    std::vector<AudioClipPtr> clips;
    for (const auto& [name, clip] : Registry()) clips.push_back(clip);
    return clips;
}

void AudioClips::Clear() { Registry().clear(); }

}  // namespace engine
