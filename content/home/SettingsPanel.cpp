/*
 * Builds the settings menu under a canvas: two volume sliders, two switches, and buttons that save
 * the settings or erase all progress. BuildSettingsPanel lays the rows out with Row and
 * BuildSwitch and hands the sliders to the GameSettings it is given. Nothing is saved or erased
 * while building: the button callbacks do that, and they look up References::GameSettings and
 * References::HomePanel at the tap, so both must be set by then. Erasing takes two taps, since
 * RESET ALL PROGRESS only shows the popup made by BuildResetConfirmation.
 */
#include "content/home/HomeParts.h"
#include "content/ui/UiKit.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Palette.h"
#include "engine/ui/Selectable.h"
#include "game/Helpers/PresentationHelpers.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/HomePanel.h"
#include "game/Ui_Systems/SwitchButton.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Vector2;
using Management_Systems::References;

// `y` is measured from the window's top edge, so it is negative and falls further for lower rows.
// The caption keeps to the left; callers anchor their control to the right edge of the returned
// row.
engine::RectTransform* Row(engine::Runtime& rt, const std::string& name, engine::Transform* window, float y,
                           const std::string& caption) {
    engine::RectTransform* row = ui::Rect(rt, name, window, {0.5f, 1}, {0, y}, {900, 150});
    ui::Label(rt, "Caption", row, {0, 0.5f}, {210, 0}, {420, 90}, caption,
              ui::kBold.WithAlignment(engine::TextAnchor::MiddleLeft));
    return row;
}

// A track with OFF and ON labels at its ends and a handle that slides between them.
Ui_Systems::SwitchButton* BuildSwitch(engine::Runtime& rt, const std::string& name, engine::Transform* row,
                                      bool notifications) {
    engine::Image* track = ui::Panel(rt, name, row, {1, 0.5f}, {-230, 0}, {400, 110}, "ui_button", P::Nebula);
    auto* sw = track->gameObject().AddComponent<Ui_Systems::SwitchButton>();
    sw->isNotificationSwitch = notifications;
    sw->onColor = P::Lime;
    sw->offColor = P::Mist;
    sw->textOff = ui::Label(rt, "Off", &track->transform(), {0, 0.5f}, {100, 0}, {180, 90}, "OFF",
                            ui::kBold.WithSize(40).WithColor(P::Mist));
    sw->textOn = ui::Label(rt, "On", &track->transform(), {1, 0.5f}, {-100, 0}, {180, 90}, "ON",
                           ui::kBold.WithSize(40).WithColor(P::Mist));
    // The markers repeat the offsets of the OFF and ON labels, 100 in from each end, so the handle
    // rests on a word. Move a label and its marker together.
    sw->offPos = &ui::Rect(rt, "OffPos", &track->transform(), {0, 0.5f}, {100, 0}, {10, 10})->gameObject().transform();
    sw->onPos = &ui::Rect(rt, "OnPos", &track->transform(), {1, 0.5f}, {-100, 0}, {10, 10})->gameObject().transform();
    // Placed on the OFF spot to begin with; the low alpha keeps the word there readable.
    engine::Image* handle = ui::Panel(rt, "Handle", &track->transform(), {0, 0.5f}, {100, 0}, {190, 96}, "ui_button",
                                      P::Cyan.WithAlpha(0.35f));
    // The SwitchButton sits on the track, so the handle must not catch the taps meant for it.
    handle->raycastTarget = false;
    sw->imageHandle = &handle->gameObject();
    return sw;
}

// Erasing every key is asked once more: one tap a thumb's width from SAVE would lose it all.
// Keeping is the big default; erasing sits apart from where the reset button was.
engine::GameObject* BuildResetConfirmation(engine::Runtime& rt, engine::Transform* panel) {
    ui::Notice popup = ui::NoticePopup(rt, "ResetConfirmPopup", panel, "RESET ALL PROGRESS?",
                                       "Every day won, coin, gem, upgrade and reward is erased for good.",
                                       "KeepProgressButton", nullptr, "KEEP");
    // The window size and the raised text make room for a second button between the message and
    // KEEP.
    static_cast<engine::RectTransform*>(popup.window)->SetSizeDelta({860, 760});
    ui::RectOf(*popup.text)->SetAnchoredPosition({0, 90});
    ui::PressButton(rt, "EraseEverythingButton", popup.window, {0.5f, 0}, {0, 270}, {560, 100}, "ERASE EVERYTHING",
                    P::Red.WithAlpha(0.9f), [] { References::HomePanel->ResetGameData(); });
    return popup.root;
}

}  // namespace

engine::GameObject* BuildSettingsPanel(engine::Runtime& rt, engine::Transform* canvas,
                                       Management_Systems::GameSettings* settings) {
    auto [panel, window] = ui::MenuPanel(rt, "SettingsPanel", canvas, "SETTINGS");

    // Rows step down by 170: -260, -430, -600, -770. A new row has to keep clear of the buttons,
    // which are placed from the bottom edge.
    engine::RectTransform* music = Row(rt, "MusicRow", window, -260, "MUSIC");
    settings->musicSlider = ui::MakeSlider(rt, "MusicSlider", music, {1, 0.5f}, {-230, 0}, {400, 60}, P::Cyan);
    engine::RectTransform* fx = Row(rt, "EffectsRow", window, -430, "EFFECTS");
    settings->fxSlider = ui::MakeSlider(rt, "EffectsSlider", fx, {1, 0.5f}, {-230, 0}, {400, 60}, P::Cyan);
    BuildSwitch(rt, "NotificationSwitch", Row(rt, "NotificationsRow", window, -600, "NOTIFICATIONS"), true);
    BuildSwitch(rt, "VibrationSwitch", Row(rt, "VibrationsRow", window, -770, "VIBRATIONS"), false);

    // A save says so for a few seconds: the store gives no other sign.
    engine::Text* saved = ui::Label(rt, "SavedNote", window, {0.5f, 0}, {0, 305}, {560, 50}, "SETTINGS SAVED",
                                    ui::kBold.WithSize(36).WithColor(P::Lime));
    saved->gameObject().AddComponent<Helpers::DeactivateAfterTime>();
    saved->gameObject().SetActive(false);
    // The callback outlives this function, so it holds a Ref and tests it: if the note is gone,
    // the settings are still saved and only the message is skipped.
    engine::Ref<engine::GameObject> note(&saved->gameObject());
    ui::PressButton(rt, "SaveSettingsButton", window, {0.5f, 0}, {0, 400}, {560, 130}, "SAVE", P::Cyan.WithAlpha(0.9f),
                    [note] {
                        References::GameSettings->SaveSettings();
                        if (engine::GameObject* g = note.Get()) {
                            g->SetActive(false);  // a second save shows it for the full time again
                            g->SetActive(true);
                        }
                    });
    // Built before the reset button because that button's callback needs it, and parented to the
    // panel rather than to the window.
    engine::GameObject* confirm = BuildResetConfirmation(rt, &panel->transform());
    ui::PressButton(rt, "ResetButton", window, {0.5f, 0}, {0, 170}, {720, 120}, "RESET ALL PROGRESS",
                    engine::Color::Hex(0xB3202F),
                    engine::WhileAlive(confirm, [](engine::GameObject& g) { g.SetActive(true); }));
    return panel;
}

}  // namespace content
