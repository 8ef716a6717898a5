// Ship upgrades: prices and values, the buttons' state and texts, the purchase and what it stores.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"

#include "content/audio/AudioRig.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"

#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/defense/Defense.h"
#include "engine/core/Prefs.h"
#include "engine/data/DataLoader.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeButton.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "support/Harness.h"

using namespace Player_Booster_Systems::Ship_Systems;
using engine::Prefs;
using Management_Systems::GameDataKeys;

namespace {

// The argument order is cost, base value, top value, then the number of levels and the current
// level. A caller that wants another current level has to pass the number of levels too, as
// Config(type, 125, 10, 109, 100, 4) does.
UpgradeConfig Config(ShipUpgradeType type, float baseCost, float baseValue, float maxValue, int maxLevel = 100,
                     int level = 1) {
    UpgradeConfig c;
    c.type = type;
    c.baseCost = baseCost;
    c.baseValue = baseValue;
    c.maxValue = maxValue;
    c.displayMaxLevel = maxLevel;
    c.currentLevel = level;
    return c;
}

TEST(UpgradeConfigTest, CostPriceAndValueTable) {
    struct Row {
        int level;
        float cost;
        int price;
        float value;
    };
    // baseCost 125, values 10 .. 109 over 100 levels: one per level.
    const Row rows[] = {
        {1, 125.0f, 125, 10.0f},
        {2, 137.5f, 138, 11.0f},      // a half goes up to the even 138
        {4, 162.5f, 162, 13.0f},      // and down to the even 162
        {99, 1350.0f, 1350, 108.0f},  // the last step: 10.8 x the base
    };
    for (const Row& r : rows) {
        // The level count has to be spelled out here to reach the level argument behind it.
        UpgradeConfig c = Config(ShipUpgradeType::DamageRate, 125, 10, 109, 100, r.level);
        SCOPED_TRACE(r.level);
        EXPECT_FLOAT_EQ(c.GetNextLevelCost(), r.cost);
        EXPECT_EQ(c.GetNextLevelPrice(), r.price);
        // The value comes from a float interpolation, so a small tolerance is allowed instead of
        // exact equality.
        EXPECT_NEAR(c.GetActualValue(), r.value, 1e-4f);
        EXPECT_FALSE(c.IsMaxLevel());
        EXPECT_EQ(c.GetDisplayLevel(), r.level);
    }
    // At the top level there is no next step. The cost becomes the largest float and the price -1,
    // and both have to be read as "not for sale", not as amounts.
    UpgradeConfig top = Config(ShipUpgradeType::DamageRate, 125, 10, 109, 100, 100);
    EXPECT_TRUE(top.IsMaxLevel());
    EXPECT_EQ(top.GetNextLevelCost(), std::numeric_limits<float>::max());
    EXPECT_EQ(top.GetNextLevelPrice(), -1);
    // Even the largest balance is refused. A plain "balance >= price" comparison would accept it,
    // because the price is -1 here.
    EXPECT_FALSE(top.CanAfford(std::numeric_limits<int>::max()));
    EXPECT_FLOAT_EQ(top.GetActualValue(), 109.0f);
}

// What can be paid is decided by the rounded price, not by the raw cost: 162 coins are enough for
// a cost of 162.5, while 137 are not enough for 137.5 because that one rounds up to 138.
TEST(UpgradeConfigTest, AffordableExactlyAtTheRoundedPrice) {
    UpgradeConfig c = Config(ShipUpgradeType::AimSpeed, 125, 0, 1, 100, 4);  // 162.5 -> 162
    EXPECT_TRUE(c.CanAfford(162));
    EXPECT_FALSE(c.CanAfford(161));
    // Writing the level is enough to change the answer, so the price follows the current level and
    // is not fixed when the config is made.
    c.currentLevel = 2;  // 137.5 -> 138
    EXPECT_TRUE(c.CanAfford(138));
    EXPECT_FALSE(c.CanAfford(137));
}

// PriceOf turns a cost into whole coins and answers -1 where no int price exists: for a negative
// cost, for NaN and for a cost beyond the int range.
TEST(UpgradeConfigTest, PriceRefusesWhatNoWalletCanPay) {
    EXPECT_EQ(PriceOf(-1.0f), -1);
    // Comparisons with NaN are false, so a range check written as "too small or too large" would
    // let it through to the conversion.
    EXPECT_EQ(PriceOf(std::numeric_limits<float>::quiet_NaN()), -1);
    // 3.0e9 lies above the int maximum of 2147483647, and converting such a float to int is
    // undefined in C++, so it has to be caught before the cast.
    EXPECT_EQ(PriceOf(3.0e9f), -1);
    // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Rounding halves
    // upward would give 3 for the first.
    EXPECT_EQ(PriceOf(2.5f), 2);
    EXPECT_EQ(PriceOf(3.5f), 4);
}

// Registry, wallet, manager with configs and buttons, and the ship's values.
struct Upgrades : ::testing::Test {
    // The objects behind the pointers below are created through this harness and are not deleted
    // by the tests. The pointers stay null until Build() has run, and manager stays null after it
    // when no manager was asked for.
    kdtest::Harness h;
    Treasury_Systems::CoinsManager* coins = nullptr;
    ShipUpgradeManager* manager = nullptr;
    ShipUpgradeImplementer* ship = nullptr;
    std::vector<UpgradeButton*> buttons;

