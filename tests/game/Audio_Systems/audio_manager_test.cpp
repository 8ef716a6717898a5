// The sound-effect hub: slots by type, the random pools, the firing loop with its pulses,
// the laser and the booster sounds, each with its haptic preset.
#include <gtest/gtest.h>

#include <algorithm>

#include <set>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"

using namespace Audio_Systems;
using engine::AudioSource;
using engine::HapticCall;
using engine::HapticPreset;
using engine::Haptics;
using kdtest::audio::HapticCount;
using kdtest::audio::MakeSource;
using kdtest::audio::Pulses;

namespace {

// Drives an AudioManager through its public calls and checks the outcome from two recordings:
// plays, looked up by the name of the source's object, and haptic calls. A test builds sources or
// slots, assigns them to the manager, mostly runs one frame with Started, then calls the manager
// and moves time on with Frames or Seconds. Names must therefore differ within a test, and clip
// lengths decide which sources are still busy at the next call.
struct Sfx : ::testing::Test {
    kdtest::Harness h;
    // Members are built in this order: audio needs the harness, played holds a reference to audio,
    // and am lives in the harness's runtime.
    engine::AudioSystem& audio = kdtest::audio::Recording(h);
    kdtest::audio::Played played{audio};
    AudioManager* am = h.rt().CreateGameObject("AudioManager")->AddComponent<AudioManager>();

