/*
 * Fills and toggles the battle's popups and panels. The level-up, level-cleared and game-over
 * popups share one path: write the number, switch the object, then pause or resume through
 * HandlePlayPauseGame. PausingPopupShown reports on those same three, which lets a closing fly-in
 * panel leave the game paused beneath one. The boss warning class hides its own object through a
 * coroutine.
 */
#include "game/Ui_Systems/UiManager.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/SceneNames.h"

namespace Ui_Systems {

using Management_Systems::References;
using Management_Systems::SceneNames;

void UiManager::ShowNoCashPopup(bool show) {
    noCashPopup->SetActive(show);
    if (show) Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::WarningPanel);
}

void UiManager::ShowLevelUpPopup(bool show, int unlockedLevel) {
    // Written before activation, so anything that copies the number in its OnEnable gets the new
    // one.
    unlockedLevelTxt->SetText(std::to_string(unlockedLevel));
    levelUpPopup->SetActive(show);
    HandlePlayPauseGame(show);
}

void UiManager::ShowLevelClearedPopup(bool show, int currentLevel) {
    // Shown one higher than passed, so 4 reads "5"; ShowGameOverPopup writes the same text with
    // its number unchanged.
    currLevelTxt->SetText(engine::Format("{0}", currentLevel + 1));
    levelClearedPopup->SetActive(show);
    HandlePlayPauseGame(show);
}

void UiManager::ShowGameOverPopup(bool show, int currentLevel) {
    currLevelTxt->SetText(std::to_string(currentLevel));
    gameOverPopup->SetActive(show);
    HandlePlayPauseGame(show);
    References::BgMusicManager->PlayTrack(Audio_Systems::TrackType::UI);
}

void UiManager::HandlePlayPauseGame(bool show) {
    if (show) {
        References::GameManager->PauseGame(false);
    } else {
        References::GameManager->ResumeGame();
    }
}

void UiManager::SyncBottomCityAndDay(const std::string& cityName, const std::string& day) {
    cityNameMiddle->SetText(cityName);
    cityNameTxt->SetText(cityName);
    dayTxt->SetText(day);
    dayTextMiddle->SetText(day);
}

void UiManager::OpenBossWarningPanel() { bossWarningPanel->SetActive(true); }
void UiManager::OpenUpgradesPanel() { upgradePanel->SetActive(true); }
void UiManager::CloseUpgradesPopup() { upgradePanel->SetActive(false); }

void UiManager::GoToHomeScene() {
    // The time scale outlives a load, and the home screen waits in game time.
    if (auto* gm = References::GameManager.Get()) gm->ResumeGame();
    gameObject().runtime().LoadScene(SceneNames::Home);
}

bool UiManager::PausingPopupShown() const {
    // The no-cash popup is left out because showing it does not pause the game.
    for (const engine::Ref<engine::GameObject>* popup : {&levelUpPopup, &levelClearedPopup, &gameOverPopup}) {
        // Tests the whole hierarchy, so a popup that is switched on under a hidden parent does not
        // count; an empty reference is skipped.
        if (const engine::GameObject* p = popup->Get(); p && p->activeInHierarchy()) return true;
    }
    return false;
}

void BossWarningPanel::OnEnable() { StartCoroutine(HideAfterDelay()); }

engine::Routine BossWarningPanel::HideAfterDelay() {
    // Counts game time, so the warning stays up longer if the time scale drops to zero meanwhile.
    co_await engine::WaitForSeconds(totalWarningDuration);
    gameObject().SetActive(false);
}

}  // namespace Ui_Systems
