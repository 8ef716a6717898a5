#pragma once
// The battle's popups, the upgrades panel, the boss warning and the bottom texts.
#include <string>

#include "engine/core/Runtime.h"

namespace engine {
class Text;
}

namespace Ui_Systems {

class UiManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> noCashPopup{"noCashPopup"};
    engine::Ref<engine::GameObject> levelUpPopup{"levelUpPopup"};
    engine::Ref<engine::GameObject> gameOverPopup{"gameOverPopup"};
    engine::Ref<engine::GameObject> levelClearedPopup{"levelClearedPopup"};
    engine::Ref<engine::Text> currLevelTxt{"currLevelTxt"};
    engine::Ref<engine::Text> unlockedLevelTxt{"unlockedLevelTxt"};
    engine::Ref<engine::Text> cityNameMiddle{"cityNameMiddle"};
    engine::Ref<engine::Text> dayTextMiddle{"dayTextMiddle"};
    engine::Ref<engine::Text> cityNameTxt{"cityNameTxt"};
    engine::Ref<engine::Text> dayTxt{"dayTxt"};
    engine::Ref<engine::GameObject> upgradePanel{"upgradePanel"};
    engine::Ref<engine::GameObject> bossWarningPanel{"bossWarningPanel"};

    void ShowNoCashPopup(bool show);
    void ShowLevelUpPopup(bool show, int unlockedLevel);
    void ShowLevelClearedPopup(bool show, int currentLevel);
    void ShowGameOverPopup(bool show, int currentLevel);
    void HandlePlayPauseGame(bool show);
    void SyncBottomCityAndDay(const std::string& cityName, const std::string& day);
    void OpenBossWarningPanel();
    void OpenUpgradesPanel();
    void CloseUpgradesPopup();
    void GoToHomeScene();
    // The level-up, level-cleared or game-over popup is on screen (each pauses the game).
    bool PausingPopupShown() const;
};

// Hides its own object a fixed time after it was shown.
class BossWarningPanel : public engine::Component {
public:
    float totalWarningDuration = 3.0f;
    void OnEnable() override;

private:
    engine::Routine HideAfterDelay();
};

}  // namespace Ui_Systems
