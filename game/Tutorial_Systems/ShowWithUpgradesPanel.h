#pragma once
// Keeps the tutorial hint's icon hidden while the upgrades panel is closed: the hint attaches
// to its button as soon as the balance covers the price, open panel or not.
#include "engine/core/Runtime.h"

namespace engine {
class CanvasGroup;
}

namespace Tutorial_Systems {

class ShowWithUpgradesPanel : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> group{"group"};

    void LateUpdate() override;
};

}  // namespace Tutorial_Systems
