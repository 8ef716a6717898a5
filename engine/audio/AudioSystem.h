#pragma once
// The audio subsystem of a runtime: advances every playing voice once per frame on real
// time and hands the result to the output device.
//
// With a sound device, a thread makes the samples of every registered clip at start, so
// the first play of a clip does not stall a frame; without one no clip is made that no one
// plays (the bookkeeping needs only their lengths).
//
// Headroom: with a device, the voices' gains are scaled down together whenever the most they
// could add up to (each voice's gain times its clip's peak) would pass kCeiling, so the mix
// never clips however many voices play; the scale comes back over kHeadroomRelease seconds.
// It is set at the end of each frame and for each voice as it starts.
//
// Phases: Input advances the voices by the frame's unscaled delta (the real time since the
// previous frame), so during a frame's updates a voice's time is the real time since it
// started and a voice that has run out no longer counts as playing. EndOfFrame sends the
// volumes, pitches, pauses and loops set during the frame to the device.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioSource;

enum class AudioOutput {
    None,    // no device at all (headless runs and tests); the bookkeeping is the same
    Device,  // OpenAL Soft on the default device, else OpenAL with no output, else silence
};

class AudioSystem final : public Subsystem {
public:
    // Installs the audio system on `rt` and writes one information line naming the output.
    // Never fails because of audio. The caller owns the result and must destroy it before
    // the runtime (declare it after the runtime). Null, with an error, when `rt` has one.
    [[nodiscard]] static std::unique_ptr<AudioSystem> Install(Runtime& rt, AudioOutput output);
    // The same with a device of the caller's (null: silence).
    [[nodiscard]] static std::unique_ptr<AudioSystem> Install(Runtime& rt, std::unique_ptr<AudioDevice> device);
    // The system installed on `rt`, or null.
    static AudioSystem* Of(const Runtime& rt);

    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void Run(FramePhase phase, float dt) override;
    const char* subsystemName() const override { return "Audio"; }

    // What the log line named, e.g. "none (headless)".
    const std::string& outputDescription() const { return description_; }
    AudioDevice* device() const { return device_.get(); }
    // Sources with at least one voice.
    int playingSourceCount() const { return static_cast<int>(active_.size()); }

    // The loudest the mix may get: 2 dB below full scale.
    static constexpr float kCeiling = 0.794f;
    // Seconds over which the headroom scale returns to 1 once fewer voices play.
    static constexpr double kHeadroomRelease = 0.4;
    // What every voice's gain is multiplied by now (1 without a device).
    float headroomGain() const { return headroom_; }

    // A record of every Play and PlayOneShot, for tests that check what a scene played.
    struct PlayRecord {
        std::string source;  // the source's object name
        std::string clip;
        bool oneShot = false;
        float volume = 1.0f;  // the source's volume (times the one-shot's scale)
        float pitch = 1.0f;
        double time = 0;  // unscaled seconds
    };
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<PlayRecord>& recorded() const { return recorded_; }
    void ClearRecorded() { recorded_.clear(); }

private:
    friend class AudioSource;
    AudioSystem(Runtime& rt, std::unique_ptr<AudioDevice> device, std::string description);
    static std::unique_ptr<AudioSystem> Make(Runtime& rt, std::unique_ptr<AudioDevice> device, std::string description);

    void Attach(AudioSource& source);
    void Detach(AudioSource& source);
    void Record(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume);
    void StartWarmUp();
    // Lowers the headroom scale at once when the voices' load needs it; raises it by at most
    // its release over `realDelta` seconds otherwise.
    void UpdateHeadroom(double realDelta);

    Runtime& rt_;
    std::unique_ptr<AudioDevice> device_;
    std::string description_;
    std::vector<AudioSource*> active_;
    double lastUnscaledTime_;
    float headroom_ = 1.0f;
    bool recording_ = false;
    std::vector<PlayRecord> recorded_;
    std::atomic<bool> stopWarmUp_{false};
    std::thread warmUp_;
};

}  // namespace engine
