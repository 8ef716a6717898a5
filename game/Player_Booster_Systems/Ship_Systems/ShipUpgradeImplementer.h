#pragma once
#include "engine/core/Runtime.h"

namespace Player_Booster_Systems::Ship_Systems {

// Filled in by its own feature; the registry needs the type now.
class ShipUpgradeImplementer : public engine::Component {
public:
};

}  // namespace Player_Booster_Systems::Ship_Systems
