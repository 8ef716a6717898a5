#pragma once
// Press feedback: a click plays the click sound, pushes the button 25 units down over 0.1 s and
// lets it back up over 0.125 s, on real time, and only then runs the button's action. Clicks
// during the animation are ignored; hiding the button cancels the press and its action.
#include "engine/core/Runtime.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Ui_Systems {

class UIButtonClicker : public engine::Component {
public:
    static constexpr float PressDuration = 0.1f;     // seconds of real time
    static constexpr float ReturnDuration = 0.125f;  // seconds of real time
    static constexpr float PressDepth = 25.0f;       // interface units

    engine::UiEvent<> onClick;
    engine::Vector3 originalPosition{0, 0, 0};
    engine::Ref<engine::Button> button{"button"};
    engine::Ref<engine::RectTransform> rectTransform{"rectTransform"};
    bool alreadyClicked = false;

    void OnEnable() override;
    void OnDisable() override;

    void Click();
    void StopAnimation();
    engine::Routine AnimateButton();

private:
    engine::Coroutine pressRoutine_;
    int listener_ = 0;
};

}  // namespace Ui_Systems
