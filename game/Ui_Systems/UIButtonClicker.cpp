/*
 * Delays a button's action until its press animation has ended. Click is attached to the engine
 * button while this component is enabled; it records the resting place and starts AnimateButton,
 * which moves the button down and back and then invokes onClick. The alreadyClicked flag blocks
 * further clicks from the first one until the action has returned or the component is disabled.
 */
#include "game/Ui_Systems/UIButtonClicker.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Audio_Systems/Sfx.h"

namespace Ui_Systems {

using engine::Vector2;

void UIButtonClicker::OnEnable() {
    button = GetComponent<engine::Button>();
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    // The id is kept so that OnDisable can detach this listener; otherwise each enabling would add
    // one more Click per press.
    if (engine::Button* b = button.Get()) listener_ = b->onClick.AddListener([this] { Click(); });
}

void UIButtonClicker::OnDisable() {
    if (engine::Button* b = button.Get(); b && listener_) b->onClick.RemoveListener(listener_);
    listener_ = 0;
    StopAnimation();
    alreadyClicked = false;
}

void UIButtonClicker::Click() {
    if (alreadyClicked) return;
    alreadyClicked = true;
    const Vector2 at = rectTransform->anchoredPosition();
    originalPosition = {at.x, at.y, 0};
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::ButtonClick);
    StopAnimation();
    pressRoutine_ = StartCoroutine(AnimateButton());
}

void UIButtonClicker::StopAnimation() {
    // With no press running the position is left alone, since originalPosition may be unset or out
    // of date.
    if (!pressRoutine_.IsRunning()) return;
    StopCoroutine(pressRoutine_);
    pressRoutine_ = {};
    if (engine::RectTransform* r = rectTransform.Get())
        r->SetAnchoredPosition({originalPosition.x, originalPosition.y});
}

engine::Routine UIButtonClicker::AnimateButton() {
    const Vector2 home{originalPosition.x, originalPosition.y};
    float elapsed = 0;
    Vector2 start = rectTransform->anchoredPosition();
    const Vector2 target = start + Vector2(0, -PressDepth);
    while (elapsed < PressDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        // Frames of 0.04 s give 0.4, 0.8 and a clamped 1.0 of the way: 10, 20, then 25 units down.
        rectTransform->SetAnchoredPosition(start + (target - start) * std::clamp(elapsed / PressDuration, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    elapsed = 0;
    start = rectTransform->anchoredPosition();
    while (elapsed < ReturnDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        rectTransform->SetAnchoredPosition(start + (home - start) * std::clamp(elapsed / ReturnDuration, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    // Set exactly, so rounding in the interpolation cannot shift the button a little with each
    // press.
    rectTransform->SetAnchoredPosition(home);
    // The flag is still set here, so a Click raised from within the action is ignored.
    onClick.Invoke();
    pressRoutine_ = {};
    alreadyClicked = false;
}

}  // namespace Ui_Systems
