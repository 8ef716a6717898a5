/*
 * Turns decibel volumes into linear gains over a tree of groups and lets callers set them by
 * parameter name. SetFloat looks up the parameter and passes the level to its group, which stores
 * both the clamped level and its gain. Sources then ask a group for Gain, which multiplies the
 * stored gains up to the master.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void AudioMixerGroup::SetVolumeDb(float db) {
    if (std::isnan(db)) return;
    volumeDb_ = std::clamp(db, AudioMixer::kMinDb, AudioMixer::kMaxDb);
    // Kept beside the level so that Gain only multiplies and needs no pow for each query.
    ownGain_ = AudioMixer::DbToGain(volumeDb_);
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    // For example, a group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01.
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= g->ownGain_;
    return gain;
}

AudioMixer::AudioMixer(std::string name, std::string masterName) : name_(std::move(name)) {
    // The master must stay the first entry, because master() returns the front of the list.
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(masterName), nullptr)));
}

AudioMixer::~AudioMixer() = default;

AudioMixer& AudioMixer::Default() {
    static AudioMixer mixer("Default");
    static const bool built = [] {
        mixer.ExposeVolume("MusicVolume", mixer.AddGroup("Music"));
        mixer.ExposeVolume("FXVolume", mixer.AddGroup("FX"));
        return true;
    }();
    (void)built;
    return mixer;
}

float AudioMixer::DbToGain(float db) {
    // Written as a negated test so that NaN also gives silence.
    if (!(db > kMinDb)) return 0.0f;
    // 0 dB gives 1, -20 dB gives 0.1 and the top level of 20 dB gives 10, so a gain can exceed 1.
    return std::pow(10.0f, db / 20.0f);
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    if (FindGroup(name)) {
        Log::Error("AudioMixer '{0}': there is a group named '{1}' already", name_, name);
        return nullptr;
    }
    if (!parent || &parent->mixer() != this) parent = master();
    // Groups are held by pointer, so the addresses given to callers, children and parameters
    // survive the growth of the vector.
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, name, parent)));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : groups_) {
        if (g->name() == name) return g.get();
    }
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool AudioMixer::ExposeVolume(const std::string& name, AudioMixerGroup* group) {
    if (!group || &group->mixer() != this) {
        Log::Error("AudioMixer '{0}': parameter '{1}' needs a group of this mixer", name_, name);
        return false;
    }
    if (FindParameter(name)) {
        Log::Error("AudioMixer '{0}': there is a parameter named '{1}' already", name_, name);
        return false;
    }
    parameters_.push_back({name, group});
    return true;
}

bool AudioMixer::HasParameter(const std::string& name) const { return FindParameter(name) != nullptr; }

bool AudioMixer::SetFloat(const std::string& name, float db) {
    const Parameter* p = FindParameter(name);
    if (!p) {
        Log::Warning("AudioMixer '{0}': there is no exposed parameter named '{1}'", name_, name);
        return false;
    }
    // Checked here because SetVolumeDb drops NaN silently, and this call would then report
    // success.
    if (std::isnan(db)) {
        Log::Warning("AudioMixer '{0}': '{1}' cannot be set to NaN", name_, name);
        return false;
    }
    p->group->SetVolumeDb(db);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& out) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    out = p->group->volumeDb();
    return true;
}

void AudioMixer::ResetVolumes() {
    for (auto& g : groups_) g->SetVolumeDb(0.0f);
}

}  // namespace engine
