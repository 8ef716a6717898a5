#include "content/rewards/RewardPanels.h"
#include "content/ui/UiKit.h"
#include "game/Management_Systems/References.h"

namespace content {

void MenuToggle::Toggle() {
    isOpen = !isOpen;
    Management_Systems::References::BottomMenuButtonsManager->HighlightButtons(type, isOpen);
}

engine::GameObject* BuildWheelPanel(engine::Runtime& rt, engine::Transform* canvas) {
    return ui::MenuPanel(rt, "WheelPanel", canvas, "REWARD WHEEL");
}

}  // namespace content
