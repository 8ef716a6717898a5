// Every manager a scene's components reach through the registry is found at load: it sits on
// an object that is active when the scene is built. Each scene also carries the hidden log overlay.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Helpers/DebugLogDisplay.h"
#include "game/Enemy_Systems/Asteroid_Systems/AsteroidManager.h"
#include "game/Helpers/PlayerObjectsTweener.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Systems/PlayerController.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/GemsManager.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "game/Ui_Systems/HomePanel.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

using Management_Systems::References;

namespace {

// One registry entry to check, with two separate probes so that a failure tells its cause. If both
// fail, the scene lacks the component. If only filled fails, the component is there but did not
// register at load.
struct Slot {
    const char* name;
    std::function<bool()> filled;
    // The slot's type anywhere in the scene, active or not.
    std::function<bool(engine::Runtime&)> present;
};

// T is deduced from the registry reference, so a row cannot pair a slot with the wrong type. The
// slot is captured by reference and read only when filled is called, which lets the table be built
// before any scene is loaded. A captured copy would keep the state from before the load. Passing
// true to the search includes inactive objects.
template <class T>
Slot S(const char* name, engine::Ref<T>& slot) {
    return {name, [&slot] { return static_cast<bool>(slot); },
            [](engine::Runtime& rt) { return rt.FindFirstObjectByType<T>(true) != nullptr; }};
}

TEST(SceneSlots, EachSceneFillsEverySlotItsComponentsUse) {
    using R = References;
    struct Scene {
        const char* name;
        std::vector<Slot> slots;
    };
    // Each row lists what that scene's components reach, so a manager may stand in several rows,
    // as CoinsManager does for Home and Main Gameplay. When a component starts to use another
    // slot, add it to the row of every scene that holds the component.
    const Scene scenes[] = {
        {"Loading", {S("GameSettings", R::GameSettings)}},
        {"Home",
         {S("CitiesAndPopups", R::CitiesAndPopups), S("CoinsManager", R::CoinsManager),
          S("GameSettings", R::GameSettings), S("HomePanel", R::HomePanel), S("BgMusicManager", R::BgMusicManager),
          S("AudioManager", R::AudioManager), S("SectorManager", R::SectorManager), S("GemsManager", R::GemsManager),
          S("BottomMenuButtonsManager", R::BottomMenuButtonsManager)}},
        {"Main Gameplay",
         {S("AsteroidManager", R::AsteroidManager), S("PlayerController", R::PlayerController),
          S("EffectsManager", R::EffectsManager), S("WaveSpawner", R::WaveSpawner), S("UiManager", R::UiManager),
          S("GameManager", R::GameManager), S("CitiesAndPopups", R::CitiesAndPopups),
          S("PlayerObjectsTweener", R::PlayerObjectsTweener), S("CoinsManager", R::CoinsManager),
          S("ShieldsManager", R::ShieldsManager), S("GameSettings", R::GameSettings),
          S("BgMusicManager", R::BgMusicManager), S("AudioManager", R::AudioManager),
          S("ShipUpgradesManager", R::ShipUpgradesManager), S("ShipUpgradeImplementer", R::ShipUpgradeImplementer),
          S("ButtonTutorial", R::ButtonTutorial)}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // The harness lives for one pass of the loop, so each scene is loaded in its own harness
        // and not on top of the one before.
        kdtest::Harness h;
        h.Load(scene.name);
        // The slots are checked straight after the load, before the test steps a frame, so a
        // manager that registers only in a later frame counts as unfilled. EXPECT is used here so
        // that one run reports every bad slot of the scene.
        for (const Slot& slot : scene.slots) {
            EXPECT_TRUE(slot.present(h.rt())) << slot.name << " is missing from the scene";
            EXPECT_TRUE(slot.filled()) << slot.name << " sits on an object that is inactive at load";
        }
        auto* overlay = h.Find<DebugLogDisplay>();
        // The pointer is read on the next line, so a missing overlay has to stop here. This ends
        // the whole test, and the scenes further down the table are not tried.
        ASSERT_NE(overlay, nullptr) << "every scene carries the log overlay";
        EXPECT_FALSE(overlay->doShow) << "hidden until three fingers touch";
        // Two frames let the components start and update before the errors are counted, so the
        // count covers more than the load itself.
        h.Frames(2);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0) << "a scene builds and starts without errors";
    }
}

}  // namespace
