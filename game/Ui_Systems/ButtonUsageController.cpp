#include "game/Ui_Systems/ButtonUsageController.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/HomePanel.h"

namespace Ui_Systems {

using Management_Systems::References;

void ButtonUsageController::Start() { Refresh(); }
void ButtonUsageController::OnEnable() { Refresh(); }

void ButtonUsageController::OnButtonClick() {
    Refresh();
    if (!canUse) {
        References::HomePanel->playMoreLevelsPanel->SetActive(true);
        References::AudioManager->PlayUiSound(Audio_Systems::SoundClipType::WarningPanel);
        return;
    }
    onButtonClickWhenAvailable.Invoke();
}

void ButtonUsageController::OnToolUsed() {
    lastUsageLevel = currentLevel;
    engine::Prefs::SetInt(lastUsageLevelKey, lastUsageLevel);
    engine::Prefs::Save();
    Recompute();
}

bool ButtonUsageController::CanUse() const {
    const int since = currentLevel - lastUsageLevel;
    // Below zero the level has started over since the last use; the old mark must not lock
    // the tool for a whole new run of waves.
    return since < 0 || since >= requiredLevelsToUnlock;
}

int ButtonUsageController::GetLevelsUntilNextUse() const {
    if (currentLevel < lastUsageLevel) return 0;
    return std::max(0, lastUsageLevel + requiredLevelsToUnlock - currentLevel);
}

void ButtonUsageController::Refresh() {
    currentLevel = engine::Prefs::GetInt(Management_Systems::GameDataKeys::LevelKey, 0);
    lastUsageLevelKey = std::string(KeyPrefix) + gameObject().name();
    lastUsageLevel = engine::Prefs::GetInt(lastUsageLevelKey, 0);
    Recompute();
}

void ButtonUsageController::Recompute() {
    canUse = CanUse();
    if (engine::GameObject* indicator = availabilityIndicator.Get()) indicator->SetActive(canUse);
}

}  // namespace Ui_Systems
