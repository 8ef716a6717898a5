/*
 * Keeps the list of sources that have voices and drives them twice a frame: Input moves their time
 * on and drops those that ran out, and EndOfFrame settles the shared gain scale before each source
 * syncs with the device. Both Install overloads go through Make, which registers the system with
 * the runtime; the destructor takes it out again. The list holds plain pointers and each source
 * stores its own index in it, so Attach and Detach have to keep the two in step. A warm-up thread
 * may run beside this, working from its own clip list and the stop flag.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Cores.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& rt, std::unique_ptr<AudioDevice> device, std::string description)
    : rt_(rt), device_(std::move(device)), description_(std::move(description)), lastUnscaledTime_(rt.unscaledTime()) {}

std::unique_ptr<AudioSystem> AudioSystem::Make(Runtime& rt, std::unique_ptr<AudioDevice> device,
                                               std::string description) {
    if (Of(rt)) {
        Log::Error("AudioSystem: this runtime has an audio system already");
        return nullptr;
    }
    std::unique_ptr<AudioSystem> system(new AudioSystem(rt, std::move(device), std::move(description)));
    rt.AddSubsystem(system.get(), {FramePhase::Input, FramePhase::EndOfFrame});
    Log::Info("Audio output: {0}", system->description_);
    return system;
}

std::unique_ptr<AudioSystem> AudioSystem::Install(Runtime& rt, AudioOutput output) {
    if (Of(rt)) return Make(rt, nullptr, {});  // reports the second install
    if (output == AudioOutput::None) return Make(rt, nullptr, "none (headless)");
    std::unique_ptr<AudioDevice> device = OpenOpenALDevice();
    std::string description = device ? device->Describe() : "silence (OpenAL could not be started)";
    // Noted before the device is moved away below, after which the local pointer is null.
    const bool sound = device != nullptr;
    std::unique_ptr<AudioSystem> system = Make(rt, std::move(device), std::move(description));
    if (system && sound) system->StartWarmUp();
    return system;
}

void AudioSystem::StartWarmUp() {
    // The clip list is taken here, on the calling thread, so clips registered later are not warmed
    // up.
    warmUp_ = std::thread([this, clips = AudioClips::All()] {
        YieldToMainThread();
        for (const AudioClipPtr& clip : clips) {
            // Tested between clips, so the destructor waits at most for the clip being made.
            if (stopWarmUp_) return;
            try {
                clip->samples();
            } catch (const std::exception&) {
                return;  // out of memory: the main thread makes what it plays
            }
        }
    });
}

std::unique_ptr<AudioSystem> AudioSystem::Install(Runtime& rt, std::unique_ptr<AudioDevice> device) {
    std::string description = device ? device->Describe() : "silence";
    return Make(rt, std::move(device), std::move(description));
}

// The runtime's own subsystems say which system is its: no list of every runtime's systems.
AudioSystem* AudioSystem::Of(const Runtime& rt) { return rt.FindNewestSubsystem<AudioSystem>(); }

AudioSystem::~AudioSystem() {
    stopWarmUp_ = true;
    // The flag has to be set before this wait. The thread is joinable only if StartWarmUp ran, and
    // destroying a std::thread that is still joinable would end the program.
    if (warmUp_.joinable()) warmUp_.join();
    // Sources outlive the system at shutdown; they keep their state but reach nothing.
    for (AudioSource* s : active_) s->ForgetSystem();
    active_.clear();
    rt_.RemoveSubsystem(this);
}

void AudioSystem::Attach(AudioSource& source) {
    source.system_ = this;
    // This is the slot the push below fills, so it must be read first.
    source.activeIndex_ = static_cast<int>(active_.size());
    active_.push_back(&source);
}

void AudioSystem::Detach(AudioSource& source) {
    const int i = source.activeIndex_;
    // A source that is not listed (index -1) skips the removal and only has its fields reset.
    // Otherwise the last source fills the gap: detaching A from A, B, C leaves C, B, with C's
    // index now 0.
    if (i >= 0 && i < static_cast<int>(active_.size()) && active_[static_cast<std::size_t>(i)] == &source) {
        AudioSource* last = active_.back();
        active_[static_cast<std::size_t>(i)] = last;
        last->activeIndex_ = i;
        active_.pop_back();
    }
    source.system_ = nullptr;
    source.activeIndex_ = -1;
}

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
    if (!recording_) return;
    recorded_.push_back({source.name(), clip.name(), oneShot, volume, source.EffectivePitch(), rt_.unscaledTime()});
}

void AudioSystem::Run(FramePhase phase, float) {
    if (phase == FramePhase::Input) {
        // Real time: audio goes on while the game is paused. Measured in double so that a
        // clip's end falls on the frame a test expects.
        const double realDelta = rt_.unscaledTime() - lastUnscaledTime_;
        lastUnscaledTime_ = rt_.unscaledTime();
        // The index moves on only past a source that stays. After a Detach, slot i holds a source
        // not yet advanced, and stepping over it would cost it this frame's time.
        for (std::size_t i = 0; i < active_.size();) {
            AudioSource* s = active_[i];
            s->Advance(realDelta);
            if (s->hasVoices()) {
                ++i;
            } else {
                Detach(*s);  // the last source moves into slot i
            }
        }
    } else if (phase == FramePhase::EndOfFrame) {
        // Done before the sync, so that the sources go out with this frame's scale and not the
        // previous one.
        UpdateHeadroom(rt_.unscaledDeltaTime());
        for (AudioSource* s : active_) s->SyncDevice();
    }
}

void AudioSystem::UpdateHeadroom(double realDelta) {
    if (!device_) return;  // nothing is heard: the clips need not be made
    float load = 0.0f;
    for (const AudioSource* s : active_) load += s->Load();
    // A load of 1.588 needs a scale of 0.5; a load at or below the ceiling needs none.
    const float needed = load > kCeiling ? kCeiling / load : 1.0f;
    const auto step = static_cast<float>(std::clamp(realDelta / kHeadroomRelease, 0.0, 1.0));
    // Down in one go, up in steps: a 0.1 second frame allows 0.25, so a scale of 0.5 rises to at
    // most 0.75.
    headroom_ = needed < headroom_ ? needed : std::min(needed, headroom_ + step);
}

}  // namespace engine
