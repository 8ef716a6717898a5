/*
 * Shows one upgrade's level and price on a button and passes clicks on to whoever supplied the
 * callback. Initialize stores that callback and draws the first texts, UpdateDisplay redraws them
 * after a change, and SetInteractable switches look and clickability together. The button keeps no
 * level or cost of its own: both arrive as arguments.
 */
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeButton.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeConfig.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"

namespace Player_Booster_Systems::Ship_Systems {

using Management_Systems::References;

void UpgradeButton::Awake() {
    // A purchase must not stop halfway on a missing label, so each part is optional at run
    // time; a scene that leaves one out is told once here.
    if (!button) engine::Log::Error("UpgradeButton '{0}' has no button", gameObject().name());
    if (!costText || !levelText)
        engine::Log::Warning("UpgradeButton '{0}' lacks its cost or level text", gameObject().name());
}

void UpgradeButton::OnClicked() {
    // A click before a callback is set does nothing.
    if (onUpgradeClicked) onUpgradeClicked(upgradeType);
}

void UpgradeButton::Initialize(int currentLevel, int maxLevel, float cost, Callback callback) {
    onUpgradeClicked = std::move(callback);
    UpdateDisplay(currentLevel, maxLevel, cost);
}

// Level 3 of 10 at cost 137.5 reads "Level 3/10" and "$138". At or above maxLevel both texts stay
// "MAX" and cost is not looked at, so the huge cost of a maxed upgrade never reaches the label.
void UpgradeButton::UpdateDisplay(int currentLevel, int maxLevel, float cost) {
    std::string level = "MAX";
    std::string price = "MAX";
    if (currentLevel < maxLevel) {
        level = engine::Format("Level {0}/{1}", currentLevel, maxLevel);
        // The text shows what the purchase takes, not the unrounded cost.
        const int coins = PriceOf(cost);
        // PriceOf gives -1 for an amount that cannot be paid, which shows as a dash.
        price = coins >= 0 ? engine::Format("${0:N0}", coins) : std::string("-");
    }
    if (engine::Text* t = levelText.Get()) t->SetText(std::move(level));
    if (engine::Text* t = costText.Get()) t->SetText(std::move(price));
}

void UpgradeButton::SetInteractable(bool interactable) {
    engine::Button* b = button.Get();
    if (b) b->SetInteractable(interactable);
    if (engine::GameObject* h = highlighter.Get()) h->SetActive(interactable);
    if (engine::Image* bar = blueBar.Get()) bar->SetColor(interactable ? highlightedColor : normalColor);
    if (engine::Text* t = blueBarText.Get()) t->SetColor(interactable ? highlightedTxtColor : normalTxtColor);
    if (interactable && isTutorialBtn && b) {
        if (auto* tutorial = References::ButtonTutorial.Get()) tutorial->SyncTouchIcon(*b);
    }
}

void UpgradeButton::OnValidate() {
    // Only an empty name takes the default, so a custom one is kept.
    if (upgradeName.empty()) upgradeName = std::string(ToString(upgradeType));
    gameObject().SetName("Button_" + upgradeName);
    if (engine::Text* t = nameText.Get()) t->SetText(upgradeName);
}

}  // namespace Player_Booster_Systems::Ship_Systems