    AudioSource* Source(const std::string& name, double seconds = 0.5, bool loop = false) {
        return MakeSource(h, name, seconds, loop);
    }
    // A slot whose source is its own object's, found at its start.
    SoundClip* Slot(SoundClipType type, const std::string& name, double seconds = 0.5) {
        AudioSource* s = Source(name, seconds);
        auto* slot = s->gameObject().AddComponent<SoundClip>();
        slot->soundClipType = type;
        return slot;
    }
    // One frame lets the components start. Call it after the slots are set up, because a slot
    // looks for its source at that point.
    void Started() { h.Frames(1); }
    int Presets(HapticPreset p) const { return HapticCount(HapticCall::Of(p)); }
    int Warnings() { return h.log().Count(engine::LogLevel::Warning); }
};

TEST_F(Sfx, UiSlotsOfTheTypeEachPlayWhenIdleAndTheSelectionPresetAlwaysFires) {
    SoundClip* coinsA = Slot(SoundClipType::Coins, "CoinsA");
    SoundClip* click = Slot(SoundClipType::ButtonClick, "Click");
    SoundClip* coinsB = Slot(SoundClipType::Coins, "CoinsB", 2.0);
    am->uiSounds = {coinsA, click, coinsB};
    coinsB->gameObject().GetComponent<AudioSource>()->playOnAwake = true;
    Started();
    EXPECT_EQ(coinsA->audioSource.Get(), coinsA->GetComponent<AudioSource>()) << "taken from its own object";
    EXPECT_FALSE(coinsB->audioSource->playOnAwake) << "a source found at start stops playing on start";

    am->PlayUiSound(SoundClipType::Coins);
    EXPECT_EQ(played.OneShots("CoinsA"), 1);
    EXPECT_EQ(played.OneShots("CoinsB"), 1) << "the walk does not stop at the first match";
    EXPECT_EQ(played.OneShots("Click"), 0);
    EXPECT_EQ(Presets(HapticPreset::Selection), 1);

    h.Seconds(1.0);  // A (0.5 s) has ended, B (2 s) still plays
    am->PlayUiSound(SoundClipType::Coins);
    EXPECT_EQ(played.OneShots("CoinsA"), 2);
    EXPECT_EQ(played.OneShots("CoinsB"), 1) << "a busy slot is skipped";
    EXPECT_EQ(Presets(HapticPreset::Selection), 2);

    am->PlayUiSound(SoundClipType::Win);  // no slot of that type
    // CoinsA twice and CoinsB once; the Win call adds a haptic but no sound.
    EXPECT_EQ(played.Total(), 3);
    EXPECT_EQ(Presets(HapticPreset::Selection), 3);
    EXPECT_EQ(Warnings(), 0) << "a type without slots is not a fault";
}

TEST_F(Sfx, ASlotSetInTheSceneKeepsItsSourceAndSettings) {
    AudioSource* shared = Source("Shared");
    shared->playOnAwake = true;
    SoundClip* slot = Slot(SoundClipType::DayInfo, "DayInfo");
    slot->GetComponent<AudioSource>()->playOnAwake = true;
    // Set before the first frame, so the slot finds it filled at its start. It then neither looks
    // up its own source nor clears playOnAwake on either one.
    slot->audioSource = shared;
    Started();
    EXPECT_EQ(slot->audioSource.Get(), shared);
    EXPECT_TRUE(shared->playOnAwake);
    EXPECT_TRUE(slot->GetComponent<AudioSource>()->playOnAwake) << "its own object's source is left alone";
}

TEST_F(Sfx, GameplaySlotsOverlapAndFireTheSuccessPreset) {
    am->gameplaySounds = {Slot(SoundClipType::NewCityEntry, "NewCity", 2.0)};
    Started();
    am->PlayGameplaySound(SoundClipType::NewCityEntry);
    am->PlayGameplaySound(SoundClipType::NewCityEntry);
    EXPECT_EQ(played.OneShots("NewCity"), 2);
    // No time passes between the two calls, so both one-shots sound at once on one source.
    EXPECT_EQ(am->gameplaySounds[0]->audioSource->voiceCount(), 2);
    EXPECT_EQ(Presets(HapticPreset::Success), 2);
    EXPECT_EQ(Presets(HapticPreset::Selection), 0);
}

TEST_F(Sfx, SceneFaultsWarnOncePlayNothingAndKeepTheHaptic) {
    SoundClip* noClip = Slot(SoundClipType::Coins, "NoClip", 0);
    SoundClip* gone = Slot(SoundClipType::Coins, "Gone");
    SoundClip* noSource = h.rt().CreateGameObject("NoSource")->AddComponent<SoundClip>();
    noSource->soundClipType = SoundClipType::Coins;
    SoundClip* good = Slot(SoundClipType::Coins, "Good");
    // The working slot comes last, so each faulty entry must be passed over for it to play.
    am->uiSounds = {noClip, gone, noSource, good};
    Started();
    h.rt().Destroy(&gone->gameObject());
    // The object is destroyed after the slots have started, and this frame lets that take effect.
    // The manager's list keeps the entry, now empty.
    h.Frames(1);
    // Taken after the start, so warnings logged while starting don't enter the difference below.
    const int before = Warnings();

    for (int i = 0; i < 3; ++i) {
        am->PlayUiSound(SoundClipType::Coins);
        am->PlayEnemyDeadSound();  // empty pool
        am->PlayLightningSound();
        am->PlayerLaserMidLoop();  // no laser loop set
        // Longer than the 0.5 s clip, so the good slot is idle again in each round.
        h.Seconds(0.6);
    }
    EXPECT_EQ(played.Total(), 3) << "only the sound slot plays";
    EXPECT_EQ(played.OneShots("Good"), 3);
    EXPECT_EQ(Warnings() - before, 6) << "no clip, empty entry, no source, two empty pools, no loop: once each";
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "enemyDeath is empty"));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "has no clip"));
    // Three rounds give three of each preset, though the two pools are empty: the haptic doesn't
    // depend on a sound being played.
    EXPECT_EQ(Presets(HapticPreset::Selection), 3);
    EXPECT_EQ(Presets(HapticPreset::MediumImpact), 3);
    EXPECT_EQ(Presets(HapticPreset::LightImpact), 3);
}

// One row per random sound. The lambdas capture nothing, so they fit plain function pointers and
// get the manager as an argument. idleTest says whether a busy source is passed over without a
// one-shot.
struct PoolCase {
    const char* name;
    void (*play)(AudioManager&);
    std::vector<AudioManager::SourceRef>* (*pool)(AudioManager&);  // null: the mothership
    bool idleTest;
    HapticPreset preset;
};