    // Makes one complete button under the canvas: the click target, its three texts, the bar and
    // the glow. Build() calls it inside its build scope, so the references are filled in before
    // that scope ends.
    UpgradeButton* MakeButton(engine::Transform* canvas, ShipUpgradeType type) {
        auto* g = h.rt().CreateGameObjectWith<engine::RectTransform>("Button", canvas);
        auto* b = g->AddComponent<UpgradeButton>();
        b->upgradeType = type;
        b->button = g->AddComponent<engine::Button>();
        auto text = [&](const char* name) {
            return h.rt()
                .CreateGameObjectWith<engine::RectTransform>(name, &g->transform())
                ->AddComponent<engine::Text>();
        };
        b->nameText = text("Name");
        b->levelText = text("Level");
        b->costText = text("Cost");
        // The bar's text and the price text are one and the same object here, so the colour checks
        // on blueBarText look at the price.
        b->blueBarText = b->costText;
        b->blueBar =
            h.rt().CreateGameObjectWith<engine::RectTransform>("Bar", &g->transform())->AddComponent<engine::Image>();
        b->highlighter = h.rt().CreateGameObjectWith<engine::RectTransform>("Glow", &g->transform());
        // Press() in the tests reaches the purchase through this listener. Without it a press
        // would leave the level and the wallet as they were.
        b->button->onClick.AddPersistentListener([b] { b->OnClicked(); }, b);
        return b;
    }

