// Stored numbers that more than one screen shows (the ship model power level, the last won
// sector): a value outside its range is read into it, named once in the run, and the home
// screen, the sector map and the ship model scene all show the same number.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "game/Ui_Systems/HomePanel.h"
#include "support/Harness.h"

namespace {

using engine::Prefs;
using Management_Systems::GameDataKeys;
using Sectors_System::SectorManager;
using Shp_Model_Upgrades::ShipModelUpgradesManager;

TEST(StoredReadings, APowerLevelOrSectorOutOfRangeShowsTheSameOnEveryScreen) {
    struct Case {
        int power, sector;
        int powerShown, sectorShown;
    } cases[] = {
        {7, 12, 7, 12},              // in range: no warning
        {10, 49, 10, 49},            // the top of both
        {99, 999, 10, 49},           // edited by hand
        {INT_MAX, INT_MAX, 10, 49},  // as large as the store holds
        {-3, -7, 1, 0},
        {INT_MIN, INT_MIN, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.power) + " / " + std::to_string(c.sector));
        kdtest::Harness h;
        Prefs::SetInt(GameDataKeys::ShipModelPowerLevelKey, c.power);
        Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, c.sector);
        const bool powerOut = c.power != c.powerShown, sectorOut = c.sector != c.sectorShown;
        const std::string power = std::to_string(c.powerShown);
        const std::string sectors = std::to_string(c.sectorShown) + "/50";

        h.Load("Home");
        h.Seconds(1.0);
        auto* home = h.Find<Ui_Systems::HomePanel>();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->shipModelPowerLevelText->text(), power);
        EXPECT_EQ(home->clearedSectorsText->text(), sectors);
        EXPECT_EQ(h.Find<SectorManager>(true)->currSectorIndex, c.sectorShown) << "the map's current sector";
        EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "The stored ship model power level"), powerOut ? 1 : 0);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "The stored sector"), sectorOut ? 1 : 0)
            << "the map and the home text read it, once named";

        h.Load("Ship Model Upgrades");
        h.Frames(2);
        auto* ship = h.Find<ShipModelUpgradesManager>();
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->currentPowerLevel, c.powerShown);
        for (const auto& text : ship->currentLevelTexts) EXPECT_EQ(text->text(), power);
        EXPECT_EQ(ship->sectorsClearedTxt->text(), sectors);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "The stored ship model power level"), powerOut ? 1 : 0)
            << "a second scene reading the same value names it no more";
        EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "The stored sector"), sectorOut ? 1 : 0);

        EXPECT_EQ(Prefs::GetInt(GameDataKeys::ShipModelPowerLevelKey), c.power) << "the store is left as it is";
        EXPECT_EQ(Prefs::GetInt(GameDataKeys::CurrentSectorDataKey), c.sector);
    }
}

}  // namespace
