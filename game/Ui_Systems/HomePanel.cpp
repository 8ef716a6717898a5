/*
 * Fills the home screen from the stored level: the city on show, the strip of level icons, the
 * cleared sectors and the ship's power level. Enabling starts a delayed routine that does the
 * first fill; after that, the next and previous steps move the city index and redraw the city. The
 * level is copied into currentLevel, which decides both the zone status and the icon colours. The
 * other methods switch bottom-menu panels, load scenes or wipe the saved data.
 */
#include "game/Ui_Systems/HomePanel.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TextTween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Effects_Systems/CityImageEffect.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/SceneNames.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"

namespace Ui_Systems {

using Management_Systems::GameDataKeys;
using Management_Systems::References;
using Management_Systems::SceneNames;

namespace {
int StoredLevel() { return engine::Prefs::GetInt(GameDataKeys::LevelKey, 0); }
}  // namespace

void LevelIcon::SetVisuals(int currLevel, engine::Color color) {
    mainIconImage->SetColor(color);
    levelText->SetColor(color);
    levelText->SetText(std::to_string(currLevel));
}

void RankCalculator::OnEnable() { ForceUpdateRank(); }

void RankCalculator::UpdateRankDisplay(int level) {
    // Integer division makes ten levels a rank: levels 0 to 9 give 0 and level 37 gives 3, with
    // MaxRank as the ceiling.
    currentRank = std::clamp(level / 10, 0, MaxRank);
    if (engine::Text* t = rankText.Get()) t->SetText(engine::Format("{0}", currentRank));
}

void RankCalculator::ForceUpdateRank() { UpdateRankDisplay(StoredLevel()); }

void HomePanel::OnEnable() { StartCoroutine(DelayedInit()); }

void HomePanel::OnDisable() {
    // These are the three texts that Type animates, so no typing goes on after the panel is
    // disabled.
    for (engine::Ref<engine::Text>* t : {&defendedStatusText, &populationText, &fallenInfoText}) {
        if (engine::Text* text = t->Get()) engine::Tweens::Kill(*text, false);
    }
}

engine::Routine HomePanel::DelayedInit() {
    co_await engine::WaitForSeconds(InitDelay);
    // The list and the image effect must be fetched before the calls below, which use both without
    // a null check. The index is likewise chosen before the city is drawn.
    citiesList = References::CitiesAndPopups.Get();
    cityImageFx = cityImage->gameObject().GetComponent<Effects_Systems::CityImageEffect>();
    SetInitialCityIndex();
    UpdateScrollerDisplay();
    SyncLevels();
    References::BgMusicManager->PlayTrack(Audio_Systems::TrackType::UI);
    SyncClearedSectors();
    SyncShipModelPowerLevel();
}

const std::vector<Level_Systems::CitiesAndPopupData>& HomePanel::Cities() const { return citiesList->citiesAndPopups; }

// A zone runs from its own newCityNumber up to, but not including, the next one's, and the last
// zone has no upper end. With numbers 1, 10 and 25, level 12 falls in index 1, since 10 <= 12 <
// 25. This relies on the list being in ascending order.
bool HomePanel::IsCurrentZone(std::size_t i, int level) const {
    const auto& cities = Cities();
    if (cities[i].newCityNumber > level) return false;
    return i + 1 == cities.size() || level < cities[i + 1].newCityNumber;
}

void HomePanel::SetInitialCityIndex() {
    currentLevel = StoredLevel();
    const auto& cities = Cities();
    // When no zone covers the level, as when it is below the first city's number, the index keeps
    // its earlier value.
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (IsCurrentZone(i, currentLevel)) {
            currentCityIndex = static_cast<int>(i);
            return;
        }
    }
}

void HomePanel::UpdateScrollerDisplay() {
    cityImageFx->HitFx();
    const auto& cities = Cities();
    const std::size_t index = static_cast<std::size_t>(currentCityIndex);
    // The checked access throws for an index outside the list, which includes the case of an empty
    // list.
    const Level_Systems::CitiesAndPopupData& c = cities.at(index);
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::CityInfoRefresh);

    const char* status = NotDefendedText;
    engine::Color color = NotDefendedColor;
    // Tested before the defended case, because a current zone also satisfies that condition and
    // would be shown as defended.
    if (IsCurrentZone(index, currentLevel)) {
        status = CurrentZoneText;
        color = CurrentZoneColor;
    } else if (currentLevel >= c.newCityNumber) {
        status = DefendedText;
        color = DefendedColor;
    }
    cityNameText->SetText(c.newCityName);
    Type(*defendedStatusText, status, 1.0f);
    defendedStatusText->SetColor(color);
    cityImage->SetSprite(engine::Sprites::Get(c.citySprite));
    Type(*populationText, c.population, 1.5f);
    Type(*fallenInfoText, "FELL " + c.fallenInfo, 1.5f);
}

