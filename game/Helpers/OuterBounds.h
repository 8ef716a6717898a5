#pragma once
// The trigger zone around the play area: whatever collider enters it, its object goes,
// without pay, effect or sound.
#include "engine/core/Runtime.h"

namespace Helpers {

class OuterBounds : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Helpers
