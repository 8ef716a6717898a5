#pragma once
// The home screen's middle gives way while a bottom-menu panel shows: the world map lies
// behind the interface, and the other panels read better without it. Follows the panels set
// on the menu's rows when it starts.
#include "engine/core/Runtime.h"

namespace engine {
class CanvasGroup;
}

namespace Ui_Systems {

class BottomMenuButtonsManager;

class HideWhileMenuPanelShows : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> group{"group"};
    engine::Ref<BottomMenuButtonsManager> menu{"menu"};

    void Start() override;

private:
    void Apply();
};

}  // namespace Ui_Systems
