#pragma once
#include "engine/core/Runtime.h"

namespace Shp_Model_Upgrades {

// Filled in by its own feature; the registry needs the type now.
class ShipModelUpgradeManagerSounds : public engine::Component {
public:
};

}  // namespace Shp_Model_Upgrades
