/*
 * Applies the power level to a scene once, in Start, so a later change of the stored level shows
 * only when a new instance starts. The level comes from ShipModelUpgradesManager or, in testing,
 * from the component's own field.
 */
#include "game/Shp_Model_Upgrades/ShipModelUpgradesImplementer.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"

namespace Shp_Model_Upgrades {

void ShipModelUpgradesImplementer::Start() {
    // A test level below 1 shows as 1, like an absent stored one.
    const int level = isTesting ? std::max(textPowerLevel, 1) : ShipModelUpgradesManager::StoredPowerLevel();
    currPowerLvlLevel = level;
    if (auto* text = shipPowerLevelText.Get()) text->SetText(engine::Format("{0}", level));

    const int rows = static_cast<int>(upgradeElements.size());
    if (level > rows) {
        engine::Log::Warning("ShipModelUpgradesImplementer: power level {0} but only {1} rows; the rest is skipped",
                             level, rows);
    }
    // Level 3 with five rows switches on rows 0, 1 and 2; empty entries are skipped.
    for (int i = 0; i < std::min(level, rows); ++i) {
        for (const auto& ref : upgradeElements[static_cast<std::size_t>(i)].element) {
            if (engine::GameObject* g = ref.Get()) g->SetActive(true);
        }
    }
}

}  // namespace Shp_Model_Upgrades
