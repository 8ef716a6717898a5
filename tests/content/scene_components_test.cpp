// What the scenes' own components show and from which frame: each follows the change its owner
// raises (the intro's shield row arriving, a panel switched on or off, the wave loop's level),
// so what it shows is right on the frame of the change and on every frame after.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Helpers/PlayerObjectsTweener.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

namespace {

using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;

engine::CanvasGroup& GroupOf(kdtest::Harness& h, const std::string& name) {
    engine::GameObject* g = h.Named(name);
    if (!g) throw std::runtime_error("no object " + name);
    auto* group = g->GetComponent<engine::CanvasGroup>();
    if (!group) throw std::runtime_error(name + " has no group");
    return *group;
}

// The bottom texts stay hidden while the row rises through them, then fade in over 0.25 s of
// game time starting on the frame the row stands in its place, in both intros.
TEST(SceneComponents, TheBottomTextsFadeInFromTheFrameTheShieldRowArrives) {
    struct Case {
        const char* intro;
        int storedLevel;
    };
    for (const Case c : {Case{"zoom: the first day opens a city", 0}, Case{"snap: a day inside a city", 2}}) {
        SCOPED_TRACE(c.intro);
        kdtest::Harness h;
        Prefs::SetInt(GameDataKeys::LevelKey, c.storedLevel);
        h.Load("Main Gameplay");
        auto* intro = h.Find<Helpers::PlayerObjectsTweener>();
        ASSERT_NE(intro, nullptr);
        engine::Transform& row = *intro->shieldTransform;
        engine::CanvasGroup& texts = GroupOf(h, "BottomTexts");
        float expected = 0;
        int arrivedAt = -1;
        for (int frame = 0; frame < 300; ++frame) {
            h.Frames(1);
            const bool inPlace = engine::Distance(row.localPosition(), intro->endPosShield) < 1e-3f;
            if (arrivedAt < 0 && inPlace) arrivedAt = frame;
            if (arrivedAt >= 0) expected = std::min(1.0f, expected + static_cast<float>(h.step()) / 0.25f);
            ASSERT_NEAR(texts.alpha(), expected, 1e-4f)
                << "frame " << frame << (arrivedAt < 0 ? ", the row still on its way" : ", after the row arrived");
        }
        EXPECT_GE(arrivedAt, 0) << "the row reaches its place";
        EXPECT_EQ(texts.alpha(), 1.0f) << "and the texts show in full";
    }
}

// Each panel of the bottom menu hides the middle while it shows, alone or with another, and
// gives it back (taps too) the frame the last one closes.
TEST(SceneComponents, TheHomeMiddleGivesWayWhileAnyMenuPanelShows) {
    kdtest::Harness h;
    h.Load("Home");
    h.Seconds(1.0);
    auto* menu = h.Find<Ui_Systems::BottomMenuButtonsManager>();
    ASSERT_NE(menu, nullptr);
    engine::CanvasGroup& middle = GroupOf(h, "Middle");
    auto expectShown = [&](bool shown, const std::string& when) {
        EXPECT_EQ(middle.alpha(), shown ? 1.0f : 0.0f) << when;
        EXPECT_EQ(middle.blocksRaycasts, shown) << when;
        EXPECT_EQ(middle.interactable, shown) << when;
    };
    expectShown(true, "no panel open");
    int panels = 0;
    engine::GameObject* first = nullptr;
    for (const Ui_Systems::BottomMenuButton& row : menu->bottomMenuButtons) {
        engine::GameObject* panel = row.panelObject.Get();
        if (!panel) continue;
        ++panels;
        const std::string name = panel->name();
        panel->SetActive(true);
        h.Frames(1);
        expectShown(false, name + " open");
        if (!first) {
            first = panel;
            continue;
        }
        // Two open: closing one keeps the middle hidden.
        first->SetActive(true);
        panel->SetActive(false);
        h.Frames(1);
        expectShown(false, name + " closed, " + first->name() + " still open");
        first->SetActive(false);
        h.Frames(1);
        expectShown(true, "both closed");
    }
    EXPECT_EQ(panels, 5) << "every row but the ship model's opens a panel";
}

// The tutorial hint's icon shows only over the open upgrades panel.
TEST(SceneComponents, TheUpgradeHintShowsOnlyWhileTheUpgradesPanelIsOpen) {
    kdtest::Harness h;
    h.Load("Main Gameplay");
    h.Seconds(1.0);
    engine::CanvasGroup& hint = GroupOf(h, "TutorialHint");
    EXPECT_EQ(hint.alpha(), 0.0f) << "closed at the start";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        References::UiManager->OpenUpgradesPanel();
        h.Frames(1);
        EXPECT_EQ(hint.alpha(), 1.0f) << "the frame the panel opens";
        References::UiManager->CloseUpgradesPopup();
        h.Frames(1);
        EXPECT_EQ(hint.alpha(), 0.0f) << "the frame it closes";
    }
}

