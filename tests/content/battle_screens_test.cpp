// What the player sees of the battle's interface, measured on the drawn pixels: no false 0
// before the delayed loads, the drawing order of panels and popups, the boss warning, the
// upgrade cards' contrast, the city's own skyline, and the late days' enemies: the top
// interface readable over them, the formations' rows and the boss each with a look of their own.
// KD_SHOTS=DIR keeps the screens the popup, crowd and boss tests measure, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/DrawOrders.h"
#include "content/Layers.h"
#include "content/enemies/EnemyParts.h"
#include "content/enemies/Enemies.h"
#include "content/ui/UiKit.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/GridSpaceship.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeButton.h"
#include "game/Treasury_Systems/CoinBar.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"
#include "support/Pixels.h"

namespace {

using Management_Systems::GameDataKeys;
using Management_Systems::References;

using kdtest::AroundWorld;
using kdtest::Box;
using kdtest::Channel;
using kdtest::Difference;
using kdtest::Luminance;
using kdtest::MeanLuminance;
using kdtest::SaveIfAsked;
using kdtest::Screen;
using kdtest::Take;
using kdtest::TextContrast;

engine::Text* TextNamed(const std::string& name) {
    for (engine::Text* t : engine::FindObjectsByType<engine::Text>(true))
        if (t->gameObject().name() == name) return t;
    ADD_FAILURE() << "no text named " << name;
    return nullptr;
}

// True when the object sits on one of the upgrade cards.
bool OnACard(const engine::GameObject& g) {
    for (const engine::Transform* t = &g.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Player_Booster_Systems::Ship_Systems::UpgradeButton>()) return true;
    return false;
}

TEST(BattleScreens, NoFalseZeroBeforeTheDelayedLoads) {
    kdtest::Harness h;
    engine::Prefs::SetInt(GameDataKeys::CoinsKey, 1450);
    h.Load("Main Gameplay");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "at launch" : "after NEXT DAY");
        for (int f = 0; f < 90; ++f) {
            const std::string shields = TextNamed("ShieldsTotal")->text();
            const std::string coins = TextNamed("Amount")->text();
            EXPECT_TRUE(shields.empty() || shields == "SHIELDS AT 100%") << "frame " << f << ": " << shields;
            EXPECT_TRUE(coins.empty() || coins == "1450") << "frame " << f << ": " << coins;
            h.Frames(1);
        }
        EXPECT_EQ(TextNamed("ShieldsTotal")->text(), "SHIELDS AT 100%") << "the loads have run";
        EXPECT_EQ(TextNamed("Amount")->text(), "1450");
        References::WaveSpawner->ReloadSameScene();
        h.Frames(1);
    }
}

TEST(BattleScreens, PanelCoversTheBattleButtonsButNotTheBalance) {
    kdtest::Harness h;
    engine::Prefs::SetInt(GameDataKeys::CoinsKey, 1450);
    h.Load("Main Gameplay");
    h.Seconds(3);
    const Screen closed = Take(h);
    References::UiManager->OpenUpgradesPanel();
    h.Seconds(1);  // flown in
    const Screen open = Take(h);
    const Box button = open.Of(*h.Named("UpgradesButton")->GetComponent<engine::Image>());
    EXPECT_LT(MeanLuminance(open, button), 0.5 * MeanLuminance(closed, button))
        << "the UPGRADES button sits under the panel";
    const Box coins = open.Of(*TextNamed("Amount"));
    auto brightest = [&](const Screen& s) {
        double best = 0;
        for (int y = coins.y0; y < coins.y1; ++y)
            for (int x = coins.x0; x < coins.x1; ++x) best = std::max(best, Luminance(s.At(x, y)));
        return best;
    };
    EXPECT_GT(brightest(open), 0.9 * brightest(closed)) << "the balance shows undimmed while shopping";
    EXPECT_GT(TextContrast(open, coins), 4.5);
}

TEST(BattleScreens, PopupsCoverTheHintAndThePanel) {
    kdtest::Harness h;
    h.Load("Main Gameplay");
    h.Seconds(3);
    References::UiManager->OpenUpgradesPanel();
    h.Seconds(1);
    // The hint's icon in the middle of the screen, where the popups' panels are.
    auto* tutorial = h.Find<Tutorial_Systems::ButtonTutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    engine::RectTransform* icon = tutorial->uiTouchIcon.Get();
    icon->SetAnchoredPosition({0, 0});
    icon->gameObject().SetActive(true);
    h.Frames(2);
    const Screen hintShown = Take(h);
    const Box iconBox = hintShown.Of(*icon);
    for (engine::GameObject* popup :
         {References::UiManager->levelClearedPopup.Get(), References::UiManager->noCashPopup.Get()}) {
        SCOPED_TRACE(popup->name());
        icon->gameObject().SetActive(true);
        popup->SetActive(true);
        h.Seconds(1.5);  // flown in
        const Screen with = Take(h);
        SaveIfAsked(h, popup->name());
        icon->gameObject().SetActive(false);
        h.Frames(1);
        const Screen without = Take(h);
        // The popup's panel lets a trace through; a hint drawn on top would change whole channels.
        EXPECT_LT(Difference(with, without, iconBox), 40) << "the hint draws over the popup";
        EXPECT_GT(Difference(with, hintShown, iconBox), 60) << "the popup covers where the hint was";
        popup->SetActive(false);
        h.Frames(2);
    }
}

TEST(BattleScreens, EveryPopupTitleFitsOnOneLine) {
    kdtest::Harness h;
    h.Load("Main Gameplay");
    h.Frames(2);
    int popups = 0;
    for (const char* name :
         {"LevelUpPopup", "LevelClearedPopup", "GameOverPopup", "NoCashPopup", "BoosterSelectionPanel"}) {
        engine::GameObject* popup = h.Named(name);
        ASSERT_NE(popup, nullptr);
        engine::Transform* title = popup->transform().Find("Panel")->Find("Title");
        ASSERT_NE(title, nullptr) << name;
        auto* text = title->gameObject().GetComponent<engine::Text>();
        // A title too long for its box wraps, and the line below is cut off.
        EXPECT_LE(text->preferredWidth(), content::ui::RectOf(*text)->rect().width) << name << ": " << text->text();
        ++popups;
    }
    EXPECT_EQ(popups, 5);
}

TEST(BattleScreens, BossWarningIsARedBannerOnOneLine) {
    kdtest::Harness h;
    h.Load("Main Gameplay");
    h.Seconds(3);
    References::UiManager->OpenBossWarningPanel();
    h.Frames(2);
    engine::GameObject* banner = References::UiManager->bossWarningPanel.Get();
    auto* text = banner->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->preferredWidth(), content::ui::RectOf(*text)->rect().width) << text->text();
    const Screen s = Take(h);
    const Box b = s.Of(*banner->GetComponent<engine::Image>());
    // Mostly red: the red channel well above the others over the whole banner.
    double r = 0, g = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) r += Channel(s.At(x, y), 24), g += Channel(s.At(x, y), 16);
    EXPECT_GT(r, 3 * g);
    EXPECT_GT(r / ((b.x1 - b.x0) * (b.y1 - b.y0)), 0.3) << "bright enough to read as a warning";
    EXPECT_GT(TextContrast(s, s.Of(*text)), 3.0);
}

TEST(BattleScreens, UpgradeCardTextsAreReadable) {
    kdtest::Harness h;
    engine::Prefs::SetInt(GameDataKeys::CoinsKey, 210);  // some cards affordable, some not
    h.Load("Main Gameplay");
    h.Seconds(3);
    References::UiManager->OpenUpgradesPanel();
    h.Seconds(1.5);
    const Screen s = Take(h);
    int checked = 0;
    for (engine::Text* t : engine::FindObjectsByType<engine::Text>()) {
        const std::string& name = t->gameObject().name();
        if (name != "Level" && name != "Cost" && name != "Name") continue;
        if (!OnACard(t->gameObject())) continue;
        SCOPED_TRACE(name + " \"" + t->text() + "\"");
        EXPECT_GE(TextContrast(s, s.Of(*t)), 4.5);
        ++checked;
    }
    EXPECT_EQ(checked, 18) << "three texts on each of six cards";
}

// From the first frame on: the wave loop's level, so a stored day past the waves shows the
// first city and a test level its own.
TEST(BattleScreens, EachCityShowsItsOwnSkyline) {
    struct Case {
        int storedLevel;
        int testLevel;  // -1: no test mode
        const char* sprite;
    };
    for (const Case c : {Case{0, -1, "city_0"}, Case{9, -1, "city_1"}, Case{10, -1, "city_2"}, Case{49, -1, "city_9"},
                         Case{999, -1, "city_0"}, Case{-4, -1, "city_0"}, Case{0, 12, "city_2"}}) {
        SCOPED_TRACE(std::string(c.sprite) + " for stored " + std::to_string(c.storedLevel) + ", test level " +
                     std::to_string(c.testLevel));
        kdtest::Harness h;
        engine::Prefs::SetInt(GameDataKeys::LevelKey, c.storedLevel);
        h.Load("Main Gameplay");
        if (c.testLevel >= 0) {
            References::WaveSpawner->testMode = true;
            References::WaveSpawner->testLevel = c.testLevel;
        }
        engine::GameObject* city = nullptr;
        for (auto* r : engine::FindObjectsByType<engine::SpriteRenderer>())
            if (r->gameObject().name() == "City") city = &r->gameObject();
        ASSERT_NE(city, nullptr);
        for (double t : {0.1, 2.0}) {
            h.Seconds(t);
            EXPECT_EQ(city->GetComponent<engine::SpriteRenderer>()->sprite(), engine::Sprites::Get(c.sprite))
                << "at " << t << " s";
        }
    }
}

