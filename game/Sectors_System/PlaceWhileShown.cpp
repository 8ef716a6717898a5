/*
 * Only the target's world position changes, on enable and on disable; its active state stays
 * untouched.
 */
#include "game/Sectors_System/PlaceWhileShown.h"

namespace Sectors_System {

void PlaceWhileShown::OnEnable() { target->transform().SetPosition(shownPlace); }

void PlaceWhileShown::OnDisable() {
    if (engine::GameObject* t = target.Get()) t->transform().SetPosition(hiddenPlace);
}

}  // namespace Sectors_System
