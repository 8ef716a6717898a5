// Voice bookkeeping of AudioSource, advanced by the AudioSystem on real time, and what the
// system hands to a device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::AudioSystem;

// Drives audio sources through whole runtime frames and checks the voices each one holds. The
// first tests run with no audio output, so they look at voice counts, playback time, recorded
// plays and the log. The later ones install a fake device that appends each request to a list,
// which shows what is sent, with which values and when. In both, the audio system is installed on
// the runtime before a source is made, and frames move the voices forward.
constexpr double kStep = 1.0 / 60.0;

// A clip of `samples` samples (4410 = 0.1 s).
AudioClipPtr Clip(int samples, const std::string& name = "clip") {
    // The sample value is arbitrary. These tests depend on the length of a clip alone, and the
    // fake device ignores the clip it is given.
    return AudioClip::Make(name, std::vector<float>(static_cast<std::size_t>(samples), 0.25f));
}

// Records what the audio system asks of its output.
class FakeDevice : public engine::AudioDevice {
public:
    struct Event {
        std::string kind;  // "start", "update", "seek", "stop"
        int voice;
        engine::VoiceParams params;
        double offset;
    };
    // Held by reference and owned by the test, so the list has to outlive the device.
    std::vector<Event>& events;
    int capacity;
    std::vector<int> free;

    FakeDevice(std::vector<Event>& log, int voices) : events(log), capacity(voices) {
        // Pushed from high to low because Start takes from the back: with two voices the list is
        // 1, 0 and the first Start returns 0.
        for (int i = voices - 1; i >= 0; --i) free.push_back(i);
    }
    std::string Describe() const override { return "fake device"; }
    int Start(const AudioClipPtr&, double offset, const engine::VoiceParams& p) override {
        // A full device answers -1 and records nothing, so counting "start" events counts only the
        // voices that were really given out.
        if (free.empty()) return -1;
        int v = free.back();
        free.pop_back();
        events.push_back({"start", v, p, offset});
        return v;
    }
    void Update(int v, const engine::VoiceParams& p) override { events.push_back({"update", v, p, 0}); }
    // A seek carries default parameters, so gain, pitch and the flags mean nothing when the last
    // event is a seek.
    void Seek(int v, double offset) override { events.push_back({"seek", v, {}, offset}); }
    void Stop(int v) override {
        events.push_back({"stop", v, {}, 0});
        // The freed number goes to the back and is therefore the next one handed out.
        free.push_back(v);
    }
    // The comparison adds 1 for each event of that kind and 0 for the others.
    int Count(const std::string& kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::AddSink(log);
        audio = AudioSystem::Install(rt, engine::AudioOutput::None);
    }
    void TearDown() override { engine::Log::RemoveSink(log); }

    // A live source on its own object, not playing (play on awake off unless asked).
    AudioSource* MakeSource(AudioClipPtr clip = nullptr, bool playOnAwake = false, const char* name = "speaker") {
        AudioSource* s;
        {
            // The clip and the flag are set while the scope is open. A source with play on awake
            // starts when the scope closes, so both must be in place by then, and the inner block
            // closes it before the source is returned.
            engine::Runtime::BuildScope build(rt);
            s = rt.CreateGameObject(name)->AddComponent<AudioSource>();
            s->clip = std::move(clip);
            s->playOnAwake = playOnAwake;
        }
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kStep);
    }

    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    engine::Runtime rt;
    std::unique_ptr<AudioSystem> audio;  // after the runtime: destroyed first
};

TEST_F(AudioSourceTest, InstallLogsTheOutputOnceAndRefusesASecondSystem) {
    EXPECT_EQ(AudioSystem::Of(rt), audio.get());
    EXPECT_EQ(log->Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Audio output: none"));
    // A second install returns null and leaves the first system registered, which the last check
    // confirms.
    EXPECT_EQ(AudioSystem::Install(rt, engine::AudioOutput::None), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "already"));
    EXPECT_EQ(AudioSystem::Of(rt), audio.get());
}

