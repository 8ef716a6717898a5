#include "game/Ui_Systems/HideWhileMenuPanelShows.h"

#include "engine/ui/Canvas.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"

namespace Ui_Systems {

void HideWhileMenuPanelShows::LateUpdate() {
    bool shown = false;
    for (const BottomMenuButton& row : menu->bottomMenuButtons) {
        if (const engine::GameObject* p = row.panelObject.Get(); p && p->activeSelf()) shown = true;
    }
    group->SetAlpha(shown ? 0.0f : 1.0f);
    group->blocksRaycasts = !shown;
    group->interactable = !shown;
}

}  // namespace Ui_Systems
