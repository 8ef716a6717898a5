#pragma once
// The one way to play a shared effect from another component: through the scene's
// AudioManager when it has one, else nothing (one warning per run). A sound is never a
// reason for a step to fail, so the caller goes on either way:
//   Audio_Systems::Sfx(&AudioManager::PlayerLaserEnd);
//   Audio_Systems::Sfx(&AudioManager::PlayUiSound, SoundClipType::Win);
#include <utility>

#include "game/Audio_Systems/AudioManager.h"
#include "game/Management_Systems/References.h"

namespace Audio_Systems {

namespace detail {
void WarnNoAudioManager();
}  // namespace detail

template <class... Params, class... Args>
void Sfx(void (AudioManager::*play)(Params...), Args&&... args) {
    if (AudioManager* audio = Management_Systems::References::AudioManager.Get()) {
        (audio->*play)(std::forward<Args>(args)...);
    } else {
        detail::WarnNoAudioManager();
    }
}

}  // namespace Audio_Systems
