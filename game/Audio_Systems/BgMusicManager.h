#pragma once
// The scene's background music: one track at a time, the old one faded out and the new one
// faded in on game time; the battle track follows the saved level.
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "game/Audio_Systems/TrackType.h"

namespace Audio_Systems {

class BgMusicManager : public engine::Component {
public:
    struct MusicTrack {
        TrackType type = TrackType::UI;
        // Plays the track with its clip.
        engine::Ref<engine::AudioSource> source{"MusicTrack.source"};
    };

    // An empty entry is std::nullopt.
    std::vector<std::optional<MusicTrack>> uiTracks;
    // In their order of use.
    std::vector<std::optional<MusicTrack>> battleTracks;
    float defaultVolume = 0.8f;
    // Seconds of game time, once for the fade-out and again for the fade-in.
    float fadeDuration = 1.0f;
    // How many levels share one battle track; expected positive.
    int levelsPerTrackChange = 5;
    // The track that plays or was last started.
    std::optional<MusicTrack> currentTrack;
    // A stored volume below this counts as silent.
    float minVolume = 0.001f;
    // The fade-in target, from defaultVolume at the start.
    float currentVolume = 0.0f;

    void Start() override;
    // Logs every entry that cannot play.
    void ValidateTracks();
    // Fades the current track out and a track of that type in; a bad setup is logged and
    // leaves the music as it is.
    void PlayTrack(TrackType trackType);
    // The battle track index for a saved level (warns and gives 0 for a bad level or divisor).
    int BattleTrackIndex(int level) const;

    bool fading() const { return fadeRoutine_.IsRunning(); }

private:
    engine::Routine FadeTrack(MusicTrack newTrack);

    engine::Coroutine fadeRoutine_;
};

using MusicTrack = BgMusicManager::MusicTrack;

}  // namespace Audio_Systems