TEST_F(Sfx, PoolsPickAnyEntryRepitchBusySourcesAndFollowTheirIdleRule) {
    const PoolCase cases[] = {
        {"enemyDeath", [](AudioManager& a) { a.PlayEnemyDeadSound(); }, [](AudioManager& a) { return &a.enemyDeath; },
         true, HapticPreset::MediumImpact},
        {"shieldHits", [](AudioManager& a) { a.PlayShieldHitSound(); }, [](AudioManager& a) { return &a.shieldHits; },
         true, HapticPreset::HeavyImpact},
        {"lightning", [](AudioManager& a) { a.PlayLightningSound(); },
         [](AudioManager& a) { return &a.lightningSounds; }, false, HapticPreset::LightImpact},
        {"mothership", [](AudioManager& a) { a.PlayMotherShipDeath(); }, nullptr, true, HapticPreset::MediumImpact},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = c.name;
        std::vector<AudioSource*> sources;
        // No frame runs in this test, so a ten-second clip, once started, stays busy for the rest
        // of its case.
        for (int i = 0; i < (c.pool ? 3 : 1); ++i) sources.push_back(Source(base + std::to_string(i), 10.0));
        if (c.pool) {
            c.pool(*am)->assign(sources.begin(), sources.end());
        } else {
            am->motherShipDead = sources[0];
        }
        Haptics::ClearRecorded();
        audio.ClearRecorded();

        // Forty calls on ten-second clips: every source gets busy after its first pick.
        std::set<std::string> picked;
        for (int i = 0; i < 40; ++i) {
            std::vector<float> before;
            for (AudioSource* s : sources) before.push_back(s->pitch);
            c.play(*am);
            int changed = 0;
            for (std::size_t k = 0; k < sources.size(); ++k) {
                const float p = sources[k]->pitch;
                // The pitch change reveals which source was drawn. One-shots could not, since
                // under the idle rule a busy source that is drawn leaves no record.
                if (p != before[k]) {
                    ++changed;
                    picked.insert(sources[k]->name());
                }
                EXPECT_GE(p, 0.95f);
                EXPECT_LE(p, 1.0f);
            }
            EXPECT_EQ(changed, 1) << "the drawn source is repitched, busy or not";
        }
        // With three entries and even draws, the chance that one is missed in 40 calls is about 3
        // * (2/3)^40, under one in a million.
        EXPECT_EQ(picked.size(), sources.size()) << "every entry can be drawn, busy ones repitched";
        int oneShots = 0;
        for (AudioSource* s : sources) oneShots += played.OneShots(s->name());
        if (c.idleTest) {
            // Three one-shots for a pool and one for the mothership, while the haptic still fires
            // on all 40 calls.
            EXPECT_EQ(oneShots, static_cast<int>(sources.size())) << "a busy source plays nothing";
        } else {
            EXPECT_EQ(oneShots, 40) << "lightning overlaps on a busy source";
        }
        EXPECT_EQ(HapticCount(HapticCall::Of(c.preset)), 40);
        EXPECT_EQ(static_cast<int>(Haptics::Recorded().size()), 40);
        for (AudioSource* s : sources) s->Stop();
    }
}

