// The sound content: sounds.json builds, the rig wires every slot, pool and loop to a clip
// and a mixer group, and the music is gentle enough to play at full volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "AudioTestSupport.h"
#include "content/audio/AudioRig.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Management_Systems/GameDataKeys.h"

using namespace Audio_Systems;
using engine::AudioSource;

namespace {

// Builds the real sound content in a fresh runtime for each test. Members are initialised in the
// order they are declared, so h must stay above audio and audio above played, as each is made from
// the one before it.
struct Rig : ::testing::Test {
    kdtest::Harness h;
    engine::AudioSystem& audio = kdtest::audio::Recording(h);
    kdtest::audio::Played played{audio};
    content::AudioRig rig;

    void SetUp() override {
        // The clips are registered before the rig is built, because the rig finds them by name.
        // GoogleTest skips the test body when this assertion fails, so no test reads a rig that
        // was not filled in.
        ASSERT_GT(content::RegisterSounds(), 0);
        engine::GameObject* parent = h.rt().CreateGameObject("Scene Audio");
        rig = content::BuildAudio(h.rt(), &parent->transform());
        h.Frames(1);
    }
    // Puts the sources of the slots, the pools and the single fields into one flat list. A null
    // source is kept in the list, so that the caller can fail on it. A null slot would be
    // dereferenced here, so the caller must check the slots first.
    std::vector<const AudioSource*> EffectSources() const {
        const AudioManager& am = *rig.audioManager;
        std::vector<const AudioSource*> out;
        for (const auto* list : {&am.uiSounds, &am.gameplaySounds}) {
            for (const auto& slot : *list) out.push_back(slot->audioSource.Get());
        }
        for (const auto* pool : {&am.enemyDeath, &am.shieldHits, &am.lightningSounds}) {
            for (const auto& s : *pool) out.push_back(s.Get());
        }
        // The single sources are named by hand: one added to the manager later is not checked
        // until it is listed here too.
        for (const auto* s : {&am.bulletStart, &am.bulletShotLoop, &am.bulletEnd, &am.laserStart, &am.laserLoop,
                              &am.laserEnd, &am.motherShipDead, &am.boosterUpgradeSound, &am.boosterActivateSound}) {
            out.push_back(s->Get());
        }
        return out;
    }
};

TEST_F(Rig, EverySlotPoolAndLoopHasAClipAndTheFxGroup) {
    ASSERT_NE(rig.audioManager, nullptr);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 0) << "every clip name is in sounds.json";
    const AudioManager& am = *rig.audioManager;
    std::set<int> types;
    for (const auto* list : {&am.uiSounds, &am.gameplaySounds}) {
        for (const auto& slot : *list) {
            ASSERT_TRUE(slot);
            // insert returns false in second for a type already in the set, so two slots of one
            // type fail here and cannot make up the count of 24 below.
            EXPECT_TRUE(types.insert(static_cast<int>(slot->soundClipType)).second) << "one slot per type";
            EXPECT_EQ(slot->gameObject().name(), SoundClipTypeName(slot->soundClipType));
        }
    }
    EXPECT_EQ(types.size(), 24u);
    EXPECT_EQ(am.enemyDeath.size(), 3u);
    EXPECT_GE(am.shieldHits.size(), 1u);
    EXPECT_GE(am.lightningSounds.size(), 1u);
    engine::AudioMixerGroup* fx = engine::AudioMixer::Default().FindGroup("FX");
    for (const AudioSource* s : EffectSources()) {
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(s->name());
        EXPECT_TRUE(s->clip);
        EXPECT_EQ(s->outputGroup, fx);
        EXPECT_FALSE(s->playOnAwake);
        // The two held sounds, told apart by address, must loop. The others must not, or a one-off
        // sound would go on without end.
        EXPECT_EQ(s->loop, s == am.bulletShotLoop.Get() || s == am.laserLoop.Get());
    }
    EXPECT_EQ(played.Total(), 0) << "nothing plays by itself";
}

