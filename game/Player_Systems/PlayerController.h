#pragma once
#include "engine/core/Runtime.h"

namespace Player_Systems {

// Filled in by its own feature; the registry needs the type now.
class PlayerController : public engine::Component {
public:
    void StopAllFiringParticles() {}
    void PlayAllFiringParticles() {}
};

}  // namespace Player_Systems
