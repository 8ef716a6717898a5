#pragma once
// A panel bump: shown, it starts at half its scale and grows back over `bumpDuration` seconds
// of game time with the registry's shared curve; hidden, it is back at full scale at once.
#include "engine/core/Runtime.h"

namespace engine {
class RectTransform;
}

namespace Ui_Systems {

class RectTransformShaker : public engine::Component {
public:
    engine::Ref<engine::RectTransform> panelRectTransform{"panelRectTransform"};  // own when empty
    float bumpDuration = 0;
    engine::Vector3 originalScale{1, 1, 1};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void PerformBumpEffect();
};

}  // namespace Ui_Systems
