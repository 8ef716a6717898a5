#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, AudioClipPtr, std::less<>>& Registry() {
    static std::map<std::string, AudioClipPtr, std::less<>> clips;
    return clips;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)), samples_(std::move(samples)) {
    for (float& s : samples_) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    length_ = static_cast<double>(samples_.size()) / kSampleRate;
}

AudioClipPtr AudioClip::Make(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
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

void AudioClips::Clear() { Registry().clear(); }

}  // namespace engine
