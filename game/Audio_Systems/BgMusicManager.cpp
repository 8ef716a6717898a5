/*
 * Picks a music track by type or saved level and crosses over to it in a coroutine. PlayTrack
 * checks the choice before it touches the running fade, then replaces that fade with a new
 * FadeTrack, so one routine at a time drives the volumes. FadeTrack lowers the current track,
 * stops it, makes the new one current and raises it to currentVolume. Start must run first, since
 * currentVolume is 0 until then and a fade-in would end in silence.
 */
#include "game/Audio_Systems/BgMusicManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"

namespace Audio_Systems {

using engine::AudioSource;
using engine::Log;

namespace {

bool Playable(const BgMusicManager::MusicTrack& track) {
    const AudioSource* s = track.source.Get();
    return s && s->clip;
}

// The frame's game time; a pause set earlier in this frame already holds the fade.
float FadeStep() { return engine::Time::timeScale() > 0.0f ? engine::Time::deltaTime() : 0.0f; }

}  // namespace

void BgMusicManager::Start() {
    currentVolume = defaultVolume;
    ValidateTracks();
}

// Only logs and changes nothing. UI entries that are empty or have no source pass without a
// message; battle entries are reported for both.
void BgMusicManager::ValidateTracks() {
    for (const auto& entry : uiTracks) {
        if (!entry) continue;
        const AudioSource* s = entry->source.Get();
        if (s && !s->clip) Log::Error("BgMusicManager: a UI track of type {0} has no clip", TrackTypeName(entry->type));
    }
    for (const auto& entry : battleTracks) {
        if (!entry) {
            Log::Error("Found null Battle track!");
            continue;
        }
        const AudioSource* s = entry->source.Get();
        if (!s) {
            Log::Error("BgMusicManager: a battle track of type {0} has no source", TrackTypeName(entry->type));
        } else if (!s->clip) {
            Log::Error("BgMusicManager: a battle track of type {0} has no clip", TrackTypeName(entry->type));
        }
    }
}

// Levels are grouped by integer division and the groups wrap around the list. With 5 levels per
// change and 3 tracks, level 12 gives 12 / 5 = 2, and level 17 gives 3 % 3 = 0. An empty list also
// gives 0, which is no valid index, so callers must test for that first, as PlayTrack does.
int BgMusicManager::BattleTrackIndex(int level) const {
    const int count = static_cast<int>(battleTracks.size());
    if (count == 0) return 0;
    if (levelsPerTrackChange <= 0) {
        Log::Warning(
            "BgMusicManager: levelsPerTrackChange is {0}, expected a positive number; the first battle track plays",
            levelsPerTrackChange);
        return 0;
    }
    if (level < 0) {
        Log::Warning("BgMusicManager: the saved level is {0}, expected 0 or more; the first battle track plays", level);
        return 0;
    }
    return (level / levelsPerTrackChange) % count;
}

void BgMusicManager::PlayTrack(TrackType trackType) {
    const MusicTrack* chosen = nullptr;
    if (trackType == TrackType::Battle) {
        if (battleTracks.empty()) {
            Log::Warning("No battle tracks available.");
        } else {
            const int level = engine::Prefs::GetInt(Management_Systems::GameDataKeys::LevelKey, 0);
            const auto& entry = battleTracks[static_cast<std::size_t>(BattleTrackIndex(level))];
            if (entry) chosen = &*entry;
        }
    } else {
        auto it = std::find_if(uiTracks.begin(), uiTracks.end(),
                               [trackType](const auto& e) { return e && e->type == trackType; });
        if (it == uiTracks.end()) {
            Log::Warning("No UI track found for type {0}", TrackTypeName(trackType));
        } else {
            chosen = &**it;
            Log::Info("UI track found for type {0}, source {1}", TrackTypeName(trackType),
                      chosen->source ? "assigned" : "null");
        }
    }
    if (!chosen || !Playable(*chosen)) {
        Log::Error("Track of type {0} not found or has invalid setup (null source or clip).", TrackTypeName(trackType));
        return;
    }
    AudioSource& source = *chosen->source;
    // Counts when the chosen track is also the current one: its fade-out would otherwise start
    // from, and restore, a near-zero volume.
    if (source.volume < minVolume) source.volume = defaultVolume;
    // A fade cut short leaves its volume where it was, and the new fade starts from there without
    // a jump.
    if (fadeRoutine_) StopCoroutine(fadeRoutine_);
    fadeRoutine_ = StartCoroutine(FadeTrack(*chosen));
}

// The track is taken by value, so the routine keeps its own copy across frames even if the lists
// change.
engine::Routine BgMusicManager::FadeTrack(MusicTrack newTrack) {
    if (!newTrack.source) {
        Log::Error("Cannot fade null track or track with null source!");
        co_return;
    }
    // One step per frame on game time: while paused t stands still and the old track keeps its volume.
    if (currentTrack && currentTrack->source) {
        const engine::Ref<AudioSource> old = currentTrack->source;
        const float v = old->volume;
        float t = 0.0f;
        while (t < fadeDuration) {
            // Fetched again each frame because the source may go away while the routine waits.
            AudioSource* s = old.Get();
            if (!s) break;
            // With v = 0.8 and a 1 s fade, t = 0.25 gives 0.8 * 0.75 = 0.6. A fadeDuration of 0
            // never enters the loop, so nothing divides by zero.
            s->volume = v * (1.0f - std::clamp(t / fadeDuration, 0.0f, 1.0f));
            t += FadeStep();
            co_await engine::NextFrame();
        }
        if (AudioSource* s = old.Get()) {
            // Stop comes first, so the restored volume is not heard.
            s->Stop();
            s->volume = v;
        }
    }
    currentTrack = newTrack;
    if (!currentTrack->source) {
        Log::Error("New track or its source became null during transition!");
        co_return;
    }
    // Silenced before Play, so the track does not start with a burst at its stored volume.
    currentTrack->source->volume = 0.0f;
    currentTrack->source->Play();
    float t = 0.0f;
    while (t < fadeDuration && currentTrack && currentTrack->source) {
        currentTrack->source->volume = currentVolume * std::clamp(t / fadeDuration, 0.0f, 1.0f);
        t += FadeStep();
        co_await engine::NextFrame();
    }
    // The loop's last step lies below the target, so the exact volume is set here.
    if (currentTrack && currentTrack->source) currentTrack->source->volume = currentVolume;
}

}  // namespace Audio_Systems