TEST_F(Sfx, FiringLoopRestartsKeepsOnePulseRoutineAndPulsesOnGameTime) {
    am->bulletStart = Source("BulletStart", 0.1);
    am->bulletShotLoop = Source("BulletLoop", 0.4, true);
    am->bulletEnd = Source("BulletEnd", 0.1);
    Started();

    am->PlayShootingSound(true);
    EXPECT_TRUE(am->bulletShotLoop->isPlaying());
    EXPECT_GE(am->bulletShotLoop->pitch, 0.9f);
    EXPECT_LE(am->bulletShotLoop->pitch, 1.0f);
    EXPECT_EQ(played.Plays("BulletLoop"), 1);
    EXPECT_EQ(played.OneShots("BulletStart"), 1);
    EXPECT_EQ(Pulses(), 1) << "the first pulse comes at once";

    // Fifteen frames make 0.25 s, so a frame is 1/60 s. The check after 14 frames shows that the
    // second pulse doesn't come early.
    h.Frames(14);
    EXPECT_EQ(Pulses(), 1);
    h.Frames(1);  // 0.25 s
    EXPECT_EQ(Pulses(), 2);

    am->PlayShootingSound(true);  // the start one-shot (0.1 s) has ended
    EXPECT_EQ(played.Plays("BulletLoop"), 2) << "restarted from its beginning";
    EXPECT_EQ(played.OneShots("BulletStart"), 2);
    am->PlayShootingSound(true);
    EXPECT_EQ(played.OneShots("BulletStart"), 2) << "the start one-shot still plays";
    EXPECT_EQ(Pulses(), 2) << "no second routine, no extra pulse";
    // The third pulse is due 15 frames after the second, so the two calls between them did not
    // reset the running routine's wait.
    h.Frames(15);
    EXPECT_EQ(Pulses(), 3);

    engine::Time::SetTimeScale(0.0f);
    h.Frames(60);  // frame time stands still while paused
    EXPECT_EQ(Pulses(), 3) << "the pulses stand still while paused";
    engine::Time::SetTimeScale(1.0f);
    // A full 15 frames are needed, because the 60 paused ones added nothing to the wait.
    h.Frames(15);
    EXPECT_EQ(Pulses(), 4);

    am->PlayShootingSound(false);
    EXPECT_FALSE(am->bulletShotLoop->isPlaying());
    EXPECT_FALSE(am->hapticLoopRunning());
    EXPECT_EQ(played.OneShots("BulletEnd"), 1);
    EXPECT_GE(am->bulletEnd->pitch, 0.9f);
    EXPECT_LE(am->bulletEnd->pitch, 1.0f);
    // A routine still running would add four pulses in this second. The wait also lets the 0.1 s
    // end sound finish, so the next stop can play it.
    h.Seconds(1.0);
    EXPECT_EQ(Pulses(), 4);

    am->PlayShootingSound(false);  // not firing: only the end one-shot
    EXPECT_EQ(played.OneShots("BulletEnd"), 2);
    am->PlayShootingSound(false);
    EXPECT_EQ(played.OneShots("BulletEnd"), 2) << "its source is still busy";
    EXPECT_EQ(played.Plays("BulletLoop"), 3) << "a stop starts no loop";
    EXPECT_EQ(static_cast<int>(Haptics::Recorded().size()), Pulses()) << "the firing one-shots fire no preset";

    // Both pitches spread over [0.9, 1].
    float loopLow = 1, endLow = 1;
    // No frame passes in the loop, so the end source stays busy, and its pitch must be redrawn
    // even on calls that play nothing. With even draws, 40 values all at 0.93 or above have a
    // chance of 0.7^40, under one in a million.
    for (int i = 0; i < 40; ++i) {
        am->PlayShootingSound(true);
        loopLow = std::min(loopLow, am->bulletShotLoop->pitch);
        am->PlayShootingSound(false);
        endLow = std::min(endLow, am->bulletEnd->pitch);
    }
    EXPECT_GE(loopLow, 0.9f);
    EXPECT_LT(loopLow, 0.93f);
    EXPECT_GE(endLow, 0.9f);
    EXPECT_LT(endLow, 0.93f);
}

TEST_F(Sfx, PulsesComeBackAfterTheManagerWasSwitchedOffAndOn) {
    am->bulletShotLoop = Source("BulletLoop", 0.4, true);
    Started();
    am->PlayShootingSound(true);
    // The routine ends here without a PlayShootingSound(false). The manager must not go on
    // counting it as running, or the next start would bring no pulses.
    am->gameObject().SetActive(false);  // ends its routines
    am->gameObject().SetActive(true);
    Haptics::ClearRecorded();
    am->PlayShootingSound(true);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_TRUE(am->hapticLoopRunning());
}

