/*
 * Carries the volume and switch settings between the store, the shared GameSettingsData, the audio
 * mixer and the haptics. Awake checks its data and mixer, sets ready_, then loads and applies the
 * values; Start ties the sliders to the volume setters. The setters change the shared values at
 * once but write nothing to the store, which is left to SaveSettings. Without ready_ neither the
 * setters nor saving do anything, and DiscardForReset blocks saving for good.
 */
#include "game/Management_Systems/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Selectable.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"

namespace Management_Systems {

using engine::Prefs;

// Built on the first call and kept until the program ends, so a pointer to it stays good across
// scenes.
GameSettingsData& GameSettingsData::Shared() {
    static GameSettingsData data;
    return data;
}

namespace {

// A volume from the store; a value no slider can give (an edited or damaged store) is
// brought into range, so it can never make the game louder than full volume.
float StoredVolume(const char* key, float fallback) {
    const float v = Prefs::GetFloat(key, fallback);
    // Tested before the clamp because NaN fails every comparison and would come out of std::clamp
    // unchanged.
    if (std::isnan(v)) {
        engine::Log::Warning("The stored \"{0}\" is not a number; using {1}", key, fallback);
        return fallback;
    }
    // A stored 3 comes back as 1, and a stored 0 as 0.0001.
    const float kept = std::clamp(v, GameSettings::MinVolume, 1.0f);
    if (kept != v) engine::Log::Warning("The stored \"{0}\" of {1} is outside 0.0001 to 1; using {2}", key, v, kept);
    return kept;
}

}  // namespace

void GameSettingsData::Load() {
    musicVolume = StoredVolume(MusicVolumeKey, DefaultMusicVolume);
    fxVolume = StoredVolume(FXVolumeKey, DefaultFXVolume);
    // Only exactly 1 is on.
    notificationsEnabled = Prefs::GetInt(NotificationsKey, 1) == 1;
    vibrationsEnabled = Prefs::GetInt(VibrationsKey, 1) == 1;
}

void GameSettingsData::Save() const {
    Prefs::SetFloat(MusicVolumeKey, musicVolume);
    Prefs::SetFloat(FXVolumeKey, fxVolume);
    Prefs::SetInt(NotificationsKey, notificationsEnabled ? 1 : 0);
    Prefs::SetInt(VibrationsKey, vibrationsEnabled ? 1 : 0);
    Prefs::Save();
}

// Changes memory only; the store keeps its old values until Save.
void GameSettingsData::ResetToDefaults() { *this = GameSettingsData{}; }

void GameSettings::Awake() {
    if (!settingsData) {
        engine::Log::Error("GameSettingsData not assigned to GameSettings component!");
        return;
    }
    if (!mixer) mixer = &engine::AudioMixer::Default();
    if (!mixer) {
        engine::Log::Error("The audio mixer was not found among the built-in resources");
        return;
    }
    ready_ = true;
    settingsData->Load();
    ApplyMixer();
    engine::Haptics::SetEnabled(settingsData->vibrationsEnabled);
}

void GameSettings::Start() {
    if (!ready_) return;
    if (engine::Slider* s = musicSlider.Get()) {
        musicListener_ = s->onValueChanged.AddListener([this](float v) { SetMusicVolume(v); });
        s->SetValue(settingsData->musicVolume);
    }
    if (engine::Slider* s = fxSlider.Get()) {
        fxListener_ = s->onValueChanged.AddListener([this](float v) { SetFXVolume(v); });
        s->SetValue(settingsData->fxVolume);
    }
    ApplyMixer();
    engine::Haptics::SetEnabled(settingsData->vibrationsEnabled);
}

void GameSettings::OnDisable() {
    if (engine::Slider* s = musicSlider.Get(); s && musicListener_) s->onValueChanged.RemoveListener(musicListener_);
    if (engine::Slider* s = fxSlider.Get(); s && fxListener_) s->onValueChanged.RemoveListener(fxListener_);
    // 0 stands for no listener, so a second disable removes nothing.
    musicListener_ = fxListener_ = 0;
    SaveSettings();
}

void GameSettings::OnApplicationQuit() { SaveSettings(); }

void GameSettings::SetMusicVolume(float volume) {
    if (!ready_) return;
    // The shared value stays linear, as the slider and the store use it; only the mixer gets
    // decibels.
    settingsData->musicVolume = std::clamp(volume, MinVolume, 1.0f);
    if (mixer) mixer->SetFloat(MusicParameter, ConvertToDecibels(settingsData->musicVolume));
}

void GameSettings::SetFXVolume(float volume) {
    if (!ready_) return;
    settingsData->fxVolume = std::clamp(volume, MinVolume, 1.0f);
    if (mixer) mixer->SetFloat(FXParameter, ConvertToDecibels(settingsData->fxVolume));
}

void GameSettings::SetNotificationsEnabled(bool enable) {
    if (ready_) settingsData->notificationsEnabled = enable;
}

void GameSettings::SetVibrationsEnabled(bool enable) {
    if (!ready_) return;
    settingsData->vibrationsEnabled = enable;
    engine::Haptics::SetEnabled(enable);
}

// Reads as off until Awake has set ready_, whatever the shared data holds.
bool GameSettings::IsNotificationsEnabled() const { return ready_ && settingsData->notificationsEnabled; }
bool GameSettings::IsVibrationsEnabled() const { return ready_ && settingsData->vibrationsEnabled; }

// Full volume 1 gives 0 dB, the default music volume 0.25 about -12 dB and MinVolume -80 dB. The
// floor keeps 0 away from log10, which would return minus infinity.
float GameSettings::ConvertToDecibels(float linearVolume) {
    return 20.0f * std::log10(std::max(linearVolume, MinVolume));
}

void GameSettings::SaveSettings() {
    // Without ready_ the shared data may be missing or not yet loaded, and writing its defaults
    // would replace what the player has stored.
    if (ready_ && !discarded_) settingsData->Save();
}

void GameSettings::OpenSettingsPanel(bool) {
    isPanelOpen = !isPanelOpen;
    References::BottomMenuButtonsManager->HighlightButtons(Ui_Systems::BottomMenuButtonType::Settings, isPanelOpen);
}

void GameSettings::DiscardForReset() {
    // Set ahead of the ready_ check, so saving is blocked even if Awake did not finish. OnDisable
    // and OnApplicationQuit still call SaveSettings, which from here on does nothing.
    discarded_ = true;
    if (!ready_) return;
    settingsData->ResetToDefaults();
    ApplyMixer();
    engine::Haptics::SetEnabled(settingsData->vibrationsEnabled);
}

void GameSettings::ApplyMixer() {
    if (!mixer) return;
    mixer->SetFloat(MusicParameter, ConvertToDecibels(settingsData->musicVolume));
    mixer->SetFloat(FXParameter, ConvertToDecibels(settingsData->fxVolume));
}

}  // namespace Management_Systems
