#pragma once
// The audio mixer: a tree of named groups, each with a volume in decibels, and named
// parameters exposed on group volumes. A source routed to a group plays at the product of
// the linear gains of that group and every group above it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& mixer() const { return *mixer_; }

    float volumeDb() const { return volumeDb_; }
    // Clamped to [AudioMixer::kMinDb, AudioMixer::kMaxDb]; NaN is ignored.
    void SetVolumeDb(float db);
    // This group's own linear gain (0 at kMinDb and below).
    float ownGain() const { return ownGain_; }
    // The gain a source routed here gets: the product of the own gains up the parent chain.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
        : mixer_(&mixer), name_(std::move(name)), parent_(parent) {}

    AudioMixer* mixer_;
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
    float ownGain_ = 1.0f;
};

class AudioMixer {
public:
    // Silence: this level and anything below it is a gain of exactly 0.
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    // Makes the root group, called `masterName`.
    explicit AudioMixer(std::string name, std::string masterName = "Master");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    // Sources must not route to a group of a mixer that is gone: mixers are assets that
    // normally live for the whole program.
    ~AudioMixer();

    // The built-in mixer: "Master" with the children "Music" (exposed as "MusicVolume") and
    // "FX" (exposed as "FXVolume"), all at 0 dB.
    static AudioMixer& Default();

    const std::string& name() const { return name_; }
    AudioMixerGroup* master() const { return groups_.front().get(); }

    // A new group under `parent` (the master when null or of another mixer). Null, with an
    // error, when the name is taken.
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    // Null when there is none (no log: callers test for it).
    AudioMixerGroup* FindGroup(const std::string& name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // Exposes the volume of `group` as the parameter `name`. False, with an error, when the
    // name is taken or the group belongs to another mixer.
    bool ExposeVolume(const std::string& name, AudioMixerGroup* group);
    bool HasParameter(const std::string& name) const;

    // Sets an exposed parameter in decibels, clamped to [kMinDb, kMaxDb]. False, with a
    // warning, for an unknown name or NaN; nothing changes then.
    bool SetFloat(const std::string& name, float db);
    // False, with `out` untouched, for an unknown name.
    bool GetFloat(const std::string& name, float& out) const;
    // Puts every group back to 0 dB (tests share the built-in mixer).
    void ResetVolumes();

    static float DbToGain(float db);

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
    };
    const Parameter* FindParameter(const std::string& name) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine
