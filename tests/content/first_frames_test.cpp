// What a scene shows before its delayed loads have run: the stored progress or nothing, never
// a placeholder that reads as lost progress; and the battle's zoom intro keeps the rising
// shield row clear of the bottom texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Systems/Shield.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/ResidentBoosterSlot.h"
#include "game/Treasury_Systems/CoinBar.h"
#include "game/Treasury_Systems/GemsBar.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "game/Ui_Systems/HomePanel.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

namespace {

using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;
namespace BM = Player_Booster_Systems::Booster_Managers;

// Multiplies the alpha of each CanvasGroup from the object itself up to the root, so a group at
// 0.5 inside another at 0.5 gives 0.25. Without a group the result is 1. The colour of the text
// itself is not taken into account.
float ShownAlpha(const engine::Component& c) {
    float alpha = 1;
    for (const engine::Transform* t = &c.transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<engine::CanvasGroup>()) alpha *= g->alpha();
    return alpha;
}

TEST(FirstFrames, HomeOnALateDayShowsTheStoredProgressFromTheFirstFrame) {
    kdtest::Harness h;
    const int level = 45;  // day 46
    // The progress is written before the load, with values far from a new player's, so a
    // placeholder cannot pass for the stored figure.
    Prefs::SetInt(GameDataKeys::LevelKey, level);
    Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, 44);
    Prefs::SetInt(GameDataKeys::ShipModelPowerLevelKey, 3);
    Prefs::SetInt(GameDataKeys::CoinsKey, 5230);
    Prefs::SetInt(GameDataKeys::GemsKey, 77);
    h.Load("Home");
    h.Frames(1);
    Ui_Systems::HomePanel* home = References::HomePanel.Get();
    ASSERT_NE(home, nullptr);
    const Level_Systems::CitiesAndPopupData* city = References::CitiesAndPopups->GetCurrentCity(level);
    ASSERT_NE(city, nullptr);
    // On the first city a placeholder and the right answer would look the same, and the checks
    // below would prove nothing.
    ASSERT_NE(city, &References::CitiesAndPopups->citiesAndPopups.front()) << "the day must lie past the first city";
    const int icons = static_cast<int>(home->levelIcons.size());
    // Keeps what the coin bar showed on the very first frame. The last line of the test expects it
    // to be blank, which is stricter than the loop, where the loaded balance is accepted too.
    const std::string coins = h.Find<Treasury_Systems::CoinBar>()->coinText->text();
    // Every frame before the panel's and the wallets' 0.5 s loads, and one after.
    for (int frame = 1; frame <= 32; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The expected numbers come from the panel's own StripNumber, so this checks when the
        // icons are filled, not the numbering rule itself.
        for (int i = 0; i < icons; ++i) {
            EXPECT_EQ(home->levelIcons[i]->levelText->text(),
                      std::to_string(Ui_Systems::HomePanel::StripNumber(i, icons, level)));
        }
        EXPECT_EQ(home->clearedSectorsText->text(), "44/50");
        EXPECT_EQ(home->shipModelPowerLevelText->text(), "3");
        EXPECT_EQ(home->cityNameText->text(), city->newCityName);
        EXPECT_EQ(home->cityImage->sprite(), engine::Sprites::Get(city->citySprite));
        // A wallet may be blank or show a stored balance; a 0 would read as lost progress. The
        // loop accepts either balance on either bar, and the check after it ties the coins to
        // their own.
        for (const std::string shown : {h.Find<Treasury_Systems::CoinBar>()->coinText->text(),
                                        h.Find<Treasury_Systems::GemsBar>()->gemText->text()}) {
            EXPECT_TRUE(shown.empty() || shown == "5230" || shown == "77") << "a balance of " << shown;
        }
        // Advances at the end of the pass, so the first pass looks at the frame drawn right after
        // the load.
        h.Frames(1);
    }
    EXPECT_EQ(h.Find<Treasury_Systems::CoinBar>()->coinText->text(), "5230") << "loaded";
    EXPECT_TRUE(coins.empty());
}

TEST(FirstFrames, TheBoosterSlotsShowNothingUntilTheRecordIsRead) {
    kdtest::Harness h;
    Prefs::SetInt(Tutorial_Systems::ButtonTutorial::TouchTutorialKey, 1);
    Prefs::SetInt(GameDataKeys::LevelKey, 3);
    // Levels in the record count from 0, so level 2 must appear as LV 3. Only type 0 has progress,
    // and the test expects its figures on the LightningStrike slot.
    Prefs::SetString(
        BM::BoosterManager::SaveKey,
        R"({"progressList":[{"type":0,"level":2,"stars":3},{"type":1,"level":0,"stars":0},)"
        R"({"type":2,"level":0,"stars":0},{"type":3,"level":0,"stars":0},{"type":4,"level":0,"stars":0}]})");
    h.Load("Main Gameplay");
    BM::ResidentBoosterSlot* lightning = nullptr;
    // Inactive slots are searched as well, since a slot may still be switched off right after the
    // load.
    for (BM::ResidentBoosterSlot* s : engine::FindObjectsByType<BM::ResidentBoosterSlot>(true))
        if (s->boosterType == BM::BoosterType::LightningStrike) lightning = s;
    ASSERT_NE(lightning, nullptr);
    auto stars = [&] {
        int n = 0;
        // Adds each star's active flag as 0 or 1.
        for (const auto& s : lightning->starObjects) n += s->activeSelf();
        return n;
    };
    // Until the record is read a slot may show nothing, or the truth: level 3 with three stars.
    for (double t = 0; t < 3.0; t += h.step()) {
        h.Frames(1);
        // A slot this faint cannot be read by the player, so its contents do not matter yet. From
        // the first visible frame on, both the level and the stars must be right.
        if (ShownAlpha(*lightning->levelText) < 0.01f) continue;
        ASSERT_EQ(lightning->levelText->text(), "LV 3") << "at " << t << " s";
        ASSERT_EQ(stars(), 3) << "at " << t << " s";
    }
    // The loop skips hidden frames, so a slot that never appeared would pass it. This makes sure
    // the slot was really shown.
    EXPECT_GT(ShownAlpha(*lightning->levelText), 0.9f) << "read and shown by now";
}

// The texts along the bottom and the shield row's labels must not be read over each other.
TEST(FirstFrames, TheZoomIntroRaisesTheShieldRowClearOfTheBottomTexts) {
    kdtest::Harness h;
    Prefs::SetInt(GameDataKeys::LevelKey, 0);  // the first day opens a city: the zoom intro
    h.Load("Main Gameplay");
    h.Frames(1);
    auto* shields = h.Find<Player_Booster_Systems::Mechanics::ShieldsManager>();
    ASSERT_NE(shields, nullptr);
    std::vector<engine::Text*> bottom;
    for (engine::Text* t : engine::FindObjectsByType<engine::Text>(true))
        if (t->gameObject().name() == "CityName" || t->gameObject().name() == "Day" ||
            t->gameObject().name() == "ShieldsTotal")
            bottom.push_back(t);
    // If one of the three texts were missing or renamed, the comparison below would silently cover
    // less, so the count must be exact.
    ASSERT_EQ(bottom.size(), 3u);
    // Counts the frames in which at least one bottom text could be read, and so the frames in
    // which the shields were really compared.
    int framesWithTexts = 0;
    for (double t = 0; t < 4.0; t += h.step()) {
        h.Frames(1);
        float top = 0;  // the highest edge of a bottom text that shows, in screen pixels
        for (engine::Text* text : bottom) {
            // Blank or faded texts cannot collide with anything the player reads, so they do not
            // raise the limit for this frame.
            if (text->text().empty() || ShownAlpha(*text) < 0.01f) continue;
            engine::Vector3 corners[4];
            static_cast<engine::RectTransform&>(text->transform()).GetWorldCorners(corners);
            // Corner 1 is taken as an upper corner, and its y is used as screen pixels without
            // conversion. The shields live in the world and go through the camera below, which
            // puts both heights on the same scale.
            top = std::max(top, corners[1].y);
        }
        // A height of 0 means that no text shows, and the shields may then be anywhere, including
        // below the screen edge during the zoom.
        if (top == 0) continue;
        ++framesWithTexts;
        for (const auto& shield : shields->shields) {
            // The bottom edge of the sprite is projected again in each frame, because the zoom
            // changes where the same world point lands on the screen.
            const engine::Bounds b = shield->GetComponent<engine::SpriteRenderer>()->bounds();
            const float lowest = engine::Camera::main()->WorldToScreenPoint(b.min()).y;
            ASSERT_GT(lowest, top) << "a shield passes the bottom texts at " << t << " s";
        }
    }
    // Guards against an empty pass: if the texts never showed, each frame would be skipped and no
    // shield would be compared.
    EXPECT_GT(framesWithTexts, 60) << "the texts show once the row stands";
}

}  // namespace
