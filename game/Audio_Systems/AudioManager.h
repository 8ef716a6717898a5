#pragma once
// The scene's sound-effect hub: typed interface and gameplay slots, the firing sounds with
// their haptic pulses, the three random pools, the mothership, the laser and two booster
// sounds, most with a haptic preset.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "game/Audio_Systems/SoundClip.h"
#include "game/Audio_Systems/SoundClipType.h"

namespace Audio_Systems {

class AudioManager : public engine::Component {
public:
    using SourceRef = engine::Ref<engine::AudioSource>;

    std::vector<engine::Ref<SoundClip>> uiSounds;
    std::vector<engine::Ref<SoundClip>> gameplaySounds;
    std::vector<SourceRef> enemyDeath;
    std::vector<SourceRef> shieldHits;
    std::vector<SourceRef> lightningSounds;
    SourceRef bulletStart{"AudioManager.bulletStart"};
    SourceRef bulletEnd{"AudioManager.bulletEnd"};
    SourceRef bulletShotLoop{"AudioManager.bulletShotLoop"};
    SourceRef laserStart{"AudioManager.laserStart"};
    SourceRef laserEnd{"AudioManager.laserEnd"};
    SourceRef laserLoop{"AudioManager.laserLoop"};
    SourceRef motherShipDead{"AudioManager.motherShipDead"};
    SourceRef boosterUpgradeSound{"AudioManager.boosterUpgradeSound"};
    SourceRef boosterActivateSound{"AudioManager.boosterActivateSound"};

    // Every matching slot whose source is idle plays; then the selection preset, always.
    void PlayUiSound(SoundClipType soundType);
    // Every matching slot plays, busy or not; then the success preset.
    void PlayGameplaySound(SoundClipType soundType);
    void PlayShootingSound(bool playLoop);
    void PlayEnemyDeadSound();
    void PlayMotherShipDeath();
    void PlayShieldHitSound();
    void PlayLightningSound();
    void PlayerLaserStart();
    void PlayerLaserMidLoop();
    void StopLaserLoop();
    void PlayerLaserEnd();
    void PlayerBoosterUpgradeButtonSound();
    void PlayerBoosterActivateSound();

    // The firing pulses: one every 0.25 s of game time until stopped.
    engine::Routine PlayHapticLoop();
    bool hapticLoopRunning() const { return hapticRoutine_.IsRunning(); }

private:
    enum class Busy { Skip, Overlap };

    void PlaySlots(const std::vector<engine::Ref<SoundClip>>& slots, const char* listName, SoundClipType soundType,
                   Busy busy);
    // A random pool source: pitch in [0.95, 1], then the one-shot unless the idle test stops it.
    void PlayFromPool(std::vector<SourceRef>& pool, const char* poolName, Busy busy);
    void PlayPitched(const SourceRef& ref, const char* what, Busy busy, int index = -1);
    // The source, or null with one warning: the scene left it out.
    engine::AudioSource* Source(const SourceRef& ref, const char* what, int index = -1);
    // The source when it also has a clip, or null with one warning.
    engine::AudioSource* Playable(const SourceRef& ref, const char* what, int index = -1);
    bool HasClip(engine::AudioSource& source, const char* what, int index);
    static void OneShot(engine::AudioSource& source) { source.PlayOneShot(source.clip); }
    // Scene faults are reported the first time they are met, not on every kill.
    bool FirstFault(const void* place);

    engine::Coroutine hapticRoutine_;
    std::vector<const void*> reported_;
};

}  // namespace Audio_Systems
