#pragma once
// The restore-shields booster: each switch-on heals every shield by the amount times the
// ship's heal factor.
#include "engine/core/Runtime.h"

namespace Player_Booster_Systems::Mechanics {

class RestoreShields : public engine::Component {
public:
    int restoreAmount = 0;  // set in the scene

    void OnEnable() override { StartRestoration(); }
    void StartRestoration();
};

}  // namespace Player_Booster_Systems::Mechanics
