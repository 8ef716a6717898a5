/*
 * Keeps a two-state switch in step with one of two stored settings. DelayedCall loads isSwitchOn
 * after each enabling; pointer events then change it and UpdateSettings writes it back. Press and
 * drag only raise flags and move the handle, and the release decides between the two gestures by
 * isDragOn.
 */
#include "game/Ui_Systems/SwitchButton.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"

namespace Ui_Systems {

using Management_Systems::References;

void SwitchButton::OnEnable() { StartCoroutine(DelayedCall()); }

engine::Routine SwitchButton::DelayedCall() {
    co_await engine::WaitForSeconds(ReadDelay);
    auto& settings = *References::GameSettings;
    isSwitchOn = isNotificationSwitch ? settings.IsNotificationsEnabled() : settings.IsVibrationsEnabled();
    SwitchCheck();
}

void SwitchButton::MoveHandleX(float x) {
    engine::Transform& handle = imageHandle->transform();
    engine::Vector3 p = handle.position();
    p.x = x;
    handle.SetPosition(p);
}

void SwitchButton::SwitchCheck() {
    // Takes only x from the marker, as MoveHandleX keeps the handle's own y and z.
    MoveHandleX((isSwitchOn ? onPos : offPos)->position().x);
    UpdateVisuals();
}

void SwitchButton::UpdateVisuals() {
    textOn->SetColor(isSwitchOn ? onColor : offColor);
    textOff->SetColor(isSwitchOn ? offColor : onColor);
}

void SwitchButton::UpdateSettings() {
    if (isNotificationSwitch) {
        References::GameSettings->SetNotificationsEnabled(isSwitchOn);
    } else {
        References::GameSettings->SetVibrationsEnabled(isSwitchOn);
    }
}

void SwitchButton::OnPointerDown(engine::PointerEventData&) { isButtonDown = true; }

void SwitchButton::OnDrag(engine::PointerEventData& e) {
    isDragOn = true;
    if (!isButtonDown) return;
    const float left = offPos->position().x;
    // std::clamp requires left <= right, so onPos may not lie left of offPos.
    const float right = onPos->position().x;
    // World units of a screen-space canvas are screen pixels, so the pointer's x compares directly.
    const float x = std::clamp(e.position.x, left, right);
    MoveHandleX(x);
    // With markers at 100 and 200, a pointer at 150 is on, 149 is off, and 260 is held at 200.
    const bool on = x >= (left + right) / 2;
    if (on != isSwitchOn) {
        isSwitchOn = on;
        UpdateVisuals();
    }
}

void SwitchButton::OnPointerUp(engine::PointerEventData&) {
    isButtonDown = false;
    if (isDragOn) {
        // The drag has already set isSwitchOn, so release just stores it; going on to SwitchChange
        // would flip it again.
        UpdateSettings();
        isDragOn = false;
        return;
    }
    SwitchChange();
}

void SwitchButton::SwitchChange() {
    isSwitchOn = !isSwitchOn;
    SwitchCheck();
    UpdateSettings();
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::ButtonClick);
}

}  // namespace Ui_Systems
