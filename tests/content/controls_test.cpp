// Every control of the three scenes, pressed as a player presses it: each does what its label
// says, on the setting or the screen it names.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Prefs.h"
#include "engine/ui/Selectable.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Systems/Shield.h"
#include "game/Reward_Systems/Spinner.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/GemsManager.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "game/Ui_Systems/HomePanel.h"
#include "game/Ui_Systems/SwitchButton.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

namespace {

using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::GameSettingsData;
using Management_Systems::References;
using Ui_Systems::BottomMenuButtonType;

// Walks up from the object's parent, so an object never counts as its own ancestor. The name may
// sit at any depth above it, and an empty ancestor accepts every object.
bool Under(const engine::GameObject& g, const std::string& ancestor) {
    if (ancestor.empty()) return true;
    for (engine::Transform* t = g.transform().parent(); t; t = t->parent())
        if (t->gameObject().name() == ancestor) return true;
    return false;
}

// Googletest builds a new fixture for each test, so each test starts with its own harness. The
// helpers load a scene, press buttons by object name and let game time pass, because panels and
// scenes react over the following frames and not inside the press itself.
struct Controls : ::testing::Test {
    kdtest::Harness h;

    // The button of that name (under `ancestor` when given), active or not.
    engine::Button* ButtonNamed(const std::string& name, const std::string& ancestor = "") {
        // Inactive buttons are searched too, so a button on a closed panel is still found and
        // Press can report that it is not on screen. The first match wins; a name that several
        // panels use, such as HomeButton in both battle popups, needs the ancestor to pick the
        // right one.
        for (engine::Button* b : h.rt().FindObjectsByType<engine::Button>(true))
            if (b->gameObject().name() == name && Under(b->gameObject(), ancestor)) return b;
        // The ASSERT macros need a function that returns void, so the failure is recorded here and
        // the null result is left for the caller to check.
        ADD_FAILURE() << "no button " << name << (ancestor.empty() ? "" : " under " + ancestor);
        return nullptr;
    }
    // A press and the time its animation takes before the action.
    void Press(const std::string& name, const std::string& ancestor = "") {
        engine::Button* b = ButtonNamed(name, ancestor);
        // A failed ASSERT leaves Press alone; the calling test runs on, and its next expectation
        // then fails as well.
        ASSERT_NE(b, nullptr);
        // The press below is a direct call, not a touch on a screen position, so visibility has to
        // be checked separately. activeInHierarchy also covers a hidden parent panel.
        ASSERT_TRUE(b->gameObject().activeInHierarchy()) << name << " is not on screen";
        b->Press();
        h.Seconds(0.3);
    }
    // Reads the panel's own active flag from the menu's table. A type without a row, or a row
    // without a panel object, counts as not shown.
    bool Shows(BottomMenuButtonType type) {
        for (const auto& row : References::BottomMenuButtonsManager->bottomMenuButtons)
            if (row.type == type) return row.panelObject && row.panelObject->activeSelf();
        return false;
    }
    // The level is stored before the load so that the scene starts with it. Calling this without
    // an argument writes level 0 over whatever an earlier call stored.
    void Home(int level = 0) {
        Prefs::SetInt(GameDataKeys::LevelKey, level);
        h.Load("Home");
        h.Seconds(1.0);
    }
    // Leaves the stored level as it is. The three seconds let the opening of the battle pass
    // before a button is pressed.
    void Battle() {
        h.Load("Main Gameplay");
        h.Seconds(3.0);
    }
    // Whether the scene was loaded again since `marker` was made in it.
    static bool Reloaded(const engine::Ref<engine::GameObject>& marker) { return !marker; }
};

TEST_F(Controls, TheHomeScreensCityArrowsPlayAndMenuRows) {
    Home(30);  // a later city, so both arrows can move
    const int city = References::HomePanel->currentCityIndex;
    // The previous arrow needs a city before the current one. With index 0 the expected value
    // below would be -1.
    ASSERT_GT(city, 0);
    Press("PreviousCityButton");
    EXPECT_EQ(References::HomePanel->currentCityIndex, city - 1);
    Press("NextCityButton");
    EXPECT_EQ(References::HomePanel->currentCityIndex, city);

    struct Row {
        const char* button;
        BottomMenuButtonType panel;
    } rows[] = {
        {"WheelButton", BottomMenuButtonType::Spinner},
        {"DailyRewardsButton", BottomMenuButtonType::DailyRewards},
        {"WorldButton", BottomMenuButtonType::World},
        {"ChallengeRewardsButton", BottomMenuButtonType::ChallengeRewards},
        {"SettingsButton", BottomMenuButtonType::Settings},
    };
    // Each pass opens one panel from the bottom bar, checks it and closes it again, so the next
    // row starts with that panel put away.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        Press(r.button, "BottomMenuBar");
        h.Seconds(0.5);
        EXPECT_TRUE(Shows(r.panel));
        // Closes the panel through the manager, without relying on a close button that may differ
        // from panel to panel.
        References::BottomMenuButtonsManager->HighlightButtons(r.panel, false);
        h.Seconds(0.5);
    }

