#pragma once
// Booster progress and the selection popups: five records (level, stars) stored under
// "BOOSTER_PROGRESS", the resident slots that show them, the popup that opens a number of
// times per wave on its own game-time schedule, its random offer and the pick.
//
// Times from the scene's start: records made at Start, loaded at 2.5 s, popups from 3.5 s on.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterProgress.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterType.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace Player_Booster_Systems::Booster_Managers {

class ResidentBoosterSlot;
class BoosterSelectionButton;

class BoosterManager : public engine::Component {
public:
    static constexpr const char* SaveKey = "BOOSTER_PROGRESS";
    static constexpr float InitDelay = 2.5f;      // seconds of game time after the start
    static constexpr float ScheduleDelay = 1.0f;  // before the popup clock starts
    static constexpr float PopupJitter = 0.2f;    // share of the spacing a popup may move

    std::map<BoosterType, BoosterProgress> boosterProgress;
    std::vector<engine::Ref<ResidentBoosterSlot>> residentSlots;
    std::vector<engine::Ref<BoosterSelectionButton>> selectionButtons;
    engine::Ref<engine::GameObject> boosterSelectionPanel{"BoosterManager.boosterSelectionPanel"};
    engine::Ref<engine::CanvasGroup> buttonsGroup{"BoosterManager.buttonsGroup"};
    engine::Ref<engine::Text> waveInfoText{"BoosterManager.waveInfoText"};

    float waveDuration = 0;
    int remainingPopups = 0;
    int totalPopups = 0;
    bool isShowingPanel = false;
    float nextPopupTime = 0;

    void Start() override;

    // Level plus a tenth per star, from the type's slot; a type without a slot reads as
    // never picked (0), with one warning.
    float GetBoosterProgress(BoosterType boosterType);
    void OnBoosterSelected(BoosterType selectedType);
    void CloseupPanel();

    engine::Routine DelayedInit();
    // False (with one error in the log) when the current wave cannot be read.
    bool FetchWaveData();
    void LoadProgress();
    void InitializeResidentSlots();
    engine::Routine HandleBoosterPopups();
    void CalculateNextPopupTime();
    void ShowBoosterSelectionPanel();
    void RefreshSelectionButtons();
    void CloseBoosterSelectionPanel();
    void RefreshWaveInfoText();
    void SaveProgress();

private:
    void AddStar(BoosterType type);
    ResidentBoosterSlot* SlotFor(BoosterType type) const;
    BoosterSelectionButton* ButtonFor(BoosterType type) const;
    // The centre of a rect, in the sprites manager's container space; (0, 0) without one.
    engine::Vector2 PointInContainer(const engine::Component* rectOwner) const;

    std::vector<BoosterType> warnedMissingSlot_;
};

}  // namespace Player_Booster_Systems::Booster_Managers