TEST_F(Rig, TheManagersPlayTheRigsClips) {
    rig.audioManager->PlayUiSound(SoundClipType::Coins);
    rig.audioManager->PlayGameplaySound(SoundClipType::BattleshipEntry);
    rig.audioManager->PlayMotherShipDeath();
    // Fatal, because the lines below index the recording, which holds the plays in call order.
    ASSERT_EQ(audio.recorded().size(), 3u);
    EXPECT_EQ(audio.recorded()[0].source, "Coins");
    EXPECT_EQ(audio.recorded()[0].clip, "ui_coins");
    EXPECT_EQ(audio.recorded()[1].clip, "gameplay_battleship_entry");
    EXPECT_EQ(audio.recorded()[2].clip, "mothership_death");

    // The battle track is picked from the saved level, so the level is written before PlayTrack.
    // With five levels to a track, 7 / 5 gives 1, the second entry.
    engine::Prefs::SetInt(Management_Systems::GameDataKeys::LevelKey, 7);
    rig.musicManager->PlayTrack(TrackType::Battle);
    ASSERT_EQ(audio.recorded().size(), 4u);
    EXPECT_EQ(audio.recorded()[3].clip, "music_battle_2");
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(Rig, MusicTracksAreGentleLoopsOfAFewSeconds) {
    const BgMusicManager& mm = *rig.musicManager;
    ASSERT_EQ(mm.uiTracks.size(), 1u);
    ASSERT_GE(mm.battleTracks.size(), 3u);
    // The UI list goes in first and holds just one track, so index 0 is the UI track and the later
    // indexes are battle tracks.
    std::vector<MusicTrack> tracks;
    for (const auto& t : mm.uiTracks) tracks.push_back(*t);
    for (const auto& t : mm.battleTracks) tracks.push_back(*t);
    engine::AudioMixerGroup* music = engine::AudioMixer::Default().FindGroup("Music");
    std::set<std::string> clips;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const AudioSource& s = *tracks[i].source;
        SCOPED_TRACE(s.name());
        EXPECT_EQ(tracks[i].type, i == 0 ? TrackType::UI : TrackType::Battle);
        EXPECT_TRUE(s.loop);
        EXPECT_FALSE(s.playOnAwake);
        EXPECT_EQ(s.outputGroup, music);
        ASSERT_TRUE(s.clip);
        clips.insert(s.clip->name());
        EXPECT_GE(s.clip->length(), 3.0f);
        EXPECT_LE(s.clip->length(), 12.0f);
        const auto& x = s.clip->samples();
        float peak = 0.0f;
        // Summed in double, so that the small squares of a long clip are not lost to rounding as
        // the sum grows.
        double sum = 0.0;
        for (float v : x) {
            peak = std::max(peak, std::fabs(v));
            sum += double{v} * v;
        }
        const double rms = std::sqrt(sum / static_cast<double>(x.size()));
        EXPECT_LE(peak, 0.91f) << "below full scale (the music setting, a quarter by default, lowers it in the mix)";
        EXPECT_GT(rms, 0.03) << "audible";
        // Soft attacks and a clean seam: the loop starts and ends near silence, next to its peak.
        const std::size_t edge = engine::AudioClip::kSampleRate / 500;  // 2 ms
        // k counts inwards from both ends at once, covering the samples on either side of the loop
        // seam. With a peak of 0.9 they must stay under 0.18, since a jump there can be heard as a
        // click at each repeat.
        for (std::size_t k = 0; k < edge; ++k) {
            EXPECT_LT(std::fabs(x[k]), 0.2f * peak);
            EXPECT_LT(std::fabs(x[x.size() - 1 - k]), 0.2f * peak);
        }
    }
    EXPECT_EQ(clips.size(), tracks.size()) << "every track has its own music";
}

}  // namespace
