#pragma once
// A bright band sweeping across a sprite: "_ShineLocation" runs 0..1 and back (or wraps),
// with an optional rest at the ends, in game time.
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace Helpers {

class ShineAnimator : public engine::Component {
public:
    float speed = 1.0f;
    float pauseDuration = 0.0f;
    bool pingPong = true;
    engine::Ref<engine::Material> material{"ShineAnimator.material"};
    float currentValue = 0;
    float pauseTimer = 0;
    bool isReversing = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Helpers