// A clip plays for exactly its length in real time, scaled by pitch; frames are 1/60 s.
TEST_F(AudioSourceTest, MainVoiceRunsFrameByFrameUntilItsClipEnds) {
    struct Case {
        int samples;
        float pitch;
        // Each case is checked on both sides of the end: still playing after this many frames,
        // ended one frame later. For 4410 samples, six steps of 1/60 s have to count as reaching
        // 0.1 s, whatever rounding the sum brings.
        int lastPlayingFrame;  // frames after Play at which it still plays
    };
    const Case cases[] = {
        {3300, 1.0f, 4},   // 0.0748 s: 4/60 = 0.067 plays, 5/60 = 0.083 has ended
        {4410, 1.0f, 5},   // 0.1 s: ends on the frame that reaches it exactly
        {3970, 2.0f, 2},   // 0.09 s at double speed: 2 frames = 0.067, 3 frames = 0.1
        {3970, 0.5f, 10},  // half speed: 10 frames = 0.083, 11 frames = 0.0917
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples at pitch " << c.pitch);
        AudioSource* s = MakeSource(Clip(c.samples));
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
        Frames(c.lastPlayingFrame);
        EXPECT_TRUE(s->isPlaying());
        // Time is a position in the clip, not time elapsed, so pitch scales it: two frames at
        // pitch 2 give 4/60 = 0.067 s.
        EXPECT_NEAR(s->time(), c.lastPlayingFrame * kStep * c.pitch, 1e-5);
        Frames(1);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->voiceCount(), 0);
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
    }
    // The sources of all four cases are still alive here, so zero means that ending a voice also
    // takes its source off the playing count.
    EXPECT_EQ(audio->playingSourceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying) {
    AudioSource* s = MakeSource();
    // The first shot covers frames 1 to 3 and the second, started two frames later, 3 to 5. That
    // gives two voices, then one after frame 3, and none after frame 5.
    AudioClipPtr shot = Clip(2205);  // 0.05 s: three frames
    s->PlayOneShot(shot);
    Frames(2);
    s->PlayOneShot(shot);
    EXPECT_EQ(s->voiceCount(), 2);
    Frames(1);  // the first reaches its end
    EXPECT_EQ(s->voiceCount(), 1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);  // time is the main voice's, and there is none
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->voiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsOnlyTheMainVoiceAndStopEndsEverything) {
    AudioSource* s = MakeSource(Clip(44100));
    s->Play();
    s->PlayOneShot(Clip(44100, "shot"));
    Frames(10);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // A count of two and not three shows that the second Play replaced the running main voice
    // instead of adding one.
    EXPECT_EQ(s->voiceCount(), 2);  // the one-shot plays on
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->voiceCount(), 0);
    EXPECT_EQ(audio->playingSourceCount(), 0);
    // A further frame makes sure the stopped voices do not come back when the system next
    // advances.
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndCanBeTurnedOffWhilePlaying) {
    AudioSource* s = MakeSource(Clip(2205));  // 0.05 s
    s->loop = true;
    s->Play();
    Frames(4);  // 0.0667 s
    EXPECT_TRUE(s->isPlaying());
    // The overshoot is carried into the next round: 0.0667 - 0.05 = 0.0167 s. Restarting at zero
    // on a wrap would lose it and let the loop drift.
    EXPECT_NEAR(s->time(), 4 * kStep - 0.05, 1e-6);
    Frames(60);
    EXPECT_TRUE(s->isPlaying());
    s->loop = false;
    Frames(3);  // from at most 0.05 s the end comes within three frames
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesApplyToVoicesAlreadyPlaying) {
    AudioSource* s = MakeSource(Clip(44100));
    s->Play();
    s->PlayOneShot(Clip(4410, "shot"));  // 0.1 s
    Frames(3);
    s->pitch = 2.0f;
    Frames(1);
    // Three frames at pitch 1 and one at pitch 2 make 5/60 s. The new pitch applies from the next
    // advance on and does not rescale what was already played.
    EXPECT_NEAR(s->time(), 5 * kStep, 1e-6);
    EXPECT_EQ(s->voiceCount(), 2);  // the one-shot is at 5/60 = 0.083
    Frames(1);
    EXPECT_EQ(s->voiceCount(), 1);  // 7/60: past its end
    s->pitch = 0.0f;                // holds the voice where it is
    Frames(5);
    EXPECT_NEAR(s->time(), 7 * kStep, 1e-6);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, AudioRunsOnRealTimeWhileTheGameIsPaused) {
    AudioSource* s = MakeSource(Clip(4410));
    // A time scale of zero stops game time, so progress in the next frames can only come from real
    // time.
    rt.SetTimeScale(0.0f);
    s->Play();
    Frames(3);
    EXPECT_NEAR(s->time(), 3 * kStep, 1e-6);
    Frames(3);
    EXPECT_FALSE(s->isPlaying());
    // A long frame counts in full for audio, though game time is capped.
    rt.SetTimeScale(1.0f);
    s->clip = Clip(44100);
    s->Play();
    // One frame of half a second moves the clip by the full 0.5 s. Capping it as game time is
    // capped would leave the sound behind the real clock.
    rt.Frame(0.5);
    EXPECT_NEAR(s->time(), 0.5f, 1e-6);
}

