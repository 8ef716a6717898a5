// What the player hears in a dense battle, mixed offline from the engine's voices: the mix
// keeps headroom (never reaches full scale) and the music is not buried under the effects.
// KD_MIX_LOG=1 prints the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/BufferDevice.h"
#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/GameSettings.h"
#include "engine/audio/AudioSource.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterImplementer.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "support/Harness.h"

namespace {

using Management_Systems::GameDataKeys;
using Management_Systems::GameSettingsData;
using Management_Systems::References;

struct Heard {
    std::vector<float> mix, music, effects;  // from 5 s in, after the intro
    float lowestHeadroom = 1;
};

// Day 50 with every booster kept firing: the ship's guns, enemies dying, shields hit, the
// laser, lightning and bombs all at once, at the player's default volumes.
Heard DenseBattle(double seconds) {
    auto device = std::make_shared<engine::BufferDevice>();
    device->MixPartOf([](const engine::AudioClip& clip) { return clip.name().rfind("music_", 0) == 0; });
    kdtest::Harness h(device, 777);
    engine::Prefs::SetInt(GameDataKeys::LevelKey, 49);
    h.Load("Main Gameplay");
    const int perFrame = static_cast<int>(std::lround(engine::AudioClip::kSampleRate * h.step()));
    const int frames = static_cast<int>(std::lround(seconds / h.step()));
    namespace BM = Player_Booster_Systems::Booster_Managers;
    Heard heard;
    bool picking = false;
    for (int f = 0; f < frames; ++f) {
        h.Frames(1);
        device->Render(perFrame);
        heard.lowestHeadroom = std::min(heard.lowestHeadroom, engine::AudioSystem::Of(h.rt())->headroomGain());
        // One pick per popup, the first booster offered.
        BM::BoosterManager* boosters = References::BoosterManager.Get();
        const bool showing = boosters && boosters->isShowingPanel;
        if (showing && !picking) {
            for (const auto& b : boosters->selectionButtons)
                if (b && b->gameObject().activeSelf()) {
                    boosters->OnBoosterSelected(b->boosterType);
                    break;
                }
        }
        picking = showing;
        if (f > 300 && f % 120 == 0) {
            if (BM::BoosterImplementer* effects = References::BoosterImplementer.Get()) {
                for (engine::GameObject* e : {effects->laserStrike.Get(), effects->lightningStrike.Get(),
                                              effects->neutronBombs.Get(), effects->hiredGuns.Get()})
                    if (e && !e->activeSelf()) e->SetActive(true);
            }
        }
    }
    const auto skip = static_cast<std::ptrdiff_t>(5 * engine::AudioClip::kSampleRate);
    const std::vector<float>& mix = device->output();
    const std::vector<float>& music = device->part();
    heard.mix.assign(mix.begin() + skip, mix.end());
    heard.music.assign(music.begin() + skip, music.end());
    heard.effects.resize(heard.mix.size());
    for (std::size_t i = 0; i < heard.mix.size(); ++i) heard.effects[i] = heard.mix[i] - heard.music[i];
    return heard;
}

double PeakDb(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return 20 * std::log10(std::max(peak, 1e-9f));
}

double RmsDb(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return 10 * std::log10(std::max(sum / std::max<std::size_t>(1, s.size()), 1e-18));
}

TEST(Mix, ADenseBattleKeepsHeadroomAndItsMusic) {
    const Heard heard = DenseBattle(30);
    ASSERT_GT(heard.mix.size(), 20u * engine::AudioClip::kSampleRate);
    const double peak = PeakDb(heard.mix), musicRms = RmsDb(heard.music), effectsRms = RmsDb(heard.effects);
    if (const char* log = std::getenv("KD_MIX_LOG"); log && *log == '1')
        std::printf(
            "mix peak %.1f dBFS, rms %.1f dBFS; music rms %.1f dBFS, effects rms %.1f dBFS "
            "(effects - music %.1f dB); headroom scale down to %.2f\n",
            peak, RmsDb(heard.mix), musicRms, effectsRms, effectsRms - musicRms, heard.lowestHeadroom);
    EXPECT_LT(peak, -1.0) << "the mix stays clear of full scale, where it would clip";
    EXPECT_GT(musicRms, -40.0) << "the music plays";
    EXPECT_LT(effectsRms - musicRms, 8.0) << "the effects sit over the music, not on top of it";
}

TEST(Mix, TheLaserHumsOncePerBurstOverItsWholeBeam) {
    auto device = std::make_shared<engine::BufferDevice>();
    kdtest::Harness h(device, 777);
    h.Load("Main Gameplay");
    h.Seconds(3);
    engine::AudioSystem& audio = *engine::AudioSystem::Of(h.rt());
    audio.ClearRecorded();
    namespace BM = Player_Booster_Systems::Booster_Managers;
    engine::GameObject* laser = References::BoosterImplementer->laserStrike.Get();
    ASSERT_NE(laser, nullptr);
    engine::AudioSource* loop = References::AudioManager->laserLoop.Get();
    laser->SetActive(true);
    // Three bursts of 0.5 s warm-up and 2 s beam, 1 s apart: the hum plays through each beam.
    int humming = 0;
    const int frames = static_cast<int>(9.5 / h.step());
    for (int f = 0; f < frames; ++f) {
        h.Frames(1);
        humming += loop->isPlaying() ? 1 : 0;
    }
    int starts = 0, hums = 0;
    for (const auto& r : audio.recorded()) {
        starts += r.source == "Laser Start";
        hums += r.source == "Laser Loop";
    }
    EXPECT_EQ(starts, 3) << "one warm-up sound per burst";
    EXPECT_EQ(hums, 3) << "the hum starts once per burst, not per hit";
    EXPECT_NEAR(humming * h.step(), 3 * 2.0, 0.2) << "and lasts the beam";

    // A hum a phone speaker plays: most of it above 150 Hz, and a seam without a click.
    const std::vector<float>& s = loop->clip->samples();
    double energy = 0, low = 0, state = 0;
    const double a = 1 - std::exp(-2 * 3.14159265 * 150.0 / engine::AudioClip::kSampleRate);
    for (float v : s) {
        state += a * (v - state);  // what lies below 150 Hz
        energy += double{v} * v;
        low += state * state;
    }
    EXPECT_LT(low / energy, 0.5) << "not a rumble below what a phone can play";
    EXPECT_GT(RmsDb(s), -20.0) << "loud enough in its clip";
    // The seam is no bigger a step than the wave's own (a saw jumps once a period anyway).
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), step * 1.05f) << "the loop's end meets its start";
}

}  // namespace