    // Sets up the whole scene in one build scope. Tests that need stored upgrade levels write them
    // to Prefs before calling this. Without a manager both configs and buttonTypes are ignored and
    // the buttons vector stays empty.
    void Build(std::vector<UpgradeConfig> configs, std::vector<ShipUpgradeType> buttonTypes, bool withManager = true) {
        engine::Runtime::BuildScope build(h.rt());
        h.rt().CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
        content::BuildAudio(h.rt());
        coins = h.rt().CreateGameObject("Coins")->AddComponent<Treasury_Systems::CoinsManager>();
        auto* canvas = h.rt().CreateGameObjectWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        if (withManager) {
            manager = h.rt().CreateGameObject("Upgrades")->AddComponent<ShipUpgradeManager>();
            manager->upgradeConfigs = std::move(configs);
            for (ShipUpgradeType t : buttonTypes) {
                // The buttons keep the order of buttonTypes, not that of the configs: with Six()
                // and the types DamageRate and HealFactor, buttons[1] belongs to the sixth config.
                buttons.push_back(MakeButton(&canvas->transform(), t));
                manager->upgradeButtons.emplace_back(buttons.back());
            }
        }
        ship = h.rt().CreateGameObject("Ship")->AddComponent<ShipUpgradeImplementer>();
    }
    // To be called after Build(), while the wallet still has its load ahead. The balance must be
    // in Prefs before the time is advanced, since the wallet picks it up during those frames.
    void WithCoins(int amount) {
        Prefs::SetInt(GameDataKeys::CoinsKey, amount);
        h.PastStartUp();  // the wallet loads 0.5 s after its start
    }
    // One config for each of the six types, all at level 1 of 100. At that level a value equals
    // its baseValue, so the third number of each entry is what a fresh ship shows.
    static std::vector<UpgradeConfig> Six() {
        return {Config(ShipUpgradeType::AimSpeed, 100, 5, 20),       Config(ShipUpgradeType::PdcCount, 300, 1, 6),
                Config(ShipUpgradeType::DamageRate, 125, 1, 100),    Config(ShipUpgradeType::FireRate, 200, 1, 3),
                Config(ShipUpgradeType::CriticalChance, 250, 0, 50), Config(ShipUpgradeType::HealFactor, 175, 1, 3)};
    }
};

TEST_F(Upgrades, FreshStartShowsLevelOneAndTheBaseValues) {
    Build(Six(), {ShipUpgradeType::DamageRate, ShipUpgradeType::HealFactor});
    // A single frame lets the start steps run but stays far below the 0.5 s after which the wallet
    // loads.
    h.Frames(1);
    EXPECT_FALSE(buttons[0]->button->interactable()) << "refreshed at the start, before the wallet has loaded";
    WithCoins(0);
    EXPECT_EQ(buttons[0]->levelText->text(), "Level 1/100");
    EXPECT_EQ(buttons[0]->costText->text(), "$125");
    EXPECT_FALSE(buttons[0]->button->interactable());
    EXPECT_FALSE(buttons[0]->highlighter->activeSelf());
    EXPECT_EQ(buttons[0]->blueBar->color(), buttons[0]->normalColor);
    // Level 1 adds nothing to the base: 5 + 15 * 0/99 = 5 for the aim speed, and likewise for the
    // values below.
    EXPECT_FLOAT_EQ(ship->currentAimSpeed, 5.0f);
    EXPECT_EQ(ship->currentDamageRate, 1);
    EXPECT_FLOAT_EQ(ship->currentFireRate, 1.0f);
    EXPECT_FLOAT_EQ(ship->currentHealFactor, 1.0f);
    // Enabled again, the ship takes the levels as they are then.
    ship->gameObject().SetActive(false);
    // The level is written directly, without the purchase event, and while the ship is off. The
    // new value can therefore reach it only through the enabling that follows; level 100 gives the
    // configured top value of 100.
    manager->GetUpgradeConfig(ShipUpgradeType::DamageRate)->currentLevel = 100;
    ship->gameObject().SetActive(true);
    EXPECT_EQ(ship->currentDamageRate, 100);
}

TEST_F(Upgrades, ButtonFollowsTheBalanceAtThePriceAndOneCoinBelow) {
    // Level 4 is chosen because its cost ends in a half: 125 * 1.3 = 162.5, charged as 162. With
    // 162 coins the test sits exactly on the price, and a button that compared with the raw cost
    // would stay off.
    Prefs::SetInt(ShipUpgradeManager::SaveKey(ShipUpgradeType::DamageRate), 4);
    Build({Config(ShipUpgradeType::DamageRate, 125, 1, 100)}, {ShipUpgradeType::DamageRate});
    WithCoins(162);
    UpgradeButton* b = buttons[0];
    EXPECT_EQ(b->costText->text(), "$162") << "the text shows what is charged";
    EXPECT_TRUE(b->button->interactable());
    EXPECT_TRUE(b->highlighter->activeSelf());
    EXPECT_EQ(b->blueBar->color(), b->highlightedColor);
    EXPECT_EQ(b->blueBarText->color(), b->highlightedTxtColor);
    coins->RemoveCoins(1);  // the change event refreshes the buttons
    EXPECT_FALSE(b->button->interactable());
    EXPECT_EQ(b->blueBarText->color(), b->normalTxtColor);
    // Puts the balance back to 162, so the purchase takes it down to exactly 0 and the level goes
    // from 4 to 5.
    coins->AddCoins(1);
    b->button->Press();
    EXPECT_EQ(coins->GetCoins(), 0);
    EXPECT_EQ(manager->GetUpgradeConfig(ShipUpgradeType::DamageRate)->currentLevel, 5);
}

TEST_F(Upgrades, PurchaseOrderAndWhatIsStored) {
    Prefs::SetInt(ShipUpgradeManager::SaveKey(ShipUpgradeType::DamageRate), 2);
    Build({Config(ShipUpgradeType::DamageRate, 125, 1, 100)}, {ShipUpgradeType::DamageRate});
    // 138 is the price at level 2. The price at level 3 is 125 * 1.2 = 150, so the 149 coins left
    // over miss it by one.
    WithCoins(138 + 149);  // after the purchase one coin short of the next step
    // Each listener adds a line with the state it finds when it is called, so the comparison at
    // the end covers both the order of the events and what was already done at each of them.
    std::vector<std::string> seen;
    // Counts the recorded sounds of the upgrade source so far and returns the number as text,
    // ready to be joined to a line.
    auto sounds = [&] {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Of(h.rt())->recorded()) n += r.source == "UpgradeSkill" ? 1 : 0;
        return std::to_string(n);
    };
    // Added after the wallet has loaded, so nothing from the start-up gets into the list.
    coins->OnCoinsChanged.AddListener([&] {
        seen.push_back("coins level=" + std::to_string(manager->upgradeConfigs[0].currentLevel) +
                       " text=" + buttons[0]->levelText->text() + " sound=" + sounds());
    });
    manager->OnUpgradeApplied.AddListener([&](ShipUpgradeType type, int level) {
        // The first number is the enum value of the type, the second the new level. The stored
        // level is read back by its literal key, which also pins the name under which saves are
        // kept.
        seen.push_back("applied " + std::to_string(static_cast<int>(type)) + " " + std::to_string(level) +
                       " stored=" + std::to_string(Prefs::GetInt("ShipUpgrade_DamageRate", -1)) +
                       " text=" + buttons[0]->levelText->text() + " sound=" + sounds() +
                       " interactable=" + std::to_string(buttons[0]->button->interactable()));
    });
    buttons[0]->button->Press();
    // During the applied event the level text is already new, yet the button can still be pressed:
    // 149 coins cover the old price of 138. It is switched off by the time Press() returns, as the
    // check after the list shows.
    const std::vector<std::string> expected = {
        "coins level=2 text=Level 2/100 sound=0",  // the wallet tells first, with the old level
        // The sound comes before the event; the buttons are refreshed for the new level after it.
        "applied 2 3 stored=3 text=Level 3/100 sound=1 interactable=1",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(buttons[0]->button->interactable()) << "149 coins, 150 asked";
    EXPECT_EQ(coins->GetCoins(), 149);
    // The wallet's new balance is in Prefs as well, so the coins and the level are both stored
    // once the press has returned.
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), 149);
    EXPECT_EQ(buttons[0]->costText->text(), "$150");
    // 1 + 99 * 2/99 = 3
    EXPECT_EQ(ship->currentDamageRate, 3) << "the implementer listens to the purchase";
}

