#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Systems/Shield.h"
#include "game/Ui_Systems/UiManager.h"

namespace Player_Booster_Systems::Mechanics {

using Management_Systems::References;
using Player_Systems::Shield;

namespace {
bool Alive(const Shield& s) { return s.GetCurrentHealth() >= 1; }
}  // namespace

void ShieldsManager::AddShields(Shield& shield) {
    if (std::any_of(shields.begin(), shields.end(), [&](const auto& s) { return s.Get() == &shield; })) return;
    shields.emplace_back(&shield);
    SyncShields();
}

void ShieldsManager::SyncShields() {
    const bool anyListedAlive = std::any_of(shields.begin(), shields.end(), [](const auto& ref) {
        const Shield* s = ref.Get();
        return s && Alive(*s);
    });
    if (!shields.empty() && !anyListedAlive) {
        // The segments join one by one; when the ones still to join are all down as well,
        // the battle started with the whole row down and every segment comes back, not only
        // the first to join.
        std::vector<Shield*> waiting;
        bool anyWaitingAlive = false;
        for (Shield* s : engine::FindObjectsByType<Shield>()) {
            if (!s->IsUsable()) continue;
            if (std::any_of(shields.begin(), shields.end(), [&](const auto& ref) { return ref.Get() == s; })) continue;
            waiting.push_back(s);
            anyWaitingAlive = anyWaitingAlive || Alive(*s);
        }
        RestoreAllShields(initialShieldHealth);
        if (!anyWaitingAlive) {
            for (Shield* s : waiting) s->QuickRestore(initialShieldHealth);
        }
    }
    engine::Tweens::DelayedCall(
        0.1f, [this] { UpdateTotalHealthPercentage(); }, this);
}

void ShieldsManager::UpdateTotalHealthPercentage() {
    engine::Text* text = shieldsHealthPercentageText.Get();
    if (shields.empty()) {
        totalHealthPercentage = 0;
        if (text) text->SetText("SHIELDS AT 0%");
        return;
    }
    int n = 0;
    float sum = 0;
    for (const auto& ref : shields) {
        if (const Shield* s = ref.Get()) {
            ++n;
            sum += static_cast<float>(s->GetCurrentHealth()) / 100.0f;
        }
    }
    const float total = n == 0 ? 0.0f : sum / static_cast<float>(n) * 100.0f;
    totalHealthPercentage = total;
    if (text) text->SetText(engine::Format("SHIELDS AT {0:F0}%", total));
    // Once per battle: later recomputations at 0 (the regeneration of a paused scene, a
    // delayed total) must not reopen the popup or replay the sound.
    if (total > 0 || gameOverShown_) return;
    gameOverShown_ = true;
    auto* ui = References::UiManager.Get();
    auto* spawner = References::WaveSpawner.Get();
    if (ui && spawner) {
        ui->ShowGameOverPopup(true, spawner->currentLevel);
    } else {
        engine::Log::Error("ShieldsManager: the game-over popup needs the scene's UiManager and WaveSpawner");
    }
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::Lose);
    // The shields' last state is on disk at the end of this frame, not at the pace of their hits.
    engine::Prefs::SaveNow();
    engine::Log::Info("Game Over");
}

void ShieldsManager::RestoreAllShields(int amount) {
    for (const auto& ref : shields) {
        if (Shield* s = ref.Get()) s->QuickRestore(amount);
    }
    UpdateTotalHealthPercentage();
}

}  // namespace Player_Booster_Systems::Mechanics