    // The popup is raised directly, so the test does not have to bring about the game state that
    // would show it.
    References::HomePanel->ShowPlayMoreLevelsPopup(true);
    Press("PlayMoreOkButton");
    EXPECT_FALSE(References::HomePanel->playMoreLevelsPanel->activeSelf());

    Press("ShipModelButton", "BottomMenuBar");
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Ship Model Upgrades");
    // The press above has moved to another scene, so the home scene is loaded again before its
    // play button can be looked up.
    Home();
    Press("PlayButton");
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Main Gameplay");
}

TEST_F(Controls, EachSettingsSwitchActsOnItsOwnSettingAndSaveStoresThem) {
    Home();
    Press("SettingsButton", "BottomMenuBar");
    h.Seconds(1.0);
    auto* settings = References::GameSettings.Get();
    struct Case {
        const char* name;
        const char* key;
        const char* other;
    } cases[] = {{"NotificationSwitch", GameSettingsData::NotificationsKey, GameSettingsData::VibrationsKey},
                 {"VibrationSwitch", GameSettingsData::VibrationsKey, GameSettingsData::NotificationsKey}};
    // The settings carry over from one pass to the next, so the expected values come from readings
    // taken at the start of the pass. If both are on, the first pass leaves notifications off and
    // vibrations on; the second reads that pair and expects both off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool notifications = settings->IsNotificationsEnabled(), vibrations = settings->IsVibrationsEnabled();
        engine::PointerEventData tap;
        auto* sw = h.rt().Find(c.name)->GetComponent<Ui_Systems::SwitchButton>();
        // The switch reacts to a pointer going down and up, so it is driven by those two events
        // and not through Press.
        sw->OnPointerDown(tap);
        sw->OnPointerUp(tap);
        Press("SaveSettingsButton");
        // Building a std::string compares the characters of the two keys; comparing the bare
        // pointers would not.
        const bool isNotifications = std::string(c.key) == GameSettingsData::NotificationsKey;
        EXPECT_EQ(settings->IsNotificationsEnabled(), isNotifications ? !notifications : notifications);
        EXPECT_EQ(settings->IsVibrationsEnabled(), isNotifications ? vibrations : !vibrations);
        // Switches are stored as 1 or 0. The default of -1 equals neither, so a key that was never
        // written fails the check whichever value is expected.
        EXPECT_EQ(Prefs::GetInt(c.key, -1), (isNotifications ? !notifications : !vibrations) ? 1 : 0)
            << "stored under its own key";
        // Saving must also write the untouched setting, with its old value under its own key. A
        // switch wired to the wrong setting shows up here.
        EXPECT_EQ(Prefs::GetInt(c.other, -1), (isNotifications ? vibrations : notifications) ? 1 : 0);
    }
    // The coins serve as a marker in the store: the first press must leave the key in place, and
    // the confirming press must remove it.
    Prefs::SetInt(GameDataKeys::CoinsKey, 77);
    Press("ResetButton");
    EXPECT_TRUE(Prefs::HasKey(GameDataKeys::CoinsKey)) << "the reset asks first";
    Press("EraseEverythingButton");
    h.Frames(1);
    EXPECT_FALSE(Prefs::HasKey(GameDataKeys::CoinsKey)) << "the reset wipes the store";
}

