#pragma once
#include "engine/core/Runtime.h"

namespace Player_Booster_Systems::Booster_Managers {

// Filled in by its own feature; the registry needs the type now.
class BoosterImplementer : public engine::Component {
public:
};

}  // namespace Player_Booster_Systems::Booster_Managers