TEST_F(Upgrades, TheHintPointsAtTheTutorialButtonOnlyOnceItCanBePaid) {
    Build({Config(ShipUpgradeType::DamageRate, 125, 1, 100), Config(ShipUpgradeType::AimSpeed, 100, 5, 20)},
          {ShipUpgradeType::DamageRate, ShipUpgradeType::AimSpeed});
    Tutorial_Systems::ButtonTutorial* hint;
    {
        // The hint gets a build scope of its own, after the one in Build() has closed and before
        // any frame has run.
        engine::Runtime::BuildScope build(h.rt());
        auto* g = h.rt().CreateGameObjectWith<engine::RectTransform>("Hint");
        hint = g->AddComponent<Tutorial_Systems::ButtonTutorial>();
        hint->uiTouchIcon = h.rt()
                                .CreateGameObjectWith<engine::RectTransform>("Icon", &g->transform())
                                ->GetComponent<engine::RectTransform>();
    }
    // The reference and the tutorial flag are both set before the start-up frames, because the
    // wallet and the buttons consult them while those run.
    Management_Systems::References::ButtonTutorial = hint;
    buttons[0]->isTutorialBtn = true;
    // 110 coins would pay for the aim speed at 100 but not for the tutorial button at 125. The
    // raise to 135 is what makes the tutorial button payable.
    Prefs::SetInt(GameDataKeys::CoinsKey, 110);  // the hint's 135 is only for a lower stored balance
    h.PastStartUp();
    ASSERT_EQ(coins->GetCoins(), 135) << "the hint shows: its balance";
    EXPECT_EQ(hint->upgradeBtn.Get(), buttons[0]->button.Get());
    // 135 - 20 = 115 lies between the two prices of 100 and 125.
    coins->RemoveCoins(20);  // 115: only the other button can be paid
    // Cleared because the start-up has filled it; otherwise the old target would still be there
    // and the next check could not tell whether it had been set again.
    hint->upgradeBtn = nullptr;
    coins->AddCoins(0);
    EXPECT_FALSE(hint->upgradeBtn) << "not while the tutorial button cannot be pressed";
    buttons[0]->isTutorialBtn = false;
    // 115 + 100 = 215 covers both prices, so with the flag taken away the price can no longer be
    // the reason for an empty target.
    coins->AddCoins(100);  // both can be paid, neither is the tutorial button
    EXPECT_FALSE(hint->upgradeBtn) << "only the tutorial button calls the hint";
}

