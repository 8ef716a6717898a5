#include "content/scenes/Scenes.h"

#include "content/scenes/Home.h"
#include "content/scenes/MainGameplay.h"
#include "engine/core/Runtime.h"

namespace content {

void RegisterScenes() {
    engine::Scenes::Register("Loading", BuildLoading);
    engine::Scenes::Register("Main Gameplay", BuildMainGameplay);
    engine::Scenes::Register("Home", BuildHome);
    engine::Scenes::Register("Ship Model Upgrades", [](engine::Runtime&) {});
    engine::Scenes::SetBuildList({"Loading", "Main Gameplay", "Home", "Ship Model Upgrades"});
}

}  // namespace content
