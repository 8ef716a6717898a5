#pragma once
// The player's settings: music and effect volumes (linear, shown on the mixer in decibels) and
// the notification and vibration switches. Changes take effect at once and reach the store when
// the component is disabled, when the application quits, or through SaveSettings.
#include "engine/core/Runtime.h"

namespace engine {
class AudioMixer;
class Slider;
}  // namespace engine

namespace Management_Systems {

// The live values, one asset shared by every scene.
class GameSettingsData {
public:
    static constexpr float DefaultMusicVolume = 0.25f;
    static constexpr float DefaultFXVolume = 1.0f;
    static constexpr const char* MusicVolumeKey = "MusicVolume";
    static constexpr const char* FXVolumeKey = "FXVolume";
    static constexpr const char* NotificationsKey = "NotificationsEnabled";
    static constexpr const char* VibrationsKey = "VibrationsEnabled";

    float musicVolume = DefaultMusicVolume;
    float fxVolume = DefaultFXVolume;
    bool notificationsEnabled = true;
    bool vibrationsEnabled = true;

    // The one asset the scenes share.
    static GameSettingsData& Shared();

    void Load();
    // Writes the four keys (switches as 1 or 0) and flushes.
    void Save() const;
    void ResetToDefaults();
};

class GameSettings : public engine::Component {
public:
    static constexpr float MinVolume = 0.0001f;
    // The mixer parameters the two volumes drive.
    static constexpr const char* MusicParameter = "MusicVolume";
    static constexpr const char* FXParameter = "FXVolume";

    GameSettingsData* settingsData = nullptr;
    // Loaded from the built-in resources when left empty.
    engine::AudioMixer* mixer = nullptr;
    engine::Ref<engine::Slider> musicSlider{"musicSlider"};
    engine::Ref<engine::Slider> fxSlider{"fxSlider"};
    bool isPanelOpen = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    void SetMusicVolume(float volume);
    void SetFXVolume(float volume);
    void SetNotificationsEnabled(bool enable);
    void SetVibrationsEnabled(bool enable);
    bool IsNotificationsEnabled() const;
    bool IsVibrationsEnabled() const;
    static float ConvertToDecibels(float linearVolume);
    void SaveSettings();
    void OpenSettingsPanel(bool open);

    // After the saved data was wiped: the shared values go back to their defaults and this
    // component never writes them again, so the wipe's own unload cannot restore old settings.
    void DiscardForReset();

private:
    void ApplyMixer();
    bool ready_ = false;
    bool discarded_ = false;
    int musicListener_ = 0;
    int fxListener_ = 0;
};

}  // namespace Management_Systems
