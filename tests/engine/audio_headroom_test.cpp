// What the player hears: the engine's voices mixed into a buffer. However many voices pile
// up, the mix stays below full scale; a quiet mix keeps its gains; and the buffer plays
// pitch, loops and pauses as the voices ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/BufferDevice.h"
#include "engine/core/Runtime.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::AudioSystem;
using engine::BufferDevice;

constexpr double kStep = 1.0 / 60.0;
constexpr int kSamplesPerFrame = 735;  // 44100 / 60

// A full-scale square wave: the loudest a clip can be.
AudioClipPtr Loud(double seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * AudioClip::kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    return AudioClip::Make("loud", std::move(s));
}

struct Mixing : ::testing::Test {
    void SetUp() override {
        auto owned = std::make_unique<BufferDevice>();
        device = owned.get();
        audio = AudioSystem::Install(rt, std::move(owned));
    }
    AudioSource* Source(AudioClipPtr clip, float volume = 1.0f) {
        engine::Runtime::BuildScope build(rt);
        AudioSource* s = rt.CreateGameObject("speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = false;
        s->volume = volume;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt.Frame(kStep);
            device->Render(kSamplesPerFrame);
        }
    }
    float Peak(std::size_t from = 0) const {
        float p = 0;
        for (std::size_t i = from; i < device->output().size(); ++i) p = std::max(p, std::fabs(device->output()[i]));
        return p;
    }
    engine::Runtime rt;
    BufferDevice* device = nullptr;
    std::unique_ptr<AudioSystem> audio;  // after the runtime: destroyed first
};

TEST_F(Mixing, ManyVoicesAtOnceNeverReachFullScale) {
    const AudioClipPtr loud = Loud(0.5);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 6; ++i) sources.push_back(Source(loud));
    // Forty full-scale one-shots within a third of a second, a few more each frame.
    for (int f = 0; f < 20; ++f) {
        for (int k = 0; k < 2; ++k) sources[static_cast<std::size_t>((f + k) % 6)]->PlayOneShot(loud);
        Frames(1);
    }
    EXPECT_LT(audio->headroomGain(), 0.1f) << "scaled down while the pile plays";
    Frames(40);
    EXPECT_LE(Peak(), AudioSystem::kCeiling + 1e-4f) << "40 voices of a full-scale clip would reach 40 times it";

    // Once the pile is gone the gains come back: one voice at half volume plays at half volume.
    Frames(static_cast<int>(AudioSystem::kHeadroomRelease / kStep) + 2);
    EXPECT_FLOAT_EQ(audio->headroomGain(), 1.0f);
    const std::size_t from = device->output().size();
    sources[0]->volume = 0.5f;
    sources[0]->PlayOneShot(loud);
    Frames(5);
    EXPECT_NEAR(Peak(from), 0.5f, 1e-4f) << "a mix with room to spare is left as it is";
}

TEST_F(Mixing, TheBufferPlaysPitchLoopsAndPauses) {
    // A ramp of 100 samples, 0 to 0.99.
    std::vector<float> ramp(100);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100.0f;
    const AudioClipPtr clip = AudioClip::Make("ramp", ramp);
    const engine::VoiceParams plain{0.5f, 1.0f, false, false};
    const int once = device->Start(clip, 0, plain);
    device->Render(150);
    EXPECT_NEAR(device->output()[10], 0.05f, 1e-6f) << "the gain applies";
    EXPECT_EQ(device->output()[120], 0.0f) << "a voice that is not looped ends with its clip";
    EXPECT_EQ(device->playingVoices(), 0);
    (void)once;

    device->ClearOutput();
    const int looped = device->Start(clip, 0, {1.0f, 2.0f, true, false});
    device->Render(60);
    EXPECT_NEAR(device->output()[10], 0.20f, 1e-6f) << "pitch 2 reads every other sample";
    EXPECT_NEAR(device->output()[55], 0.10f, 1e-6f) << "and wraps at the loop's end";
    device->Update(looped, {1.0f, 2.0f, true, true});
    device->Render(10);
    EXPECT_EQ(device->output()[65], 0.0f) << "a paused voice is silent";
    device->Stop(looped);
    EXPECT_EQ(device->playingVoices(), 0);
}

}  // namespace
