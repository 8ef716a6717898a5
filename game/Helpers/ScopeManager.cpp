/*
 * Restores, applies and toggles the scope setting. SetScopeState is the common path for start-up
 * and toggling.
 */
#include "game/Helpers/ScopeManager.h"

#include "engine/core/Prefs.h"
#include "engine/ui/Graphic.h"

namespace Helpers {

// Applies the stored value without saving, so a default is not written to the preferences.
void ScopeManager::Start() { SetScopeState(engine::Prefs::GetInt(scopeStateKey, defaultState ? 1 : 0) == 1, false); }

void ScopeManager::SetScopeState(bool state, bool save) {
    scopeObject->SetActive(state);
    iconColor->SetColor(state ? enabledColor : defaultColor);
    if (!save) return;
    engine::Prefs::SetInt(scopeStateKey, state ? 1 : 0);
    engine::Prefs::Save();
}

// The scope object's active flag is itself the current state, with no second copy to keep in step.
void ScopeManager::ToggleScope() { SetScopeState(!scopeObject->activeSelf(), true); }

bool ScopeManager::IsScopeEnabled() const { return scopeObject->activeSelf(); }

}  // namespace Helpers
