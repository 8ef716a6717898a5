/*
 * Passes restoreAmount on to ShieldsManager, which restores the listed segments and recomputes the
 * shown total in the same call.
 */
#include "game/Player_Booster_Systems/Mechanics/RestoreShields.h"

#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"

namespace Player_Booster_Systems::Mechanics {

void RestoreShields::StartRestoration() {
    Management_Systems::References::ShieldsManager->RestoreAllShields(restoreAmount);
}

}  // namespace Player_Booster_Systems::Mechanics