TEST_F(Controls, TheMapArrowsTheWheelAndAChallengeTile) {
    // Stored before the load so the map opens on sector 3. The next arrow then leads to 4 and the
    // back arrow returns to 3.
    Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, 3);
    Home(10);  // the wheel is open after 5 won waves
    Press("WorldButton", "BottomMenuBar");
    h.Seconds(2.0);
    Press("SectorNextButton");
    h.Seconds(2.0);
    EXPECT_EQ(References::SectorManager->currSectorIndex, 4);
    Press("SectorBackButton");
    h.Seconds(2.0);
    EXPECT_EQ(References::SectorManager->currSectorIndex, 3);
    // The map is closed before the wheel is opened, so the next press starts from the bare home
    // screen.
    References::BottomMenuButtonsManager->HighlightButtons(BottomMenuButtonType::World, false);

    Press("WheelButton", "BottomMenuBar");
    h.Seconds(1.0);
    auto* wheel = h.Find<Reward_Systems::Spinner>();
    ASSERT_NE(wheel, nullptr);
    Press("SpinButton");
    EXPECT_TRUE(wheel->isSpinning);
    // The wait is built from the wheel's own duration, so it still covers the whole spin if that
    // duration is changed.
    h.Seconds(wheel->spinDuration + 2.0);
    // Read after the spin has ended and before the claim, so the rise checked below comes from the
    // claim.
    const int coins = References::CoinsManager->GetCoins();
    Press("ClaimButton");
    h.Seconds(1.0);
    EXPECT_GT(References::CoinsManager->GetCoins(), coins) << "the claim pays";
    References::BottomMenuButtonsManager->HighlightButtons(BottomMenuButtonType::Spinner, false);

    Press("ChallengeRewardsButton", "BottomMenuBar");
    h.Seconds(1.0);
    // A tile may pay in either currency, so the two balances are added and a gain in one of them
    // is enough.
    const int before = References::CoinsManager->GetCoins() + References::GemsManager->GetGemsCount();
    engine::Button* tile = nullptr;
    // The rfind call with position 0 is a prefix test: a name such as Reward3 passes, while
    // DailyRewardsButton does not. The first interactable match is kept, since a tile that cannot
    // be claimed would pay nothing.
    for (engine::Button* b : h.rt().FindObjectsByType<engine::Button>())
        if (b->gameObject().name().rfind("Reward", 0) == 0 && b->interactable()) tile = tile ? tile : b;
    ASSERT_NE(tile, nullptr);
    tile->Press();
    h.Seconds(1.0);
    EXPECT_GT(References::CoinsManager->GetCoins() + References::GemsManager->GetGemsCount(), before)
        << "a tile of today's line pays";
}