TEST_F(AudioSourceTest, PauseHoldsEveryVoiceUntilUnPause) {
    AudioSource* s = MakeSource(Clip(4410));
    s->Play();
    s->PlayOneShot(Clip(4410, "shot"));
    Frames(2);
    s->Pause();
    EXPECT_TRUE(s->isPaused());
    EXPECT_FALSE(s->isPlaying());
    Frames(30);
    EXPECT_EQ(s->voiceCount(), 2);
    // Time stays readable during a pause and still shows the two frames played before it.
    EXPECT_NEAR(s->time(), 2 * kStep, 1e-6);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Two frames before the pause and four after it make 0.1 s, the whole clip. Had the 30 paused
    // frames counted, the voices would have ended long before.
    Frames(4);
    EXPECT_FALSE(s->isPlaying());

    s->Pause();  // nothing plays: no pause to remember
    EXPECT_FALSE(s->isPaused());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheVoices) {
    AudioSource* s = MakeSource(Clip(44100), /*playOnAwake=*/true);
    EXPECT_TRUE(s->isPlaying());  // played when enabled
    s->PlayOneShot(Clip(44100, "shot"));
    Frames(5);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // Disabling drops the voices instead of pausing them, which is why enabling again starts from
    // zero.
    EXPECT_EQ(s->voiceCount(), 0);
    EXPECT_EQ(audio->playingSourceCount(), 0);
    s->SetEnabled(true);  // play on awake again, from the start
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);

    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().SetActive(true);
    s->PlayOneShot(Clip(44100, "shot"));
    EXPECT_EQ(audio->playingSourceCount(), 1);
    rt.Destroy(&s->gameObject());
    // The count is read only after a frame has run, so the test does not depend on Destroy
    // dropping the source at once.
    Frames(1);
    EXPECT_EQ(audio->playingSourceCount(), 0);
    Frames(2);  // nothing left that points at the freed source
}

TEST_F(AudioSourceTest, InactiveSourcesAndMissingClipsPlayNothing) {
    AudioSource* s = MakeSource(Clip(4410));
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying());
    // One warning each for Play and PlayOneShot on a disabled source.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 2);

    s->SetEnabled(true);
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "PlayOneShot was given no clip"));
    s->clip = nullptr;
    s->Play();  // no clip: nothing to play, quietly
    EXPECT_FALSE(s->isPlaying());
    s->clip = AudioClip::Make("empty", {});
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // Only the null one-shot added a warning. Play with no clip, or with a clip of no samples,
    // stays silent in the log.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 3);
}

