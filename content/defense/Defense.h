#pragma once
// The shield row and the upgrades panel: their data table, art and the panel's opener.
#include <string>
#include <vector>

#include "game/Player_Booster_Systems/Ship_Systems/UpgradeConfig.h"

namespace engine {
class DataNode;
class Button;
}  // namespace engine

namespace content {

struct UpgradeEntry {
    Player_Booster_Systems::Ship_Systems::UpgradeConfig config;
    std::string name;       // the button's label
    bool tutorial = false;  // the button the first-run hint points at
};

// Checks an upgrades table ({"upgrades": [...]}) and returns its rows in file order. Every
// field is checked; throws engine::DataError naming the file and the place.
std::vector<UpgradeEntry> ReadUpgradeTable(const engine::DataNode& root);
// Reads upgrades.json from the data search path and registers the shield and hint sprites.
// Call at start-up (content::Register), so bad data stops the program before the first frame.
void RegisterDefense();
// The segment sprites ("shield_intact", "shield_destroyed"), registered once however often asked for.
void RegisterShieldSprites();
// The table read by RegisterDefense (read on first use if it was not called).
const std::vector<UpgradeEntry>& UpgradeTable();

// Opens the upgrades panel through the scene's UiManager, looked up at call time.
void OpenUpgradesPanel();

}  // namespace content