TEST_F(Controls, TheBattlesPanelAndPopupButtons) {
    // The balance must be in the store before the battle loads, and is large enough for the
    // upgrade bought below.
    Prefs::SetInt(GameDataKeys::CoinsKey, 100000);
    Battle();
    Press("UpgradesButton");
    h.Seconds(1.0);
    EXPECT_TRUE(References::UiManager->upgradePanel->activeSelf());
    const int aim = Prefs::GetInt("ShipUpgrade_AimSpeed", 1);  // levels start at 1
    Press("Button_AIM SPEED");  // a card takes the name of its upgrade
    EXPECT_EQ(Prefs::GetInt("ShipUpgrade_AimSpeed", 1), aim + 1) << "a card buys its own upgrade";
    Press("CloseButton", "UpgradesPanel");
    h.Seconds(1.0);
    EXPECT_FALSE(References::UiManager->upgradePanel->activeSelf());

    auto* boosters = References::BoosterManager.Get();
    boosters->ShowBoosterSelectionPanel();
    // Folds the progress of all boosters into one number that rises with a pick even when stars
    // turn into a level. Level 0 with 9 stars gives 9, and level 1 with 0 stars gives 10, so the
    // sum still grows although the star count drops.
    auto stars = [&] {
        int n = 0;
        for (const auto& [type, p] : boosters->boosterProgress) n += p.Level * 10 + p.Stars;
        return n;
    };
    const int before = stars();
    Press("BoosterButton1");
    h.Seconds(0.5);  // the icon's jump to its slot
    EXPECT_GT(stars(), before) << "a pick adds a star";
    h.Seconds(1.5);

    References::UiManager->ShowNoCashPopup(true);
    Press("OkButton", "NoCashPopup");
    EXPECT_FALSE(References::UiManager->noCashPopup->activeSelf());

    // Each row names a popup, the button pressed in it, whether that press must heal the stored
    // shield health, and the scene that must follow.
    struct Case {
        const char* popup;
        const char* button;
        bool restores;
        const char* scene;
    } cases[] = {
        {"LevelClearedPopup", "NextButton", false, "Main Gameplay"},
        {"LevelClearedPopup", "HomeButton", false, "Home"},
        {"GameOverPopup", "RestoreButton", true, "Main Gameplay"},
        {"GameOverPopup", "RetryButton", false, "Main Gameplay"},
        {"GameOverPopup", "HomeButton", false, "Home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " " + c.button);
        // The pass before has left the battle or restarted it, so each row begins with a freshly
        // loaded one.
        Battle();
        // Loading a scene destroys the objects in it, which turns this reference false. The scene
        // name alone could not show a reload, because Main Gameplay followed by Main Gameplay
        // looks the same as staying put.
        engine::Ref<engine::GameObject> marker = h.rt().CreateGameObject("marker");
        if (std::string(c.popup) == "LevelClearedPopup") References::UiManager->ShowLevelClearedPopup(true, 0);
        else References::UiManager->ShowGameOverPopup(true, 0);
        h.Seconds(1.0);
        Player_Systems::Shield* shield = References::ShieldsManager->shields.at(0).Get();
        shield->TakeDamage(60);
        // The key is copied and the damaged health is read before the press, because the shield
        // object goes away with the scene.
        const std::string key = shield->healthKey;
        const int damaged = shield->GetCurrentHealth();
        Press(c.button, c.popup);
        h.Frames(1);
        EXPECT_TRUE(Reloaded(marker));
        EXPECT_EQ(h.rt().activeSceneName(), c.scene);
        // Healing is read from the store, not from the new scene. A missing key reads as -1, which
        // is below a health of zero or more and so counts as not healed.
        EXPECT_EQ(Prefs::GetInt(key, -1) > damaged, c.restores) << "only the restore heals the shields";
    }
}

TEST_F(Controls, TheShipScenesViewsPurchaseWarningAndWayHome) {
    // The gems must be stored before the scene loads, so that the upgrade pressed further down can
    // be paid for.
    Prefs::SetInt(GameDataKeys::GemsKey, 5000);
    h.Load("Ship Model Upgrades");
    h.Seconds(3.5);
    auto* m = h.Find<Shp_Model_Upgrades::ShipModelUpgradesManager>();
    ASSERT_NE(m, nullptr);
    Press("NextViewButton");
    EXPECT_EQ(m->currentCameraIndex, 1);
    // The camera gets time to finish its move before the opposite arrow is pressed. The index
    // itself is expected to change at once, from 0 to 1 and back to 0.
    h.Seconds(2.5);
    Press("PreviousViewButton");
    EXPECT_EQ(m->currentCameraIndex, 0);
    h.Seconds(2.5);
    const int level = m->currentPowerLevel;
    Press("UpgradeButton");
    EXPECT_EQ(m->currentPowerLevel, level + 1);
    h.Seconds(2.5);
    // Raised directly, so the warning can be tested while there are still gems to spend.
    m->PopNoCoinsWarningPanel(true);
    Press("OkButton");
    EXPECT_FALSE(m->noCoinsWarning->activeSelf());
    Press("HomeButton");
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Home");
}

}  // namespace
