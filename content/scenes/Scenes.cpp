#include "content/scenes/Scenes.h"

#include "content/scenes/MainGameplay.h"
#include "content/scenes/ShipModelUpgrades.h"
#include "engine/core/Runtime.h"

namespace content {

void RegisterScenes() {
    engine::Scenes::Register("Loading", [](engine::Runtime&) {});
    engine::Scenes::Register("Main Gameplay", BuildMainGameplay);
    engine::Scenes::Register("Home", [](engine::Runtime&) {});
    engine::Scenes::Register("Ship Model Upgrades", BuildShipModelUpgrades);
    engine::Scenes::SetBuildList({"Loading", "Main Gameplay", "Home", "Ship Model Upgrades"});
}

}  // namespace content
