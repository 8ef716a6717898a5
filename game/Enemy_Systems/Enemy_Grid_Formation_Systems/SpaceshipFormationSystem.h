#pragma once
#include "engine/core/Runtime.h"

namespace Enemy_Systems::Enemy_Grid_Formation_Systems {

// Filled in by its own feature; the wave loop needs the type now.
class SpaceshipFormationSystem : public engine::Component {
public:
};

}  // namespace Enemy_Systems::Enemy_Grid_Formation_Systems
