/*
 * Ties each scene name to the function that builds the scene, then sets the build list from the
 * same names.
 */
#include "content/scenes/Scenes.h"

#include "content/scenes/Home.h"
#include "content/scenes/MainGameplay.h"
#include "content/scenes/ShipModelUpgrades.h"
#include "engine/core/Runtime.h"
#include "game/Management_Systems/SceneNames.h"

namespace content {

void RegisterScenes() {
    using S = Management_Systems::SceneNames;
    engine::Scenes::Register(S::Loading, BuildLoading);
    engine::Scenes::Register(S::MainGameplay, BuildMainGameplay);
    engine::Scenes::Register(S::Home, BuildHome);
    engine::Scenes::Register(S::ShipModelUpgrades, BuildShipModelUpgrades);
    // Holds the same names as the calls above, so a new scene goes in both places.
    engine::Scenes::SetBuildList({S::Loading, S::MainGameplay, S::Home, S::ShipModelUpgrades});
}

}  // namespace content
