#pragma once
// One sound slot: a type tag and the source that plays it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/Audio_Systems/SoundClipType.h"

namespace Audio_Systems {

// The enum value's name ("Coins"); "SoundClipType(?)" for a value outside the enum.
const char* SoundClipTypeName(SoundClipType type);

class SoundClip : public engine::Component {
public:
    SoundClipType soundClipType = SoundClipType::ButtonClick;
    // Left empty in the scene, the slot takes its own object's source at its start.
    engine::Ref<engine::AudioSource> audioSource{"SoundClip.audioSource"};

    void Start() override;
    // What the editor did whenever a value changed: the object is named after the type.
    void OnValidate();
};

}  // namespace Audio_Systems
