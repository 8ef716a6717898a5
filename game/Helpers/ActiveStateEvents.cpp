/*
 * Turns the enable and disable steps into one bool event; Of reuses an existing component, so
 * listeners share one event.
 */
#include "game/Helpers/ActiveStateEvents.h"

namespace Helpers {

void ActiveStateEvents::OnEnable() { OnActiveChanged.Invoke(true); }
void ActiveStateEvents::OnDisable() { OnActiveChanged.Invoke(false); }

ActiveStateEvents& ActiveStateEvents::Of(engine::GameObject& g) {
    if (auto* events = g.GetComponent<ActiveStateEvents>()) return *events;
    return *g.AddComponent<ActiveStateEvents>();
}

}  // namespace Helpers