TEST_F(Sfx, LaserStartLoopAndEnd) {
    am->laserStart = Source("LaserStart", 0.6);
    am->laserLoop = Source("LaserLoop", 1.0, true);
    am->laserEnd = Source("LaserEnd", 0.4);
    Started();

    am->PlayerLaserStart();
    am->PlayerLaserStart();
    EXPECT_EQ(played.OneShots("LaserStart"), 2) << "no idle test";
    EXPECT_EQ(am->laserStart->pitch, 1.0f);
    EXPECT_EQ(Presets(HapticPreset::Success), 2);

    am->PlayerLaserMidLoop();
    h.Seconds(2.5);
    EXPECT_TRUE(am->laserLoop->isPlaying()) << "loops until stopped";
    am->PlayerLaserEnd();
    EXPECT_FALSE(am->laserLoop->isPlaying());
    EXPECT_EQ(played.OneShots("LaserEnd"), 1);
    EXPECT_EQ(Presets(HapticPreset::Warning), 1);

    am->PlayerLaserMidLoop();
    am->StopLaserLoop();
    EXPECT_FALSE(am->laserLoop->isPlaying());
    EXPECT_EQ(played.Plays("LaserLoop"), 2);
    // Two Success from the starts and one Warning from the end; StopLaserLoop adds none either.
    EXPECT_EQ(static_cast<int>(Haptics::Recorded().size()), 3) << "the loop fires no preset";
}

TEST_F(Sfx, PauseStopsTheLaserLoopThroughTheRegistry) {
    am->laserLoop = Source("LaserLoop", 1.0, true);
    auto* gm = h.rt().CreateGameObject("GameManager")->AddComponent<Management_Systems::GameManager>();
    // Nothing in the test links the game manager to the audio manager. The pause has to find it
    // through this object, which is therefore created before the starting frame.
    h.rt().CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
    Started();
    am->PlayerLaserMidLoop();
    gm->PauseGame(false);
    EXPECT_FALSE(am->laserLoop->isPlaying());
}

TEST_F(Sfx, BoosterSounds) {
    am->boosterUpgradeSound = Source("BoosterUpgrade", 1.0);
    am->boosterActivateSound = Source("BoosterActivate", 1.0);
    Started();

    am->PlayerBoosterUpgradeButtonSound();
    am->PlayerBoosterUpgradeButtonSound();
    EXPECT_EQ(played.OneShots("BoosterUpgrade"), 2) << "no idle test";
    EXPECT_EQ(am->boosterUpgradeSound->pitch, 1.0f);

    am->PlayerBoosterActivateSound();
    const float pitch = am->boosterActivateSound->pitch;
    EXPECT_GE(pitch, 0.95f);
    EXPECT_LE(pitch, 1.2f);
    EXPECT_EQ(played.OneShots("BoosterActivate"), 1);
    am->PlayerBoosterActivateSound();
    EXPECT_EQ(played.OneShots("BoosterActivate"), 1);
    // Unlike the pools, which repitch a busy source, this sound leaves it alone until it has
    // ended.
    EXPECT_EQ(am->boosterActivateSound->pitch, pitch) << "not even the pitch changes while it plays";
    h.Seconds(1.1);
    am->PlayerBoosterActivateSound();
    EXPECT_EQ(played.OneShots("BoosterActivate"), 2);
    EXPECT_TRUE(Haptics::Recorded().empty());
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        // Outlasts the 1.0 s clip, so the source is idle and each call draws a new pitch. Without
        // the wait, highest would see the same value again and again.
        h.Seconds(1.1);
        am->PlayerBoosterActivateSound();
        highest = std::max(highest, am->boosterActivateSound->pitch);
    }
    EXPECT_LE(highest, 1.2f);
    EXPECT_GT(highest, 1.15f) << "up to 1.2";
}

}  // namespace
