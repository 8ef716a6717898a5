/*
 * Keeps the position of a main voice and its one-shots, and mirrors them to an audio device when
 * there is one. Starting a voice attaches the source to the AudioSystem, which then drives Advance
 * to move positions and SyncDevice to send changed parameters. A voice counts as playing while it
 * holds a clip, whether or not the device gave it a handle. Stopping the last voice through Play
 * or StopAll detaches the source again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Frame deltas summed in double land a hair short of a clip's end.
constexpr double kEndTolerance = 1e-9;

float Unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

}  // namespace

AudioSource::~AudioSource() { StopAll(); }

// Zero, negative and NaN pitches all become 0, which holds the voices in place.
float AudioSource::EffectivePitch() const { return pitch > 0.0f ? std::min(pitch, kMaxPitch) : 0.0f; }

float AudioSource::OwnGain(const Voice& voice) const {
    float gain = mute ? 0.0f : Unit(volume) * voice.volumeScale;
    if (outputGroup) gain *= outputGroup->Gain();
    // Clamped only at the end, so a loud scale can make up for a quiet volume: 0.5 * 1.5 with a
    // group gain of 2 is 1.5, sent as 1.
    return Unit(gain);
}

float AudioSource::Load() const {
    if (paused_) return 0.0f;
    float load = main_.clip ? OwnGain(main_) * main_.clip->peak() : 0.0f;
    for (const Voice& v : oneShots_) load += OwnGain(v) * v.clip->peak();
    return load;
}

VoiceParams AudioSource::ParamsFor(const Voice& voice, bool isMain) const {
    VoiceParams p;
    p.gain = OwnGain(voice) * (system_ ? system_->headroomGain() : 1.0f);
    const float speed = EffectivePitch();
    // A device expects a pitch above 0, so a held voice is sent with pitch 1 and the paused flag
    // instead.
    p.pitch = speed > 0.0f ? speed : 1.0f;
    p.paused = paused_ || speed <= 0.0f;
    p.loop = isMain && loop;
    return p;
}

AudioDevice* AudioSource::Device() const { return system_ ? system_->device() : nullptr; }

bool AudioSource::CheckActive(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("AudioSource on '{0}': {1} was called on an inactive source; nothing plays", name(), what);
    return false;
}

void AudioSource::StartVoice(Voice& voice, bool isMain) {
    // Attaching comes first because both the headroom gain and the device are reached through
    // system_. Without a system the voice still holds its clip, just with no device handle.
    if (!system_) {
        if (AudioSystem* s = AudioSystem::Of(gameObject().runtime())) s->Attach(*this);
    }
    voice.sent = ParamsFor(voice, isMain);
    if (AudioDevice* d = Device()) voice.device = d->Start(voice.clip, voice.position, voice.sent);
}

void AudioSource::StopVoice(Voice& voice) {
    if (voice.device >= 0) {
        if (AudioDevice* d = Device()) d->Stop(voice.device);
    }
    voice.device = -1;
    // Letting go of the clip is what marks the voice as ended; a one-shot's entry stays in the
    // list until the caller removes it.
    voice.clip.reset();
}

void AudioSource::StopAll() {
    StopVoice(main_);
    for (Voice& v : oneShots_) StopVoice(v);
    oneShots_.clear();
    paused_ = false;
    DetachIfIdle();
}

void AudioSource::DetachIfIdle() {
    if (system_ && !hasVoices()) system_->Detach(*this);
}

void AudioSource::Play() {
    if (!CheckActive("Play")) return;
    paused_ = false;
    StopVoice(main_);
    // Empty clips are refused, which also keeps the length that Advance divides by above zero.
    if (clip && clip->sampleCount() > 0) {
        main_.clip = clip;
        main_.position = 0;
        main_.volumeScale = 1.0f;
        StartVoice(main_, true);
        if (system_) system_->Record(*this, *clip, false, Unit(volume));
    }
    // Left to the end so that a restart does not detach and attach again; it matters when there
    // was no clip to start.
    DetachIfIdle();
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::Pause() {
    if (hasVoices()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
    if (!CheckActive("PlayOneShot")) return;
    if (!oneShotClip) {
        Log::Warning("AudioSource on '{0}': PlayOneShot was given no clip", name());
        return;
    }
    if (oneShotClip->sampleCount() == 0) return;
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) {
        // New one-shots go to the back and removals keep the order, so the front is the oldest.
        StopVoice(oneShots_.front());
        oneShots_.erase(oneShots_.begin());
    }
    if (oneShots_.capacity() == 0) oneShots_.reserve(4);
    Voice& v = oneShots_.emplace_back();
    v.clip = oneShotClip;
    v.volumeScale = volumeScale > 0.0f ? volumeScale : 0.0f;
    StartVoice(v, false);
    if (system_) system_->Record(*this, *oneShotClip, true, Unit(volume) * v.volumeScale);
}

float AudioSource::time() const { return main_.clip ? static_cast<float>(main_.position) : 0.0f; }

void AudioSource::SetTime(float seconds) {
    if (!main_.clip) return;
    const double length = main_.clip->lengthAsDouble();
    // Negative and NaN times go to the start. A time at or past the end lands on the length, and
    // the next unpaused Advance ends or wraps the voice.
    main_.position = seconds > 0.0f ? std::min(static_cast<double>(seconds), length) : 0.0;
    if (main_.device >= 0) {
        if (AudioDevice* d = Device()) d->Seek(main_.device, main_.position);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::Advance(double realDelta) {
    if (paused_ || !(realDelta > 0.0)) return;
    const double step = realDelta * EffectivePitch();
    if (main_.clip) {
        const double length = main_.clip->lengthAsDouble();
        main_.position += step;
        if (main_.position + kEndTolerance >= length) {
            if (loop) {
                // The overshoot is kept so loops do not drift: in a 2 s clip, 1.9 + 0.3 = 2.2
                // wraps to 0.2. A position a hair short of the end is left as it is by fmod, so
                // the next line moves it to 0.
                main_.position = std::fmod(main_.position, length);
                if (length - main_.position <= kEndTolerance) main_.position = 0;
            } else {
                StopVoice(main_);
            }
        }
    }
    for (Voice& v : oneShots_) {
        v.position += step;
        if (v.position + kEndTolerance >= v.clip->lengthAsDouble()) StopVoice(v);
    }
    // Ended voices are removed after the loop, since erasing inside it would upset the iteration.
    // Nothing detaches here, so a source whose last voice just ended is still attached on return.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.clip; }),
                    oneShots_.end());
}

void AudioSource::SyncDevice() {
    AudioDevice* d = Device();
    if (!d) return;
    auto sync = [&](Voice& v, bool isMain) {
        if (v.device < 0) return;
        VoiceParams p = ParamsFor(v, isMain);
        // Unchanged parameters are not sent again; pauses and volume changes reach the device
        // through this comparison.
        if (p == v.sent) return;
        v.sent = p;
        d->Update(v.device, p);
    };
    sync(main_, true);
    for (Voice& v : oneShots_) sync(v, false);
}

// Drops the handles without stopping them on the device. Clips and positions stay, and the next
// voice started attaches the source afresh.
void AudioSource::ForgetSystem() {
    system_ = nullptr;
    activeIndex_ = -1;
    main_.device = -1;
    for (Voice& v : oneShots_) v.device = -1;
}

}  // namespace engine
