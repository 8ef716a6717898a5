#pragma once
#include "engine/core/Runtime.h"

namespace Enemy_Systems::Snake_Systems {

// Filled in by its own feature; the wave loop needs the type now.
class SnakeCubeSystem : public engine::Component {
public:
};

}  // namespace Enemy_Systems::Snake_Systems
