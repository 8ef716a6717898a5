#pragma once
#include "engine/core/Runtime.h"

namespace Management_Systems {

// Filled in by its own feature; the registry needs the type now.
class GameSettings : public engine::Component {
public:
};

}  // namespace Management_Systems
