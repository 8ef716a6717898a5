/*
 * Turns game events into one-shot or looping sounds, usually with a haptic preset. Public calls
 * resolve their source through Playable, which checks the reference first and the clip second, and
 * then start it with OneShot or Play. Where a method has a haptic, it runs even when the sound was
 * skipped or its source is missing. Faults go through FirstFault, whose list of addresses is
 * shared by all the checks, so a broken scene entry warns once and then stays silent.
 */
#include "game/Audio_Systems/AudioManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"

namespace Audio_Systems {

using engine::AudioSource;
using engine::HapticPreset;
using engine::Haptics;
using engine::Log;
using engine::Random;

// The address is the identity: a reference for a missing source, the source itself for a missing
// clip, a slot or a pool for an empty one. Entries are not removed here, and list elements that
// move in memory count as new places.
bool AudioManager::FirstFault(const void* place) {
    if (std::find(reported_.begin(), reported_.end(), place) != reported_.end()) return false;
    reported_.push_back(place);
    return true;
}

AudioSource* AudioManager::Source(const SourceRef& ref, const char* what, int index) {
    if (AudioSource* s = ref.Get()) return s;
    if (FirstFault(&ref)) {
        if (index < 0) {
            Log::Warning("AudioManager on '{0}': {1} has no audio source; it plays nothing", name(), what);
        } else {
            Log::Warning("AudioManager on '{0}': {1} entry {2} has no audio source; it plays nothing", name(), what,
                         index);
        }
    }
    return nullptr;
}

// Keyed on the source and not on the reference, so two entries that share one source without a
// clip give a single warning.
bool AudioManager::HasClip(AudioSource& source, const char* what, int index) {
    if (source.clip) return true;
    if (FirstFault(&source)) {
        if (index < 0) {
            Log::Warning("AudioManager on '{0}': {1} ('{2}') has no clip; it plays nothing", name(), what,
                         source.name());
        } else {
            Log::Warning("AudioManager on '{0}': {1} entry {2} ('{3}') has no clip; it plays nothing", name(), what,
                         index, source.name());
        }
    }
    return false;
}

AudioSource* AudioManager::Playable(const SourceRef& ref, const char* what, int index) {
    AudioSource* s = Source(ref, what, index);
    return s && HasClip(*s, what, index) ? s : nullptr;
}

void AudioManager::PlaySlots(const std::vector<engine::Ref<SoundClip>>& slots, const char* listName,
                             SoundClipType soundType, Busy busy) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SoundClip* slot = slots[i].Get();
        // Tested before the type, so an empty slot is reported whichever sound was asked for.
        if (!slot) {
            if (FirstFault(&slots[i])) {
                Log::Warning("AudioManager on '{0}': {1} entry {2} is empty; it plays nothing", name(), listName, i);
            }
            continue;
        }
        if (slot->soundClipType != soundType) continue;
        AudioSource* source = Playable(slot->audioSource, listName, static_cast<int>(i));
        if (!source) continue;
        // Skips this slot only; later slots of the same type still get their turn.
        if (busy == Busy::Skip && source->isPlaying()) continue;
        OneShot(*source);
    }
}

void AudioManager::PlayUiSound(SoundClipType soundType) {
    PlaySlots(uiSounds, "uiSounds", soundType, Busy::Skip);
    Haptics::PlayPreset(HapticPreset::Selection);
}

void AudioManager::PlayGameplaySound(SoundClipType soundType) {
    PlaySlots(gameplaySounds, "gameplaySounds", soundType, Busy::Overlap);
    Haptics::PlayPreset(HapticPreset::Success);
}

// A negative index means a single field, not a list entry, and leaves the entry number out of the
// warnings.
void AudioManager::PlayPitched(const SourceRef& ref, const char* what, Busy busy, int index) {
    AudioSource* source = Playable(ref, what, index);
    if (!source) return;
    // Also on a busy source: the sound still playing on it changes pitch.
    source->pitch = Random::Range(0.95f, 1.0f);
    if (busy == Busy::Skip && source->isPlaying()) return;
    OneShot(*source);
}

void AudioManager::PlayFromPool(std::vector<SourceRef>& pool, const char* poolName, Busy busy) {
    // Must come before the draw below, as an empty pool has no index to pick.
    if (pool.empty()) {
        if (FirstFault(&pool)) Log::Warning("AudioManager on '{0}': {1} is empty; it plays nothing", name(), poolName);
        return;
    }
    const std::size_t index = Random::Index(pool.size());
    // If the picked entry cannot play, this call is silent; no other entry is tried.
    PlayPitched(pool[index], poolName, busy, static_cast<int>(index));
}