TEST_F(Upgrades, RefusedPurchaseChangesNothing) {
    Build({Config(ShipUpgradeType::HealFactor, 125, 1, 3)}, {ShipUpgradeType::HealFactor});
    // One coin below the level 1 price of 125.
    WithCoins(124);
    // One counter serves both events, so zero at the end means that neither the wallet nor the
    // manager announced anything.
    int events = 0;
    coins->OnCoinsChanged.AddListener([&] { ++events; });
    manager->OnUpgradeApplied.AddListener([&](ShipUpgradeType, int) { ++events; });
    // Calls the manager directly and not through the button, which would be disabled at this
    // balance. The refusal tested is the manager's own check.
    manager->OnUpgradeButtonClicked(ShipUpgradeType::HealFactor);
    manager->OnUpgradeButtonClicked(ShipUpgradeType::FireRate);  // no config
    EXPECT_EQ(events, 0);
    EXPECT_EQ(coins->GetCoins(), 124);
    EXPECT_EQ(manager->upgradeConfigs[0].currentLevel, 1);
    // No key at all, not even one with level 1: neither loading the default level nor refusing a
    // purchase writes to Prefs.
    EXPECT_FALSE(Prefs::HasKey("ShipUpgrade_HealFactor"));
    EXPECT_EQ(buttons[0]->levelText->text(), "Level 1/100");
    EXPECT_FLOAT_EQ(ship->currentHealFactor, 1.0f);
}

TEST_F(Upgrades, StoredLevelsAreClampedAndTheTopShowsMax) {
    // One level above the top of 100 and one below 1, so both ends of the clamp are used. They are
    // stored before Build() so that the manager finds them when it loads.
    Prefs::SetInt("ShipUpgrade_AimSpeed", 150);
    Prefs::SetInt("ShipUpgrade_FireRate", -3);
    Build({Config(ShipUpgradeType::AimSpeed, 100, 5, 20), Config(ShipUpgradeType::FireRate, 100, 1, 3)},
          {ShipUpgradeType::AimSpeed, ShipUpgradeType::FireRate});
    // Far more than any step costs, so a button that is off here is off because of its level and
    // not for lack of coins.
    WithCoins(1000000);
    EXPECT_EQ(manager->upgradeConfigs[0].currentLevel, 100);
    EXPECT_EQ(manager->upgradeConfigs[1].currentLevel, 1);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "The stored ship upgrade level"), 2) << "one for each";
    EXPECT_EQ(buttons[0]->levelText->text(), "MAX");
    EXPECT_EQ(buttons[0]->costText->text(), "MAX");
    EXPECT_FALSE(buttons[0]->button->interactable());
    EXPECT_TRUE(buttons[1]->button->interactable());
    EXPECT_FLOAT_EQ(ship->currentAimSpeed, 20.0f);
    EXPECT_FLOAT_EQ(ship->currentFireRate, 1.0f);
    manager->OnUpgradeButtonClicked(ShipUpgradeType::AimSpeed);
    EXPECT_EQ(coins->GetCoins(), 1000000);
    // The clamp corrects the level in the config only; the stored 150 stays as it was, and the
    // refused purchase does not replace it.
    EXPECT_EQ(Prefs::GetInt("ShipUpgrade_AimSpeed", -1), 150) << "nothing was written";
}

