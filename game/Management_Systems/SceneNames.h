#pragma once
// The game's scenes by name, in build-list order. Loads go by name; the loading screen's
// `sceneIndexToLoad` is a build-list position, so the one it needs is named here too (a test
// holds names and position to the build list the content registers).
namespace Management_Systems {

struct SceneNames {
    static constexpr const char* Loading = "Loading";
    static constexpr const char* MainGameplay = "Main Gameplay";
    static constexpr const char* Home = "Home";
    static constexpr const char* ShipModelUpgrades = "Ship Model Upgrades";
    static constexpr int HomeIndex = 2;
};

}  // namespace Management_Systems
