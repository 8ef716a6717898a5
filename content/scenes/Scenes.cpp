#include "content/scenes/Scenes.h"

#include "content/scenes/Home.h"
#include "content/scenes/MainGameplay.h"
#include "content/scenes/ShipModelUpgrades.h"
#include "engine/core/Runtime.h"

namespace content {

void RegisterScenes() {
    engine::Scenes::Register("Loading", BuildLoading);
    engine::Scenes::Register("Main Gameplay", BuildMainGameplay);
    engine::Scenes::Register("Home", BuildHome);
    engine::Scenes::Register("Ship Model Upgrades", BuildShipModelUpgrades);
    engine::Scenes::SetBuildList({"Loading", "Main Gameplay", "Home", "Ship Model Upgrades"});
}

}  // namespace content