TEST(ShipValuesTest, DamageRateRoundsHalvesToEven) {
    // The value is passed as the baseValue of a level 1 config, so it reaches the ship without any
    // interpolation. 2.5 and 3.5 are exact in binary, which makes them true halves: they give 2
    // and 4, while 3.49 gives 3.
    for (auto [value, expected] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{3.49f, 3}}) {
        // A new harness per value keeps the ship of one round out of the next. The scene needs no
        // wallet and no buttons, since only the ship's reading of the config is tested.
        kdtest::Harness local;
        ShipUpgradeImplementer* s = nullptr;
        {
            engine::Runtime::BuildScope build(local.rt());
            local.rt().CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
            auto* m = local.rt().CreateGameObject("Upgrades")->AddComponent<ShipUpgradeManager>();
            m->upgradeConfigs = {Config(ShipUpgradeType::DamageRate, 100, value, 50)};
            s = local.rt().CreateGameObject("Ship")->AddComponent<ShipUpgradeImplementer>();
        }
        local.Frames(1);
        EXPECT_EQ(s->currentDamageRate, expected) << value;
    }
}

// A missing manager differs from a missing config: here the ship's values are left at 0, while a
// manager asked for a type it has no config for answers 1.
TEST_F(Upgrades, WithoutTheManagerTheShipValuesStayZero) {
    Build({}, {}, /*withManager=*/false);
    h.Frames(1);
    EXPECT_FLOAT_EQ(ship->currentAimSpeed, 0.0f);
    EXPECT_EQ(ship->currentDamageRate, 0);
    EXPECT_FLOAT_EQ(ship->currentHealFactor, 0.0f);
}

TEST(ShipValuesTest, ShootersFollowTheFireRateAndSideUpgradesSetNothing) {
    kdtest::Harness other;
    engine::ParticleSystem* gun = nullptr;
    ShipUpgradeImplementer* s = nullptr;
    ShipUpgradeManager* m = nullptr;
    {
        engine::Runtime::BuildScope build(other.rt());
        other.rt().CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
        m = other.rt().CreateGameObject("Upgrades")->AddComponent<ShipUpgradeManager>();
        // Three levels from 1 to 3 make one step exactly 1, so level 2 gives 1 + 2 * 1/2 = 2.
        m->upgradeConfigs = {Config(ShipUpgradeType::FireRate, 100, 1, 3, 3),
                             Config(ShipUpgradeType::PdcCount, 10, 1, 6)};
        gun = other.rt().CreateGameObject("Gun")->AddComponent<engine::ParticleSystem>();
        s = other.rt().CreateGameObject("Ship")->AddComponent<ShipUpgradeImplementer>();
        s->mainShooterPs.emplace_back(gun);
    }
    other.Frames(1);
    EXPECT_FLOAT_EQ(gun->main.simulationSpeed, 1.0f);
    // The config is changed before the event is raised, so that a listener which reads the config
    // and one which uses the level passed along both see 2.
    m->upgradeConfigs[0].currentLevel = 2;  // as a purchase would
    m->OnUpgradeApplied.Invoke(ShipUpgradeType::FireRate, 2);
    EXPECT_FLOAT_EQ(s->currentFireRate, 2.0f);
    EXPECT_FLOAT_EQ(gun->main.simulationSpeed, 2.0f);
    EXPECT_FLOAT_EQ(m->GetUpgradeValue(ShipUpgradeType::HealFactor), 1.0f) << "no config counts as 1";
    // Copies taken before the second event. The later comparison is exact, as values that were not
    // touched must be identical.
    const float aim = s->currentAimSpeed, fire = s->currentFireRate, heal = s->currentHealFactor;
    const int damage = s->currentDamageRate;
    // Moves this upgrade's value well away from 1, to 1 + 5 * 49/99 or about 3.47, so that it
    // would be noticed if it ended up in one of the ship's four values.
    m->upgradeConfigs[1].currentLevel = 50;
    m->OnUpgradeApplied.Invoke(ShipUpgradeType::PdcCount, 50);
    EXPECT_EQ(std::tie(aim, fire, heal, damage),
              std::tie(s->currentAimSpeed, s->currentFireRate, s->currentHealFactor, s->currentDamageRate));
}