void AudioManager::PlayEnemyDeadSound() {
    PlayFromPool(enemyDeath, "enemyDeath", Busy::Skip);
    Haptics::PlayPreset(HapticPreset::MediumImpact);
}

void AudioManager::PlayShieldHitSound() {
    PlayFromPool(shieldHits, "shieldHits", Busy::Skip);
    Haptics::PlayPreset(HapticPreset::HeavyImpact);
}

void AudioManager::PlayLightningSound() {
    PlayFromPool(lightningSounds, "lightningSounds", Busy::Overlap);
    Haptics::PlayPreset(HapticPreset::LightImpact);
}

void AudioManager::PlayMotherShipDeath() {
    PlayPitched(motherShipDead, "motherShipDead", Busy::Skip);
    Haptics::PlayPreset(HapticPreset::MediumImpact);
}

// Meant for changes of the firing state: a repeated true restarts the loop sound, while the
// running pulses carry on undisturbed. The loop and the start sound are independent, so either one
// can be missing and the other still plays.
void AudioManager::PlayShootingSound(bool playLoop) {
    if (playLoop) {
        AudioSource* loop = Playable(bulletShotLoop, "bulletShotLoop");
        if (loop) loop->pitch = Random::Range(0.9f, 1.0f);
        if (AudioSource* start = Playable(bulletStart, "bulletStart"); start && !start->isPlaying()) OneShot(*start);
        if (loop) loop->Play();  // from its beginning, also when it already plays
        // A handle whose routine ended with a disable counts as none, or the pulses would never come back.
        if (!hapticRoutine_.IsRunning()) hapticRoutine_ = StartCoroutine(PlayHapticLoop());
        return;
    }
    // Source and not Playable: stopping needs no clip, and a loop whose clip was taken away must
    // still stop.
    if (AudioSource* loop = Source(bulletShotLoop, "bulletShotLoop")) loop->Stop();
    if (hapticRoutine_) {
        StopCoroutine(hapticRoutine_);
        // Clears the handle, so a second stop finds no routine to end.
        hapticRoutine_ = engine::Coroutine{};
    }
    if (AudioSource* end = Playable(bulletEnd, "bulletEnd")) {
        // Set before the idle test, so an end sound still playing also changes pitch.
        end->pitch = Random::Range(0.9f, 1.0f);
        if (!end->isPlaying()) OneShot(*end);
    }
}

// The first pulse comes at once, then about four per second of game time. The loop has no exit of
// its own; PlayShootingSound(false) ends it through the handle.
engine::Routine AudioManager::PlayHapticLoop() {
    while (true) {
        Haptics::PlayEmphasis(0.2f, 0.0f);
        co_await engine::WaitForSeconds(0.25f);
    }
}

void AudioManager::PlayerLaserStart() {
    if (AudioSource* start = Playable(laserStart, "laserStart")) OneShot(*start);
    Haptics::PlayPreset(HapticPreset::Success);
}

void AudioManager::PlayerLaserMidLoop() {
    if (AudioSource* loop = Playable(laserLoop, "laserLoop")) loop->Play();
}

void AudioManager::StopLaserLoop() {
    if (AudioSource* loop = Source(laserLoop, "laserLoop")) loop->Stop();
}

void AudioManager::PlayerLaserEnd() {
    // The loop stops before the end sound starts, also when the end sound cannot play.
    StopLaserLoop();
    if (AudioSource* end = Playable(laserEnd, "laserEnd")) OneShot(*end);
    Haptics::PlayPreset(HapticPreset::Warning);
}

void AudioManager::PlayerBoosterUpgradeButtonSound() {
    if (AudioSource* s = Playable(boosterUpgradeSound, "boosterUpgradeSound")) OneShot(*s);
}

void AudioManager::PlayerBoosterActivateSound() {
    AudioSource* s = Playable(boosterActivateSound, "boosterActivateSound");
    // The idle test comes before the pitch change, so unlike in PlayPitched a sound in progress
    // keeps its pitch.
    if (!s || s->isPlaying()) return;
    s->pitch = Random::Range(0.95f, 1.2f);
    OneShot(*s);
}

}  // namespace Audio_Systems
