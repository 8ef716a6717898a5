#pragma once
// A component that plays clips: one main voice (Play) plus overlapping one-shots. Where a
// voice is and when it ends is kept here, advanced on real time by the AudioSystem, so it
// is exact without a device and ignores the time scale.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"

namespace engine {

class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 8.0f;
    // More one-shots than this on one source replace the oldest.
    static constexpr int kMaxOneShots = 16;

    AudioSource() = default;
    ~AudioSource() override;

    // Volume, pitch, loop, mute and the group apply to voices already playing, from the end
    // of the frame on; a new clip takes effect at the next Play.
    AudioClipPtr clip;        // what Play starts
    float volume = 1.0f;      // 0..1
    float pitch = 1.0f;       // playback speed, 0..kMaxPitch; 0 holds the voices where they are
    bool loop = false;        // the main voice's; one-shots never loop
    bool playOnAwake = true;  // plays `clip` each time the source is enabled
    bool mute = false;        // voices go on, silently
    // Null sends the source straight to the output, past every mixer group. The group's
    // mixer must outlive the source.
    AudioMixerGroup* outputGroup = nullptr;

    // Restarts the main voice from the start with `clip`, and lifts a pause. Without a clip
    // the main voice just stops. Warns and does nothing on an inactive source.
    void Play();
    // Stops the main voice and every one-shot, and lifts a pause.
    void Stop();
    // Holds every voice where it is; isPlaying() reads false until UnPause or Play.
    // Does nothing when no voice plays.
    void Pause();
    void UnPause();
    // Adds a voice that plays `oneShotClip` once over whatever plays, at the source's
    // volume times `volumeScale` (>= 0). Warns and does nothing without a clip or on an
    // inactive source. While paused, the new voice waits with the others.
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);

    // True while any voice of the source plays: the main voice or a one-shot.
    bool isPlaying() const { return !paused_ && hasVoices(); }
    bool isPaused() const { return paused_; }
    // Seconds into the main voice's clip; 0 when the main voice is not playing.
    float time() const;
    // Moves the main voice within its clip (clamped to it); nothing when it is not playing.
    void SetTime(float seconds);
    // The main voice (if any) plus the one-shots, paused ones included.
    int voiceCount() const { return (main_.clip ? 1 : 0) + static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        AudioClipPtr clip;  // null: not playing
        double position = 0;
        float volumeScale = 1.0f;
        int device = -1;  // the device's handle, -1 when it has none
        VoiceParams sent;
    };

    bool hasVoices() const { return main_.clip || !oneShots_.empty(); }
    float EffectivePitch() const;
    // A voice's gain from the source's volume, mute and group, before the system's headroom.
    float OwnGain(const Voice& voice) const;
    // The most the source's playing voices can add to the output at once: their gains times
    // their clips' peaks.
    float Load() const;
    VoiceParams ParamsFor(const Voice& voice, bool isMain) const;
    AudioDevice* Device() const;
    void StartVoice(Voice& voice, bool isMain);
    void StopVoice(Voice& voice);
    void StopAll();
    void DetachIfIdle();
    bool CheckActive(const char* what) const;

    // Called by the AudioSystem.
    void Advance(double realDelta);
    void SyncDevice();
    void ForgetSystem();

    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    AudioSystem* system_ = nullptr;  // set while the system lists this source as playing
    int activeIndex_ = -1;
};

}  // namespace engine
