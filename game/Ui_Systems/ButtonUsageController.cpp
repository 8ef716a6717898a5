#include "game/Ui_Systems/ButtonUsageController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Prefs.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/StoredValue.h"
#include "game/Ui_Systems/HomePanel.h"

namespace Ui_Systems {

using Management_Systems::References;

void ButtonUsageController::Start() { Refresh(); }
void ButtonUsageController::OnEnable() { Refresh(); }

void ButtonUsageController::OnButtonClick() {
    Refresh();
    if (!canUse) {
        References::HomePanel->playMoreLevelsPanel->SetActive(true);
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::WarningPanel);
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

// The stored levels may be anything an edited store holds: the sums are taken in 64 bits, where
// no pair of ints can overflow.
bool ButtonUsageController::CanUse() const {
    const long long since = static_cast<long long>(currentLevel) - lastUsageLevel;
    // Below zero the level has started over since the last use; the old mark must not lock
    // the tool for a whole new run of waves.
    return since < 0 || since >= requiredLevelsToUnlock;
}

int ButtonUsageController::GetLevelsUntilNextUse() const {
    if (currentLevel < lastUsageLevel) return 0;
    const long long left = static_cast<long long>(lastUsageLevel) + requiredLevelsToUnlock - currentLevel;
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

void ButtonUsageController::Refresh() {
    currentLevel = engine::Prefs::GetInt(Management_Systems::GameDataKeys::LevelKey, 0);
    lastUsageLevelKey = std::string(KeyPrefix) + gameObject().name();
    // Uses are marked with the level, which never goes below 0.
    lastUsageLevel = Management_Systems::ReadStoredInt(lastUsageLevelKey.c_str(), 0, 0, std::numeric_limits<int>::max(),
                                                       "last use level");
    Recompute();
}

void ButtonUsageController::Recompute() {
    canUse = CanUse();
    if (engine::GameObject* indicator = availabilityIndicator.Get()) indicator->SetActive(canUse);
}

}  // namespace Ui_Systems
