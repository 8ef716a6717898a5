/*
 * Follows the player's settings from the store into the live settings object, and from there to
 * the mixer, the sliders and the haptics switch. Stored values are read while the home scene
 * loads, so a test that needs them writes them to Prefs before loading. A later change takes
 * effect at once but reaches the store only on disable, on quit or through SaveSettings. A reset
 * must break that rule, because its own scene unload disables the component and would otherwise
 * write the old values back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Prefs.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Selectable.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "game/Ui_Systems/HomePanel.h"
#include "support/Harness.h"

using engine::Prefs;
using Management_Systems::GameSettings;
using Management_Systems::GameSettingsData;
using Management_Systems::References;

namespace {

// The start value of 999 is a level no test expects, so a lookup that leaves it untouched cannot
// pass by accident.
float MixerDb(const char* parameter) {
    float db = 999;
    engine::AudioMixer::Default().GetFloat(parameter, db);
    return db;
}

// Loading is a separate call and not part of the setup, so a test can fill Prefs or switch haptics
// off first. The settings pointer is null until LoadHome has run.
struct Settings : ::testing::Test {
    kdtest::Harness h;
    GameSettings* settings = nullptr;
    void LoadHome() {
        h.Load("Home");
        h.Frames(1);
        settings = References::GameSettings.Get();
        ASSERT_NE(settings, nullptr);
    }
};

TEST(Decibels, FromLinearVolume) {
    struct Case {
        float linear;
        float db;
    };
    // The rule is 20 times log10 of the volume: 0.5 gives 20 * -0.30103 = -6.0206. Zero and
    // negative input has no finite logarithm, so it is held at the -80 that 0.0001 gives.
    const Case cases[] = {{1.0f, 0.0f},      {0.25f, -12.0412f}, {0.5f, -6.0206f},
                          {0.0001f, -80.0f}, {0.0f, -80.0f},     {-3.0f, -80.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linear);
        EXPECT_NEAR(GameSettings::ConvertToDecibels(c.linear), c.db, 1e-3f);
    }
}

TEST_F(Settings, FirstRunAppliesTheDefaultsToTheMixerSlidersAndHaptics) {
    // Switched off beforehand, so that finding haptics on later proves the load applied the
    // default.
    engine::Haptics::SetEnabled(false);
    LoadHome();
    EXPECT_FLOAT_EQ(settings->settingsData->musicVolume, GameSettingsData::DefaultMusicVolume);
    EXPECT_NEAR(MixerDb("MusicVolume"), -12.04f, 0.01f);
    EXPECT_NEAR(MixerDb("FXVolume"), 0.0f, 1e-4f);
    EXPECT_TRUE(settings->IsNotificationsEnabled());
    EXPECT_TRUE(settings->IsVibrationsEnabled());
    EXPECT_TRUE(engine::Haptics::IsEnabled());
    EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(settings->fxSlider->value(), 1.0f);
    EXPECT_FALSE(Prefs::HasKey(GameSettingsData::MusicVolumeKey)) << "nothing is written at start";
}

TEST_F(Settings, StoredValuesAreReadOnlyExactOneCountsAsOn) {
    Prefs::SetFloat(GameSettingsData::MusicVolumeKey, 0.5f);
    // A plain nonzero test would read 2 as on. This pins the stricter comparison with 1.
    Prefs::SetInt(GameSettingsData::VibrationsKey, 2);
    Prefs::SetInt(GameSettingsData::NotificationsKey, 1);
    LoadHome();
    EXPECT_NEAR(MixerDb("MusicVolume"), -6.02f, 0.01f);
    EXPECT_FALSE(settings->IsVibrationsEnabled()) << "2 is not 1";
    EXPECT_FALSE(engine::Haptics::IsEnabled());
    EXPECT_TRUE(settings->IsNotificationsEnabled());
}

TEST(StoredSettings, AVolumeNoSliderCanGiveIsBroughtIntoRange) {
    struct Case {
        float stored;
        float used;
    };
    // NaN needs its own row because every ordered comparison with it is false, so limits alone
    // need not catch it. It falls back to the default, while 7 and -2 go to the nearer end of the
    // range.
    for (const Case c :
         {Case{7.0f, 1.0f}, Case{-2.0f, GameSettings::MinVolume}, Case{NAN, GameSettingsData::DefaultMusicVolume}}) {
        SCOPED_TRACE(c.stored);
        kdtest::Harness h;
        Prefs::SetFloat(GameSettingsData::MusicVolumeKey, c.stored);
        h.Load("Home");
        EXPECT_FLOAT_EQ(References::GameSettings->settingsData->musicVolume, c.used);
        // Full volume, 1.0, is 0 dB, so anything above 0 would be amplification.
        EXPECT_LE(MixerDb("MusicVolume"), 0.0f) << "never louder than full volume";
        EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "MusicVolume"));
    }
}

TEST_F(Settings, SlidersApplyAtOnceAndTheStoreHearsOfItWhenTheComponentGoes) {
    LoadHome();
    // The slider's zero is kept as MinVolume, which still converts to a finite level.
    settings->musicSlider->SetValue(0.0f);
    EXPECT_FLOAT_EQ(settings->settingsData->musicVolume, GameSettings::MinVolume);
    EXPECT_FLOAT_EQ(MixerDb("MusicVolume"), -80.0f);
    settings->SetVibrationsEnabled(false);
    EXPECT_FALSE(engine::Haptics::IsEnabled()) << "haptics switch off at once";
    EXPECT_FALSE(Prefs::HasKey(GameSettingsData::VibrationsKey)) << "the store waits for the disable";

    // Disabling is what writes here. The getters below fall back to 1, which neither expected
    // value equals, so a missing key fails.
    settings->SetEnabled(false);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(GameSettingsData::MusicVolumeKey, 1), GameSettings::MinVolume);
    EXPECT_EQ(Prefs::GetInt(GameSettingsData::VibrationsKey, 1), 0);
    // Its listeners went with it.
    settings->fxSlider->SetValue(0.5f);
    // The slider moved to 0.5 but the value stays at its default, because a disabled component no
    // longer listens.
    EXPECT_FLOAT_EQ(settings->settingsData->fxVolume, 1.0f);
}

TEST_F(Settings, QuitAndTheSaveControlAlsoStore) {
    LoadHome();
    settings->SetFXVolume(0.5f);
    // The component is still enabled at this point, so quitting must store by itself and not lean
    // on the disable.
    h.rt().ApplicationQuit();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(GameSettingsData::FXVolumeKey, 1), 0.5f);
    settings->SetNotificationsEnabled(false);
    settings->SaveSettings();
    EXPECT_EQ(Prefs::GetInt(GameSettingsData::NotificationsKey, 1), 0);
}

TEST_F(Settings, TheSettingsToggleOpensThenClosesItsRow) {
    LoadHome();
    auto* menu = References::BottomMenuButtonsManager.Get();
    engine::GameObject* panel = menu->bottomMenuButtons[5].panelObject.Get();
    // Both calls pass true. The first opens the row and the second closes it, which shows that the
    // state comes from a flag and not from the argument.
    settings->OpenSettingsPanel(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(menu->bottomMenuButtons[5].icon->color(), menu->highlightColor);
    settings->OpenSettingsPanel(true);
    EXPECT_FALSE(panel->activeSelf()) << "the argument does not matter: the flag flips";
    EXPECT_EQ(menu->bottomMenuButtons[5].icon->color(), menu->normalColor);
}

TEST_F(Settings, AResetLeavesNoSettingsBehindEvenThoughItsUnloadDisablesTheComponent) {
    LoadHome();
    // Both values differ from the defaults, so any that outlived the reset would show: 0.6 is
    // about -4.4 dB, not -12.04.
    settings->SetMusicVolume(0.6f);
    settings->SetVibrationsEnabled(false);
    References::HomePanel->ResetGameData();
    h.Frames(1);  // the unload runs every disable step
    EXPECT_EQ(h.rt().activeSceneName(), "Loading");
    for (const char* key : {GameSettingsData::MusicVolumeKey, GameSettingsData::FXVolumeKey,
                            GameSettingsData::NotificationsKey, GameSettingsData::VibrationsKey}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key << " was written back by the reset's own unload";
    }
    EXPECT_TRUE(engine::Haptics::IsEnabled()) << "the live settings are the defaults again";
    EXPECT_NEAR(MixerDb("MusicVolume"), -12.04f, 0.01f);
}

}  // namespace
