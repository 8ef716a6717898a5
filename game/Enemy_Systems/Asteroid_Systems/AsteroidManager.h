#pragma once
#include "engine/core/Runtime.h"

namespace Enemy_Systems::Asteroid_Systems {

// Filled in by its own feature; the registry needs the type now.
class AsteroidManager : public engine::Component {
public:
};

}  // namespace Enemy_Systems::Asteroid_Systems
