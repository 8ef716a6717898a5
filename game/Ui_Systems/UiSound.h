#pragma once
// Interface sounds of the widgets: through the registry's audio manager, skipped (with one
// warning) in a scene that has none, so a missing manager never stops a panel or a button.
#include "game/Audio_Systems/SoundClipType.h"

namespace Ui_Systems {

void PlayUiSound(Audio_Systems::SoundClipType type);

}  // namespace Ui_Systems
