// The way a player takes: from the home screen into the ship model scene, a purchase with
// stored gems, the new part flying in, and home again showing the new power level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Prefs.h"
#include "engine/render/Mesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "game/Shp_Model_Upgrades/SpaceShipObjectAnimator.h"
#include "game/Ui_Systems/HomePanel.h"
#include "support/Harness.h"

using engine::Prefs;
using Management_Systems::GameDataKeys;

namespace {

// A failed ASSERT here returns only from Click, not from the test that called it, so that test
// carries on and its next checks fail too.
void Click(kdtest::Harness& h, const std::string& name) {
    engine::GameObject* target = h.rt().Find(name);
    ASSERT_NE(target, nullptr) << name;
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    EXPECT_TRUE(engine::EventSystem::current()->Click(*target)) << name;
}

TEST(ShipModelJourney, FromHomeAPurchaseRaisesThePowerLevelThatHomeThenShows) {
    kdtest::Harness h;
    // Stored before the load, because the wallet takes its balance from the store once the scene
    // is running.
    Prefs::SetInt(GameDataKeys::GemsKey, 600);
    h.Load("Home");
    h.Seconds(1.0);
    ASSERT_NE(h.Find<Ui_Systems::HomePanel>(), nullptr);
    EXPECT_EQ(h.Find<Ui_Systems::HomePanel>()->shipModelPowerLevelText->text(), "1");

    Click(h, "ShipModelButton");
    h.Seconds(0.5);
    ASSERT_EQ(h.rt().activeSceneName(), "Ship Model Upgrades");
    // Until the 3 s glide ends the manager drops presses, so a click any earlier would buy
    // nothing.
    h.Seconds(3.2);  // the entry glide
    Click(h, "UpgradeButton");
    h.Frames(1);
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::ShipModelPowerLevelKey), 2);
    // The step from level 1 to 2 costs 500, so 600 - 500 leaves 100.
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::GemsKey), 100);
    auto* manager = h.Find<Shp_Model_Upgrades::ShipModelUpgradesManager>();
    // Level n shows rows 0 to n - 1, so row 1 is the part that level 2 adds.
    engine::GameObject* part = manager->upgradeableComponents[1].shipPart.Get();
    ASSERT_TRUE(part->activeInHierarchy()) << "the second part is bought";
    auto* animator = part->GetComponent<Shp_Model_Upgrades::SpaceShipObjectAnimator>();
    engine::Transform* piece = animator->objectsToAnimate[0].objectToAnimate.Get();
    auto* renderer = piece->gameObject().GetComponent<engine::MeshRenderer>();
    // Only one frame has run since the click, so the piece is still at the very start of its
    // entry: scale 0 and the entry material.
    EXPECT_EQ(piece->localScale(), engine::Vector3(0)) << "it starts its entry";
    EXPECT_EQ(renderer->sharedMaterial(), animator->initialMat.Get());
    h.Seconds(3.0);
    EXPECT_EQ(piece->localScale(), engine::Vector3(1)) << "and lands";
    EXPECT_EQ(renderer->sharedMaterial(), animator->originalMat.Get());

    Click(h, "HomeButton");
    h.Seconds(1.0);
    ASSERT_EQ(h.rt().activeSceneName(), "Home");
    // The panel is looked up again because Home has been loaded a second time since the first
    // check.
    EXPECT_EQ(h.Find<Ui_Systems::HomePanel>()->shipModelPowerLevelText->text(), "2");
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
