/*
 * Ties the group's alpha to the active state of the upgrades panel. Start subscribes to later
 * changes and also applies the present state once, since the event reports only changes. With no
 * panel, the group stays transparent.
 */
#include "game/Tutorial_Systems/ShowWithUpgradesPanel.h"

#include "engine/ui/Canvas.h"
#include "game/Helpers/ActiveStateEvents.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/UiManager.h"

namespace Tutorial_Systems {

using Management_Systems::References;

void ShowWithUpgradesPanel::Start() {
    auto* ui = References::UiManager.Get();
    engine::GameObject* panel = ui ? ui->upgradePanel.Get() : nullptr;
    if (panel)
        Helpers::ActiveStateEvents::Of(*panel).OnActiveChanged.AddListener(*this, [this](bool on) { Apply(on); });
    Apply(panel && panel->activeInHierarchy());
}

void ShowWithUpgradesPanel::Apply(bool panelShown) {
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(panelShown ? 1.0f : 0.0f);
}

}  // namespace Tutorial_Systems