void HomePanel::Type(engine::Text& text, const std::string& content, float duration) {
    // A quick second press must not leave the first typing writing over the new one.
    engine::Tweens::Kill(text, false);
    text.SetText("");
    engine::Tweens::TypeText(text, content, duration);
}

// Gives the number for icon i of n, as a window of consecutive numbers that follows the level and
// stops at both ends. With n = 5, h is 2: level 2 shows 1 to 5, level 7 shows 5 to 9, and a level
// above StripLastLevel - 2 shows the last five numbers.
int HomePanel::StripNumber(int i, int n, int level) {
    const int h = n / 2;
    if (level <= h) return i + 1;
    if (level <= StripLastLevel - h) return level - h + i;
    return StripLastLevel + 1 - n + i;
}

void HomePanel::SyncLevels() {
    currentLevel = StoredLevel();
    const int n = static_cast<int>(levelIcons.size());
    for (int i = 0; i < n; ++i) {
        const int number = StripNumber(i, n, currentLevel);
        engine::Color color = upcomingColor;
        if (number < currentLevel) color = completedColor;
        // Level 0 matches no icon, as the strip then starts at 1, so number 1 is marked as current
        // instead.
        if (number == currentLevel || (currentLevel == 0 && number == 1)) color = currentColor;
        // The clamp matters only with more icons than StripLastLevel, when the window reaches
        // below 1 or past the end.
        levelIcons[static_cast<std::size_t>(i)]->SetVisuals(std::clamp(number, 1, StripLastLevel), color);
    }
}

void HomePanel::SyncClearedSectors() {
    clearedSectorsText->SetText(Sectors_System::SectorManager::ClearedSectorsText());
}

void HomePanel::SyncShipModelPowerLevel() {
    shipModelPowerLevelText->SetText(std::to_string(Shp_Model_Upgrades::ShipModelUpgradesManager::StoredPowerLevel()));
}

void HomePanel::LoadGamePlayScene() { gameObject().runtime().LoadScene(SceneNames::MainGameplay); }

void HomePanel::GoToShipModelUpgradesScene() {
    References::BottomMenuButtonsManager->HighlightButtons(BottomMenuButtonType::SpaceshipModelUpgrades, true);
    gameObject().runtime().LoadScene(SceneNames::ShipModelUpgrades);
}

void HomePanel::TweenCitiesScreen() {
    // Flipped first, so the flag passed on is the wanted state: true shows the World panel, false
    // leaves all rows normal.
    openWorldPanel = !openWorldPanel;
    References::BottomMenuButtonsManager->HighlightButtons(BottomMenuButtonType::World, openWorldPanel);
}

void HomePanel::OpenDailyChallengeRewardsPanel() {
    // This flag holds the state of the ChallengeRewards row, despite its name.
    openShipUpgradesPanel = !openShipUpgradesPanel;
    References::BottomMenuButtonsManager->HighlightButtons(BottomMenuButtonType::ChallengeRewards,
                                                           openShipUpgradesPanel);
}

void HomePanel::GoToNextCity() {
    // Stops at the last city without wrapping round, and the redraw still plays its effect and
    // sound. Adding to the index avoids subtracting from an unsigned size, which would wrap on an
    // empty list.
    if (currentCityIndex + 1 < static_cast<int>(Cities().size())) ++currentCityIndex;
    UpdateScrollerDisplay();
}

void HomePanel::GoToPreviousCity() {
    // At the first city the index stays at 0 and the same city is drawn again.
    if (currentCityIndex > 0) --currentCityIndex;
    UpdateScrollerDisplay();
}

void HomePanel::ShowPlayMoreLevelsPopup(bool show) { playMoreLevelsPanel->SetActive(show); }

void HomePanel::ResetGameData() {
    // The settings component would otherwise write the old values back while this scene unloads.
    if (auto* settings = References::GameSettings.Get()) settings->DiscardForReset();
    // Clears the whole store, the coin and gem balances and the tutorial flag included, and saves
    // that before the scene changes.
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    gameObject().runtime().LoadScene(SceneNames::Loading);
}

}  // namespace Ui_Systems