// The lengths show which voice gave way. The oldest lasts 1 s, the fillers 0.1 s and the newcomer
// 2 s, so after six frames only the newcomer is left. Had a filler been replaced instead, two
// voices would remain.
TEST_F(AudioSourceTest, TooManyOneShotsReplaceTheOldest) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(Clip(44100, "long, oldest"));
    for (int i = 1; i < AudioSource::kMaxOneShots; ++i) s->PlayOneShot(Clip(4410, "short"));  // 0.1 s
    EXPECT_EQ(s->voiceCount(), AudioSource::kMaxOneShots);
    s->PlayOneShot(Clip(88200, "longer, newest"));
    EXPECT_EQ(s->voiceCount(), AudioSource::kMaxOneShots);
    Frames(6);  // the short ones end; the oldest long one was replaced
    EXPECT_EQ(s->voiceCount(), 1);
}

TEST_F(AudioSourceTest, SetTimeMovesTheMainVoice) {
    AudioSource* s = MakeSource(Clip(4410));
    s->SetTime(0.05f);  // not playing: nothing
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->Play();
    // One more frame takes 0.09 s to 0.107 s, past the end at 0.1 s, so the voice ends from the
    // new position. A negative time, tried below, is clamped to the start.
    s->SetTime(0.09f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->SetTime(-1.0f);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, RecordsWhatWasPlayed) {
    AudioSource* s = MakeSource(Clip(4410, "theme"), false, "music");
    // Turned on before the first Play, since the checks expect both plays in the list, in order.
    audio->SetRecording(true);
    s->volume = 0.5f;
    s->pitch = 1.5f;
    s->Play();
    s->PlayOneShot(Clip(4410, "hit"), 0.5f);
    ASSERT_EQ(audio->recorded().size(), 2u);
    const AudioSystem::PlayRecord& main = audio->recorded()[0];
    EXPECT_EQ(main.source, "music");
    EXPECT_EQ(main.clip, "theme");
    EXPECT_FALSE(main.oneShot);
    EXPECT_FLOAT_EQ(main.volume, 0.5f);
    EXPECT_FLOAT_EQ(main.pitch, 1.5f);
    EXPECT_TRUE(audio->recorded()[1].oneShot);
    // The recorded volume is the source volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio->recorded()[1].volume, 0.25f);
}

TEST(AudioSystemLifetime, SourcesOutliveTheSystemSafely) {
    engine::Runtime rt;
    auto audio = AudioSystem::Install(rt, engine::AudioOutput::None);
    AudioSource* s;
    {
        engine::Runtime::BuildScope build(rt);
        s = rt.CreateGameObject("x")->AddComponent<AudioSource>();
    }
    s->PlayOneShot(Clip(44100));
    audio.reset();
    EXPECT_EQ(AudioSystem::Of(rt), nullptr);
    rt.Frame(kStep);  // no system: nothing advances, nothing dangles
    // With the system gone the voice is neither advanced nor ended, so it still counts as playing.
    EXPECT_TRUE(s->isPlaying());
    // Stop and PlayOneShot must both cope with a runtime that has no audio system.
    s->Stop();
    s->PlayOneShot(Clip(44100));
}

// ---- what reaches the device

class AudioDeviceSyncTest : public AudioSourceTest {
protected:
    // Replaces the base setup instead of calling it: the base installs a system without output,
    // and a second install on the same runtime would be refused.
    void SetUp() override {
        engine::Log::AddSink(log);
        auto owned = std::make_unique<FakeDevice>(events, 2);
        // The system takes ownership of the device in the next step, so a plain pointer is kept
        // for the checks. It is valid only while the system lives.
        device = owned.get();
        audio = AudioSystem::Install(rt, std::move(owned));
        engine::AudioMixer::Default().ResetVolumes();
    }
    void TearDown() override {
        audio.reset();  // the device refers to `events`, which goes before the base's members
        engine::AudioMixer::Default().ResetVolumes();
        // The base teardown still has to run, as it removes the log sink added in this setup.
        AudioSourceTest::TearDown();
    }
    const FakeDevice::Event& Last() const { return events.back(); }

    std::vector<FakeDevice::Event> events;
    FakeDevice* device = nullptr;
};

TEST_F(AudioDeviceSyncTest, LiveChangesReachPlayingVoicesAtTheEndOfTheFrame) {
    engine::AudioMixer& mixer = engine::AudioMixer::Default();
    AudioSource* s = MakeSource(Clip(44100));
    s->outputGroup = mixer.FindGroup("FX");
    s->volume = 0.8f;
    s->loop = true;
    s->Play();
    // Play reaches the device at once, before any frame, and already carries the gain and loop
    // flag of the source.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "start");
    EXPECT_FLOAT_EQ(events[0].params.gain, 0.8f);
    EXPECT_TRUE(events[0].params.loop);

    Frames(2);
    EXPECT_EQ(events.size(), 1u) << "nothing changed, nothing sent";

    ASSERT_TRUE(mixer.SetFloat("FXVolume", -6.0206f));
    Frames(1);
    EXPECT_EQ(Last().kind, "update");
    // The gain sent is the source volume times the group gain: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(Last().params.gain, 0.4f, 1e-4);

    s->pitch = 1.25f;
    s->mute = true;
    // Pitch and mute change within one frame, and the last update carries both. Mute is sent as a
    // gain of zero, so the voice keeps running.
    Frames(1);
    EXPECT_FLOAT_EQ(Last().params.pitch, 1.25f);
    EXPECT_FLOAT_EQ(Last().params.gain, 0.0f);

    s->mute = false;
    s->Pause();
    Frames(1);
    EXPECT_TRUE(Last().params.paused);
    s->UnPause();
    s->pitch = 0.0f;  // held: sent as paused with a pitch OpenAL takes
    Frames(1);
    EXPECT_TRUE(Last().params.paused);
    EXPECT_GT(Last().params.pitch, 0.0f);

    s->pitch = 1.0f;
    s->SetTime(0.5f);
    // A seek is sent by SetTime itself, without waiting for the end of the frame as parameter
    // changes do.
    EXPECT_EQ(Last().kind, "seek");
    EXPECT_DOUBLE_EQ(Last().offset, 0.5);
    s->Stop();
    EXPECT_EQ(Last().kind, "stop");
}

TEST_F(AudioDeviceSyncTest, EndedVoicesFreeTheDeviceAndExtraVoicesPlaySilently) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(Clip(2205));
    s->PlayOneShot(Clip(2205));
    s->PlayOneShot(Clip(44100));  // the device has two voices
    EXPECT_EQ(device->Count("start"), 2);
    // The source counts the third voice although the device had no room for it, so its timing goes
    // on without sound.
    EXPECT_EQ(s->voiceCount(), 3);
    s->volume = 0.5f;
    Frames(1);
    EXPECT_EQ(device->Count("update"), 2) << "only voices the device has are updated";
    // Together with the frame above this makes 0.05 s, the length of both short clips, and each
    // end gives a device voice back.
    Frames(2);
    EXPECT_EQ(device->Count("stop"), 2);
    EXPECT_EQ(s->voiceCount(), 1);
    s->PlayOneShot(Clip(2205));
    // The count goes from two to three through the new shot alone. The long voice that started
    // without a device voice is not given one later.
    EXPECT_EQ(device->Count("start"), 3);
}

TEST_F(AudioDeviceSyncTest, MixerSilenceAndUnroutedSources) {
    engine::AudioMixer& mixer = engine::AudioMixer::Default();
    AudioSource* music = MakeSource(Clip(44100), false, "music");
    music->outputGroup = mixer.FindGroup("Music");
    AudioSource* direct = MakeSource(Clip(44100), false, "direct");
    mixer.SetFloat("MusicVolume", -80.0f);
    music->Play();
    // A silenced group does not keep the voice from starting. It starts with gain zero, so raising
    // the group later can be heard.
    EXPECT_FLOAT_EQ(Last().params.gain, 0.0f);
    mixer.master()->SetVolumeDb(-20.0f);
    direct->Play();
    // The master is at -20 dB, which would make the gain 0.1 if an unrouted source passed through
    // it.
    EXPECT_FLOAT_EQ(Last().params.gain, 1.0f) << "a source without a group skips the mixer";
}

}  // namespace
