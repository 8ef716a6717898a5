#pragma once
#include "engine/core/Runtime.h"

namespace Enemy_Systems::Mothership_Systems {

// Filled in by its own feature; the wave loop needs the type now.
class Mothership : public engine::Component {
public:
};

}  // namespace Enemy_Systems::Mothership_Systems
