#pragma once
// The clear cover over a button that also answers taps while the button is disabled: an
// enabled button is pressed, a disabled one runs `answer` (a card the balance does not cover
// says why). Built by `ui::AnswerTapsWhileDisabled`.
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
}

namespace Ui_Systems {

class TapWhileDisabled : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Button> button{"TapWhileDisabled.button"};
    std::function<void()> answer;

    void OnPointerClick(engine::PointerEventData&) override;
};

}  // namespace Ui_Systems
