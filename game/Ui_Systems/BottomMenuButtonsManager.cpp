/*
 * Returns each menu row to the normal look and highlights the rows of the requested type in the
 * same pass.
 */
#include "game/Ui_Systems/BottomMenuButtonsManager.h"

#include "engine/ui/Graphic.h"

namespace Ui_Systems {

void BottomMenuButtonsManager::HighlightButtons(BottomMenuButtonType buttonType, bool highlight) {
    for (BottomMenuButton& row : bottomMenuButtons) {
        row.icon->SetColor(normalColor);
        // Applies to the requested row too, so an open panel is switched off and on again.
        if (engine::GameObject* panel = row.panelObject.Get()) panel->SetActive(false);
        if (row.type == buttonType && highlight) {
            row.icon->SetColor(highlightColor);
            if (engine::GameObject* panel = row.panelObject.Get()) panel->SetActive(true);
        }
    }
}

}  // namespace Ui_Systems
