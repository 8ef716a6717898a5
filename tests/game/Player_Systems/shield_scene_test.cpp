// The battle scene's shield row, upgrades panel and hint, as the content builds them.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "content/Layers.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeButton.h"
#include "game/Player_Systems/Shield.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

namespace {

using Management_Systems::References;

// Loads the real battle scene and checks what its content wires together: five joined shields, six
// upgrade buttons and the touch hint. It then follows one purchase through the panel, the coins,
// the hint and its stored key. Pointers are asserted before use, because going on with a null one
// would crash the run instead of failing this test.
TEST(ShieldScene, RowJoinsAndTheTutorialButtonBuysTheFirstStep) {
    kdtest::Harness h;
    h.Load("Main Gameplay");
    // The row starts below the view, inside the outer bounds' bottom box, so the two layers must not meet.
    ASSERT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(content::Layers::Shield, content::Layers::Bounds))
        << "content::SetUpLayers must ignore the Shield/Bounds pair";
    // A segment waits half a second before it joins the manager and the total text follows shortly
    // after, so three seconds leave both finished.
    h.Seconds(3.0);
    auto shields = h.rt().FindObjectsByType<Player_Systems::Shield>();
    ASSERT_EQ(shields.size(), 5u);
    for (auto* s : shields) {
        EXPECT_LT(s->transform().position().y, -4.0f);
        EXPECT_EQ(s->gameObject().layer(), content::Layers::Shield);
    }
    auto* manager = References::ShieldsManager.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->shields.size(), 5u);
    EXPECT_EQ(manager->shieldsHealthPercentageText->text(), "SHIELDS AT 100%");

    auto* upgrades = References::ShipUpgradesManager.Get();
    ASSERT_NE(upgrades, nullptr);
    ASSERT_EQ(upgrades->upgradeButtons.size(), 6u);
    auto* ui = References::UiManager.Get();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->upgradePanel->activeSelf());
    ui->OpenUpgradesPanel();
    Player_Booster_Systems::Ship_Systems::UpgradeButton* tutorialButton = nullptr;
    for (auto& b : upgrades->upgradeButtons) {
        // Found by its flag, so the order of the buttons in the list does not matter.
        if (b->isTutorialBtn) tutorialButton = b.Get();
    }
    ASSERT_NE(tutorialButton, nullptr);
    EXPECT_TRUE(tutorialButton->button->interactable()) << "the first-run balance covers the first price";
    auto* hint = References::ButtonTutorial.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->uiTouchIcon->gameObject().activeSelf());
    // Read just before the press, so the check compares the price of 125 and does not depend on
    // the starting balance.
    const int before = References::CoinsManager->GetCoins();
    tutorialButton->button->Press();
    EXPECT_EQ(References::CoinsManager->GetCoins(), before - 125);
    EXPECT_FALSE(hint->gameObject().activeSelf());
    // The default of 0 makes a key that was not written fail here as well.
    EXPECT_EQ(engine::Prefs::GetInt(Tutorial_Systems::ButtonTutorial::TouchTutorialKey, 0), 1);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
