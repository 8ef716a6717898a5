#include "game/Management_Systems/GameManager.h"

#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/SceneNames.h"
#include "game/Player_Systems/PlayerController.h"

namespace Management_Systems {

void GameManager::PauseGame(bool stopTouch) {
    // A scene without the audio manager or the ship skips that step.
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::StopLaserLoop);
    if (auto* player = References::PlayerController.Get()) player->StopAllFiringParticles();
    cannotFire = true;
    engine::Time::SetTimeScale(0.0f);
    if (stopTouch && eventSystem) eventSystem->SetEnabled(false);
}

void GameManager::ResumeGame() {
    engine::Time::SetTimeScale(1.0f);
    // Still locked here, so this does not restart the guns; they restart once the lock is clear.
    if (auto* player = References::PlayerController.Get()) player->PlayAllFiringParticles();
    cannotFire = false;
    if (eventSystem) eventSystem->SetEnabled(true);
}

void GameManager::StopTouch(bool stopTouch) { cannotFire = stopTouch; }

void GameManager::GoToHomeScene() { gameObject().runtime().LoadScene(SceneNames::Home); }

}  // namespace Management_Systems