// ---------------------------------------------------------------- late days' enemies

namespace GF = Enemy_Systems::Enemy_Grid_Formation_Systems;

// One still enemy sprite of day 50's shape holders.
void Crowd(kdtest::Harness& h, engine::Vector3 at) {
    content::SpriteObject(h.rt(), "Crowd", "enemy_shape_hex", content::Layers::Enemy, content::DrawOrder::Enemy)
        ->transform()
        .SetPosition(at);
}

TEST(BattleScreens, TopInterfaceStaysReadableOverACrowdOfEnemies) {
    kdtest::Harness h;
    engine::Prefs::SetInt(GameDataKeys::LevelKey, 49);
    engine::Prefs::SetInt(GameDataKeys::CoinsKey, 1450);
    h.Load("Main Gameplay");
    h.Seconds(1);  // the balance is loaded; the first enemies are not in yet
    const Screen clear = Take(h);
    // Day 50's column of shapes, packed under the wave bar, the booster slots and the balance.
    for (float y = 3.0f; y < 9.8f; y += 0.35f)
        for (float x = -5.2f; x < 5.3f; x += 0.35f) {
            Crowd(h, {x, y, 0});
        }
    const Screen crowded = Take(h);
    SaveIfAsked(h, "crowd");
    const Box bar = crowded.Of(*h.Named("WaveBar")->GetComponent<engine::Image>());
    const int inset = (bar.y1 - bar.y0) / 3;  // inside the rim and the round end
    const Box track{(bar.x0 + bar.x1) / 2, bar.y0 + inset, bar.x1 - 2 * inset, bar.y1 - inset};  // still to fill
    EXPECT_LT(Difference(crowded, clear, track), 30) << "the wave bar's empty track stays dark over the enemies";
    EXPECT_GT(Difference(crowded, clear, AroundWorld(h.renderer().context(), {0, 3.5f, 0}, 0.3f)), 100)
        << "the crowd shows in full below the interface";
    EXPECT_GE(TextContrast(crowded, crowded.Of(*TextNamed("Amount"))), 4.5);
    // The booster slots' labels have no plate of their own: the shade keeps the crowd behind them faint.
    int slots = 0;
    for (engine::Text* t : engine::FindObjectsByType<engine::Text>()) {
        if (t->gameObject().name() != "Level" || OnACard(t->gameObject())) continue;
        SCOPED_TRACE(t->transform().parent()->gameObject().name());
        EXPECT_LT(Difference(crowded, clear, crowded.Of(*t)), 200) << "the enemies behind a slot's level show faintly";
        ++slots;
    }
    EXPECT_EQ(slots, 5);
}

// The formation's ships once each has been given its look.
std::vector<GF::GridSpaceship*> ShipsOf(const GF::SpaceshipFormationSystem& f) {
    std::vector<GF::GridSpaceship*> out;
    for (const auto& ref : f.spaceships)
        if (auto* s = ref.Get()) out.push_back(s);
    return out;
}

std::string SpriteOf(const GF::GridSpaceship* ship) {
    const engine::SpriteRef sprite = ship->gameObject().GetComponent<engine::SpriteRenderer>()->sprite();
    return sprite ? sprite.Get()->name : "";
}

