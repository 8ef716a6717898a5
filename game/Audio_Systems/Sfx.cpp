#include "game/Audio_Systems/Sfx.h"

#include "engine/core/Log.h"

namespace Audio_Systems::detail {

void WarnNoAudioManager() {
    static bool warned = false;
    if (!warned) engine::Log::Warning("The sound effects need the scene's AudioManager; they are skipped");
    warned = true;
}

}  // namespace Audio_Systems::detail
