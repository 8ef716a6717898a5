#include "game/Tutorial_Systems/ShowWithUpgradesPanel.h"

#include "engine/ui/Canvas.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/UiManager.h"

namespace Tutorial_Systems {

using Management_Systems::References;

void ShowWithUpgradesPanel::LateUpdate() {
    engine::CanvasGroup* g = group.Get();
    if (!g) return;
    auto* ui = References::UiManager.Get();
    engine::GameObject* panel = ui ? ui->upgradePanel.Get() : nullptr;
    g->SetAlpha(panel && panel->activeInHierarchy() ? 1.0f : 0.0f);
}

}  // namespace Tutorial_Systems
