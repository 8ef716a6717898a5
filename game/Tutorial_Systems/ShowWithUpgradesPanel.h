#pragma once
// Keeps the tutorial hint's icon hidden while the upgrades panel is closed: the hint attaches
// to its button as soon as the balance covers the price, open panel or not. Follows the panel
// the registry's UiManager holds when it starts.
#include "engine/core/Runtime.h"

namespace engine {
class CanvasGroup;
}

namespace Tutorial_Systems {

class ShowWithUpgradesPanel : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> group{"group"};

    void Start() override;

private:
    void Apply(bool panelShown);
};

}  // namespace Tutorial_Systems
