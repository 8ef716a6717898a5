#pragma once
// Shows the bought ship model parts wherever a scene places it: at its start it switches on
// the objects of every row up to the stored power level and writes the level into a text.
// It only switches on; nothing is switched off.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace Shp_Model_Upgrades {

// The objects switched on for one power level (row i for level i + 1).
struct UpgradeElements {
    std::vector<engine::Ref<engine::GameObject>> element;
};

class ShipModelUpgradesImplementer : public engine::Component {
public:
    std::vector<UpgradeElements> upgradeElements;
    engine::Ref<engine::Text> shipPowerLevelText{"shipPowerLevelText"};
    int currPowerLvlLevel = 0;
    // While set, textPowerLevel stands in for the stored level.
    bool isTesting = false;
    int textPowerLevel = 0;

    void Start() override;
};

}  // namespace Shp_Model_Upgrades