// A won wave moves the loop to the next day; on a city's last day the skyline shows the next
// city on that very frame.
TEST(SceneComponents, AWinOnACitysLastDayShowsTheNextCityTheFrameTheLevelMovesOn) {
    kdtest::Harness h;
    Prefs::SetInt(GameDataKeys::LevelKey, 4);  // day 5, the first city's last
    h.Load("Main Gameplay");
    engine::SpriteRenderer* skyline = h.Named("City")->GetComponent<engine::SpriteRenderer>();
    h.Seconds(1.0);
    auto* spawner = References::WaveSpawner.Get();
    ASSERT_EQ(spawner->currentLevel, 4);
    ASSERT_EQ(skyline->sprite(), engine::Sprites::Get("city_0"));
    // Win at once: the completion look finds no enemy group left.
    spawner->isWaveActive = true;
    spawner->StartFinalPhase();
    bool moved = false;
    for (int frame = 0; frame < 120 && !moved; ++frame) {
        h.Frames(1);
        moved = spawner->currentLevel == 5;
        ASSERT_EQ(skyline->sprite(), engine::Sprites::Get(moved ? "city_1" : "city_0")) << "frame " << frame;
    }
    EXPECT_TRUE(moved) << "the wave was won";
}

// The level-cleared and game-over popups each show the day's number the frame they open, also
// when a popup opens a second time with another number.
TEST(SceneComponents, EachResultPopupShowsItsNumberTheFrameItOpens) {
    struct Case {
        const char* popup;
        int level;
        const char* shown;  // the level-cleared popup counts from 1, the game-over popup from 0
    };
    kdtest::Harness h;
    h.Load("Main Gameplay");
    h.Seconds(1.0);
    Ui_Systems::UiManager* ui = References::UiManager.Get();
    ASSERT_NE(ui, nullptr);
    for (const Case c : {Case{"LevelClearedPopup", 4, "5"}, Case{"GameOverPopup", 7, "7"},
                         Case{"LevelClearedPopup", 11, "12"}, Case{"GameOverPopup", 0, "0"}}) {
        SCOPED_TRACE(std::string(c.popup) + " for level " + std::to_string(c.level));
        const bool cleared = std::string(c.popup) == "LevelClearedPopup";
        if (cleared) {
            ui->ShowLevelClearedPopup(true, c.level);
        } else {
            ui->ShowGameOverPopup(true, c.level);
        }
        h.Frames(1);
        engine::Transform* number = h.Named(c.popup)->transform().Find("Panel")->Find("Number");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->gameObject().GetComponent<engine::Text>()->text(), c.shown);
        if (cleared) {
            ui->ShowLevelClearedPopup(false, c.level);
        } else {
            ui->ShowGameOverPopup(false, c.level);
        }
        h.Frames(1);
    }
}

}  // namespace
