#pragma once
// A sprite that flares up each time its object is switched on, then fades out over `seconds`
// of game time: the shield booster's healing glow (the heal itself happens at the switch-on).
#include "engine/core/Runtime.h"

namespace Effects_Systems {

class FlareOnEnable : public engine::Component {
public:
    float seconds = 1.6f;

    void OnEnable() override;
};

}  // namespace Effects_Systems
