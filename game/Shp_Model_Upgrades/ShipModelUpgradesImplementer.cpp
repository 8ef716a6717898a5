#include "game/Shp_Model_Upgrades/ShipModelUpgradesImplementer.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"

namespace Shp_Model_Upgrades {

void ShipModelUpgradesImplementer::Start() {
    int level =
        isTesting ? textPowerLevel : engine::Prefs::GetInt(Management_Systems::GameDataKeys::ShipModelPowerLevelKey, 0);
    // Absent reads as 0 and shows as 1, like the home screen; a negative edited value too.
    level = std::max(level, 1);
    currPowerLvlLevel = level;
    if (auto* text = shipPowerLevelText.Get()) text->SetText(engine::Format("{0}", level));

    const int rows = static_cast<int>(upgradeElements.size());
    if (level > rows) {
        engine::Log::Warning("ShipModelUpgradesImplementer: power level {0} but only {1} rows; the rest is skipped",
                             level, rows);
    }
    for (int i = 0; i < std::min(level, rows); ++i) {
        for (const auto& ref : upgradeElements[static_cast<std::size_t>(i)].element) {
            if (engine::GameObject* g = ref.Get()) g->SetActive(true);
        }
    }
}

}  // namespace Shp_Model_Upgrades
