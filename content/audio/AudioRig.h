#pragma once
// The sound content: the clips built from sounds.json, and the scene objects that play them.
#include "engine/core/Runtime.h"

namespace Audio_Systems {
class AudioManager;
class BgMusicManager;
}  // namespace Audio_Systems

namespace content {

// Builds every clip of sounds.json (on the data search path) and registers it by name; the
// count. Throws engine::DataError for bad data.
int RegisterSounds();

struct AudioRig {
    Audio_Systems::AudioManager* audioManager = nullptr;
    Audio_Systems::BgMusicManager* musicManager = nullptr;
};

// One "AudioManager" object with a child slot (SoundClip + AudioSource) for every sound type,
// the pools and the loops, routed to the default mixer's "FX" group; one "BgMusicManager"
// object with a UI track and the battle tracks in order, routed to "Music". Both go under
// `parent`. Works inside a scene build and on a live scene alike.
AudioRig BuildAudio(engine::Runtime& rt, engine::Transform* parent = nullptr);

}  // namespace content
