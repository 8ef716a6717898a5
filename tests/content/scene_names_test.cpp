// The scene names the game loads by, and the build-list position the loading screen loads,
// match the build list the content registers: a renamed or reordered scene would otherwise
// load nothing, or the wrong screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "game/Management_Systems/SceneNames.h"
#include "support/Harness.h"

namespace {

using Management_Systems::SceneNames;

TEST(SceneNames, NameTheBuildListInItsOrder) {
    kdtest::Harness h;  // registers the content's scenes
    const auto& list = engine::Scenes::BuildList();
    struct Case {
        const char* constant;
        const char* text;  // the name as the player's build has it
        int position;
    } cases[] = {
        {SceneNames::Loading, "Loading", 0},
        {SceneNames::MainGameplay, "Main Gameplay", 1},
        {SceneNames::Home, "Home", 2},
        {SceneNames::ShipModelUpgrades, "Ship Model Upgrades", 3},
    };
    ASSERT_EQ(list.size(), std::size(cases)) << "every scene of the build list has a name constant";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::string(c.constant), c.text);
        EXPECT_TRUE(engine::Scenes::Has(c.constant)) << "a scene is registered under the name";
        EXPECT_EQ(list[static_cast<std::size_t>(c.position)], c.constant);
    }
    ASSERT_LT(SceneNames::HomeIndex, static_cast<int>(list.size()));
    EXPECT_EQ(list[static_cast<std::size_t>(SceneNames::HomeIndex)], SceneNames::Home)
        << "the loading screen goes on to the home screen";
}

}  // namespace
