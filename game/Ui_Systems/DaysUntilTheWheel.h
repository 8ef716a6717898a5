#pragma once
// What the wheel's gate answers before it opens: how many won days are still missing, written
// into the play-more popup's text each time the popup shows.
#include "engine/core/Runtime.h"

namespace engine {
class Text;
}

namespace Ui_Systems {

class ButtonUsageController;

class DaysUntilTheWheel : public engine::Component {
public:
    engine::Ref<ButtonUsageController> gate{"DaysUntilTheWheel.gate"};
    engine::Ref<engine::Text> text{"DaysUntilTheWheel.text"};

    void OnEnable() override;
};

}  // namespace Ui_Systems
