/*
 * Looks the audio manager up afresh on every call and hands the sound over. The warning flag lasts
 * the whole process, so later scenes without a manager stay silent.
 */
#include "game/Ui_Systems/UiSound.h"

#include "engine/core/Log.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Management_Systems/References.h"

namespace Ui_Systems {

void PlayUiSound(Audio_Systems::SoundClipType type) {
    if (auto* audio = Management_Systems::References::AudioManager.Get()) {
        audio->PlayUiSound(type);
        return;
    }
    static bool warned = false;
    if (!warned) engine::Log::Warning("The interface sounds need the scene's AudioManager; they are skipped");
    warned = true;
}

}  // namespace Ui_Systems