TEST_F(Upgrades, ThousandsAreGroupedAndEditorNamesTheButton) {
    Build({Config(ShipUpgradeType::CriticalChance, 1500, 0, 50)}, {ShipUpgradeType::CriticalChance});
    // The price text is filled by the start step, so one frame is enough and the wallet need not
    // have loaded.
    h.Frames(1);
    EXPECT_EQ(buttons[0]->costText->text(), "$1,500");
    // Called by hand here. It derives the upgrade name, the object's name and the label from the
    // button's type, so the type is what to change when a button is reassigned.
    buttons[0]->OnValidate();
    EXPECT_EQ(buttons[0]->upgradeName, "CriticalChance");
    EXPECT_EQ(buttons[0]->gameObject().name(), "Button_CriticalChance");
    EXPECT_EQ(buttons[0]->nameText->text(), "CriticalChance");
}

}  // namespace

namespace {

// The upgrades table is checked field by field; each bad row names its place.
TEST(UpgradeTableTest, ShippedTableIsSoundAndBadRowsAreRefused) {
    kdtest::Harness h;  // sets the data search path
    const auto& table = content::UpgradeTable();
    ASSERT_EQ(table.size(), 6u);
    // Exactly one row may be marked as the tutorial's; the sum catches both none and several.
    int tutorials = 0;
    for (const auto& e : table) tutorials += e.tutorial ? 1 : 0;
    EXPECT_EQ(tutorials, 1);

    // The closing brace is left out on purpose, so that a row below can either add one more field
    // or just close it.
    const std::string ok =
        R"({"type": "DamageRate", "name": "DAMAGE", "baseCost": 125, "baseValue": 1, "maxValue": 50)";
    struct Bad {
        std::string row;
        const char* where;
    };
    // Each row breaks one rule: too few levels for a step, a tutorial price above the granted 135,
    // an unknown type, a negative cost, an unknown field and a type used twice. A repeated type is
    // reported at its second use, hence index 1.
    const Bad bad[] = {
        {ok + R"(, "displayMaxLevel": 1})", "/upgrades/0/displayMaxLevel"},
        {R"({"type": "DamageRate", "name": "D", "baseCost": 136, "baseValue": 1, "maxValue": 5, "tutorial": true})",
         "/upgrades/0/baseCost"},
        {R"({"type": "Shields", "name": "D", "baseCost": 10, "baseValue": 1, "maxValue": 5})", "/upgrades/0/type"},
        {R"({"type": "AimSpeed", "name": "A", "baseCost": -5, "baseValue": 1, "maxValue": 5})", "/upgrades/0/baseCost"},
        {ok + R"(, "maxLevel": 100})", "/upgrades/0"},
        {ok + "}, " + ok + "}", "/upgrades/1/type"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.row);
        // The row is put between the brackets of the array, which lets the last case supply two
        // rows in one string.
        engine::DataFile file = engine::DataFile::FromString("upgrades.json", R"({"upgrades": [)" + b.row + "]}");
        try {
            content::ReadUpgradeTable(file.Root());
            // Reached only if the reader did not throw, so a bad row that is accepted fails the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The message has to carry the file name followed by the path within it, so that
            // whoever edits the table can find the row and, where one is to blame, the field.
            EXPECT_NE(std::string(e.what()).find(std::string("upgrades.json: ") + b.where), std::string::npos)
                << e.what();
        }
    }
    // 135 is exactly what the hint's wallet grants.
    engine::DataFile edge = engine::DataFile::FromString(
        "upgrades.json",
        R"({"upgrades": [{"type": "DamageRate", "name": "D", "baseCost": 135, "baseValue": 1, "maxValue": 5, "tutorial": true}]})");
    EXPECT_EQ(content::ReadUpgradeTable(edge.Root()).size(), 1u);
}

}  // namespace
