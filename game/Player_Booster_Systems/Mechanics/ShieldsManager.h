#pragma once
#include "engine/core/Runtime.h"

namespace Player_Booster_Systems::Mechanics {

// Filled in by its own feature; the registry needs the type now.
class ShieldsManager : public engine::Component {
public:
};

}  // namespace Player_Booster_Systems::Mechanics
