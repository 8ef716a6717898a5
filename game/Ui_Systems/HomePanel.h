#pragma once
// The home screen: the city scroller with its typed texts, the level strip, the cleared-sector
// and ship-power texts, the ways to a battle and to the ship model scene, two bottom-menu
// toggles, the play-more-levels popup and the reset of all saved data. Every value shown is
// read from the stored progress 0.5 s (game time) after each enabling.
#include <vector>

#include "engine/core/Runtime.h"
#include "game/Sectors_System/SectorManager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace Effects_Systems {
class CityImageEffect;
}
namespace Level_Systems {
class CitiesAndPopups;
struct CitiesAndPopupData;
}  // namespace Level_Systems

namespace Ui_Systems {

// One icon of the level strip.
class LevelIcon : public engine::Component {
public:
    engine::Ref<engine::Image> mainIconImage{"mainIconImage"};
    engine::Ref<engine::Text> levelText{"levelText"};

    void SetVisuals(int currLevel, engine::Color color);
};

// A rank from 0 to 4: one per ten waves won.
class RankCalculator : public engine::Component {
public:
    static constexpr int MaxRank = 4;
    int currentRank = 0;
    engine::Ref<engine::Text> rankText{"rankText"};  // may be empty

    void OnEnable() override;
    void UpdateRankDisplay(int level);
    void ForceUpdateRank();
};

class HomePanel : public engine::Component {
public:
    static constexpr float InitDelay = 0.5f;  // seconds of game time after each enabling
    // The strip ends with the last sector.
    static constexpr int StripLastLevel = Sectors_System::SectorManager::SectorCount;
    static constexpr const char* CurrentZoneText = "CURRENT BATTLE ZONE";
    static constexpr const char* DefendedText = "CITY IS DEFENDED";
    static constexpr const char* NotDefendedText = "CITY NOT DEFENDED";
    static inline const engine::Color CurrentZoneColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static inline const engine::Color DefendedColor{0, 1, 0, 1};
    static inline const engine::Color NotDefendedColor{1, 0, 0, 1};

    engine::Ref<engine::Image> cityImage{"cityImage"};
    engine::Ref<engine::Text> cityNameText{"cityNameText"};
    engine::Ref<engine::Text> populationText{"populationText"};
    engine::Ref<engine::Text> fallenInfoText{"fallenInfoText"};
    engine::Ref<engine::Text> defendedStatusText{"defendedStatusText"};
    engine::Ref<Effects_Systems::CityImageEffect> cityImageFx{"cityImageFx"};
    int currentCityIndex = 0;
    int currentLevel = 0;
    // The city list of the registry's CitiesAndPopups, shared, in its own order.
    engine::Ref<Level_Systems::CitiesAndPopups> citiesList{"citiesList"};
    std::vector<engine::Ref<LevelIcon>> levelIcons;
    engine::Color completedColor = engine::Color::White();
    engine::Color currentColor = engine::Color::White();
    engine::Color upcomingColor = engine::Color::White();
    engine::Ref<engine::GameObject> playMoreLevelsPanel{"playMoreLevelsPanel"};
    engine::Ref<engine::Text> shipModelPowerLevelText{"shipModelPowerLevelText"};
    engine::Ref<engine::Text> clearedSectorsText{"clearedSectorsText"};
    bool openWorldPanel = false;
    bool openShipUpgradesPanel = false;  // the challenge rewards toggle's flag

    void OnEnable() override;
    void OnDisable() override;

    void LoadGamePlayScene();
    void GoToShipModelUpgradesScene();
    void TweenCitiesScreen();
    void OpenDailyChallengeRewardsPanel();
    void GoToNextCity();
    void GoToPreviousCity();
    void ShowPlayMoreLevelsPopup(bool show);
    void ResetGameData();

    void SetInitialCityIndex();
    void UpdateScrollerDisplay();
    void SyncLevels();
    void SyncClearedSectors();
    void SyncShipModelPowerLevel();

    // The strip's icon i of n before clamping, for level `level`.
    static int StripNumber(int i, int n, int level);

private:
    engine::Routine DelayedInit();
    const std::vector<Level_Systems::CitiesAndPopupData>& Cities() const;
    // Record i holds the level: it starts at or below it and the next record starts above it.
    bool IsCurrentZone(std::size_t i, int level) const;
    void Type(engine::Text& text, const std::string& content, float duration);
};

}  // namespace Ui_Systems
