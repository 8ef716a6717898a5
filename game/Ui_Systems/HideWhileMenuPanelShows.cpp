/*
 * Hides the group while at least one panel of the bottom menu is active, and brings it back when
 * none is.
 */
#include "game/Ui_Systems/HideWhileMenuPanelShows.h"

#include "engine/ui/Canvas.h"
#include "game/Helpers/ActiveStateEvents.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"

namespace Ui_Systems {

void HideWhileMenuPanelShows::Start() {
    for (const BottomMenuButton& row : menu->bottomMenuButtons) {
        if (engine::GameObject* panel = row.panelObject.Get())
            Helpers::ActiveStateEvents::Of(*panel).OnActiveChanged.AddListener(*this, [this](bool) { Apply(); });
    }
    Apply();
}

// Looks at all rows again on each event, because one panel closing does not tell whether another
// is open.
void HideWhileMenuPanelShows::Apply() {
    BottomMenuButtonsManager* m = menu.Get();
    engine::CanvasGroup* g = group.Get();
    if (!m || !g) return;
    bool shown = false;
    for (const BottomMenuButton& row : m->bottomMenuButtons) {
        if (const engine::GameObject* p = row.panelObject.Get(); p && p->activeSelf()) shown = true;
    }
    g->SetAlpha(shown ? 0.0f : 1.0f);
    // Alpha alone would leave the unseen group still catching clicks.
    g->blocksRaycasts = !shown;
    g->interactable = !shown;
}

}  // namespace Ui_Systems