TEST(BattleScreens, FormationRowsFlyTheirOwnShipsAndTheBossItsOwnLook) {
    kdtest::Harness h;
    engine::Prefs::SetInt(GameDataKeys::LevelKey, 4);  // day 5, a boss formation's day
    h.Load("Main Gameplay");
    h.Frames(2);
    auto* spawner = References::WaveSpawner.Get();
    ASSERT_NE(spawner, nullptr);
    const engine::Vector3 spawn{0, 10.5f, 0};
    engine::GameObject* regular =
        h.rt().Instantiate(content::EnemyTemplates::GridFormation, spawn, engine::Identity(), &spawner->transform());
    engine::GameObject* boss =
        h.rt().Instantiate(content::EnemyTemplates::GridFormation, spawn, engine::Identity(), &spawner->transform());
    spawner->currentBoss = boss;
    h.Seconds(3.3);  // seven ships each: a whole row and the next one's first two
    const auto ships = ShipsOf(*regular->GetComponent<GF::SpaceshipFormationSystem>());
    const auto bosses = ShipsOf(*boss->GetComponent<GF::SpaceshipFormationSystem>());
    ASSERT_GE(ships.size(), 7u);
    ASSERT_GE(bosses.size(), 7u);
    const int columns = regular->GetComponent<GF::SpaceshipFormationSystem>()->columns;
    for (int i = 1; i < columns; ++i) EXPECT_EQ(SpriteOf(ships[i]), SpriteOf(ships[0])) << "one look along a row";
    EXPECT_NE(SpriteOf(ships[columns]), SpriteOf(ships[0])) << "the next row flies another ship";
    for (const auto* b : bosses) EXPECT_EQ(SpriteOf(b), SpriteOf(bosses[0])) << "the boss's ships all look alike";
    EXPECT_NE(SpriteOf(bosses[0]), SpriteOf(ships[0]));
    EXPECT_NE(SpriteOf(bosses[0]), SpriteOf(ships[columns]));
    // Drawing only: what bullets meet and what they must take stays the same.
    EXPECT_EQ(bosses[0]->gameObject().GetComponent<engine::CircleCollider2D>()->radius(),
              ships[0]->gameObject().GetComponent<engine::CircleCollider2D>()->radius());
    EXPECT_EQ(bosses[0]->health, ships[0]->health);

    // On the screen: one of each, side by side on an empty patch of sky.
    const Screen before = Take(h);
    const engine::Vector3 left{-2.2f, 0.5f, 0}, right{2.2f, 0.5f, 0};
    bosses[0]->transform().SetPosition(left);
    ships[0]->transform().SetPosition(right);
    const Screen after = Take(h);
    SaveIfAsked(h, "boss");
    // How much of a ship's box it draws, and how red it is: the mean of red minus blue over
    // its pixels (the boss's red is about 160, magenta about 40, the cockpits' white 0).
    struct Seen {
        int drawn = 0;
        double redness = 0;
    };
    auto look = [&](const engine::Vector3& at) {
        Seen seen;
        const Box b = AroundWorld(h.renderer().context(), at, 0.9f);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                if (Difference(after, before, {x, y, x + 1, y + 1}) < 40) continue;
                const std::uint32_t p = after.At(x, y);
                ++seen.drawn;
                seen.redness += static_cast<int>((p >> 24) & 255) - static_cast<int>((p >> 8) & 255);
            }
        seen.redness /= std::max(1, seen.drawn);
        return seen;
    };
    const Seen bossSeen = look(left), shipSeen = look(right);
    ASSERT_GT(shipSeen.drawn, 100);
    EXPECT_GT(bossSeen.redness, 50) << "the boss is red";
    EXPECT_LT(shipSeen.redness, 30) << "a day-5 ship is not";
    EXPECT_GT(bossSeen.drawn, 3 * shipSeen.drawn / 2) << "the boss looks bigger";
}

TEST(BattleScreens, TheMothershipShowsOverACrowd) {
    kdtest::Harness h;
    engine::Prefs::SetInt(GameDataKeys::LevelKey, 19);  // day 20, a mothership's day
    h.Load("Main Gameplay");
    h.Frames(2);
    const engine::Vector3 at{0, 1.0f, 0};
    for (float y = -0.6f; y <= 0.6f; y += 0.3f)
        for (float x = -1.5f; x <= 1.5f; x += 0.3f) Crowd(h, at + engine::Vector3(x, y, 0));
    const Screen crowd = Take(h);
    h.rt().Instantiate(content::EnemyTemplates::Mothership, at, engine::Identity());
    const Screen boss = Take(h);
    // The hull's upper deck beside the dome, where its red is brightest: red over the violet and blue hexes.
    const Box hull = AroundWorld(h.renderer().context(), at + engine::Vector3(0.7f, 0.15f, 0), 0.06f);
    double redness = 0;
    for (int y = hull.y0; y < hull.y1; ++y)
        for (int x = hull.x0; x < hull.x1; ++x)
            redness += static_cast<int>((boss.At(x, y) >> 24) & 255) - static_cast<int>((boss.At(x, y) >> 8) & 255);
    redness /= std::max(1, (hull.x1 - hull.x0) * (hull.y1 - hull.y0));
    EXPECT_GT(Difference(boss, crowd, hull), 60) << "the boss is drawn at all";
    EXPECT_GT(redness, 60) << "the boss's red hull covers the enemies around it";
}

}  // namespace
