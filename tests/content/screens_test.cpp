// What the player sees on every screen: the loading and home screens against stored
// screenshots, and every scene and panel at the small and the large phone size with the
// contrast of each of its texts measured on the drawn pixels.
// KD_SHOTS=DIR keeps every screen of the walk as a PNG, and prints each text's contrast.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/DailyReward.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Golden.h"
#include "support/Harness.h"
#include "support/Pixels.h"

namespace {

using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;

TEST(Screens, LoadingHalfWay) {
    kdtest::Harness h;
    h.Load("Loading");
    h.Seconds(1.0);
    kdtest::ExpectMatchesGolden(h.renderer(), "loading");
}

TEST(Screens, HomeOfAPlayerOnDayTwelve) {
    kdtest::Harness h;
    Prefs::SetInt(GameDataKeys::LevelKey, 12);
    Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, 11);
    Prefs::SetInt(GameDataKeys::CoinsKey, 1450);
    h.Load("Home");
    h.Seconds(3.0);  // the 0.5 s start and every typed text done
    kdtest::ExpectMatchesGolden(h.renderer(), "home");
}

// ---------------------------------------------------------------- every screen, both sizes

// The least contrast a text may have against what is drawn behind it.
constexpr double kReadable = 4.5;

struct Walk : ::testing::Test {
    // A fixed wall clock, so that what the reward panels offer does not depend on the day.
    void SetUp() override {
        using namespace std::chrono;
        engine::Clock::SetFake(sys_days(year{2026} / December / 30) + hours{18});
    }
    void TearDown() override { engine::Clock::UseSystem(); }
};

void Click(kdtest::Harness& h, const char* name) {
    engine::GameObject* g = h.rt().Find(name);
    ASSERT_NE(g, nullptr) << name;
    ASSERT_TRUE(engine::EventSystem::current()->Click(*g)) << name;
}

// A player well into the game: a few days won, some coins, the daily ladder on day four with
// its turn still to wait for, and a challenge day half done.
void Progress() {
    Prefs::SetInt(GameDataKeys::LevelKey, 12);
    Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, 11);
    Prefs::SetInt(GameDataKeys::CoinsKey, 1450);
    Prefs::SetInt(GameDataKeys::GemsKey, 35);
    Prefs::SetString(Reward_Systems::DailyReward::LAST_REWARD_TIME_KEY, "12/30/2026 9:00:00 AM");
    Prefs::SetInt(Reward_Systems::DailyReward::CURRENT_DAY_KEY, 3);
    Prefs::SetString(Reward_Systems::DailyReward::COLLECTED_DAYS_KEY, "1,1,1,0,0,0,0");
    using M = Reward_Systems::DailyChallengeRewardsManager;
    Prefs::SetInt(M::CURRENT_DAY_KEY, 2);
    Prefs::SetString(M::LAST_CLAIM_TIMESTAMP_KEY, "2026-12-29T09:00:00.0000000+00:00");
    Prefs::SetString(M::TAPPED_BUTTONS_KEY, "2:0");
}

struct Shot {
    const char* name;
    std::function<void(kdtest::Harness&)> show;
    // With a popup or panel over the screen, only the texts under these objects are for
    // reading: what it covers is meant to sit dimmed behind it.
    std::vector<std::string> onTop{};
};

bool Under(const std::string& path, const std::vector<std::string>& roots) {
    if (roots.empty()) return true;
    for (const std::string& root : roots)
        if (path.find("/" + root + "/") != std::string::npos) return true;
    return false;
}

void Home(kdtest::Harness& h) {
    Progress();
    h.Load("Home");
    h.Seconds(3.0);
}
void HomePanel(kdtest::Harness& h, const char* button) {
    Home(h);
    Click(h, button);
    h.Seconds(1.5);
}
// A new game's home, one press on the menu as soon as it answers, and the panel's opening.
void FirstPress(kdtest::Harness& h, const char* button, double opening) {
    h.Load("Home");
    h.Seconds(1.0);
    Click(h, button);
    h.Seconds(opening);
}
void Battle(kdtest::Harness& h) {
    Progress();
    h.Load("Main Gameplay");
    h.Seconds(1.5);
}
const std::vector<Shot>& Shots() {
    static const std::vector<Shot> shots = {
        {"loading",
         [](kdtest::Harness& h) {
             h.Load("Loading");
             h.Seconds(1.0);
         }},
        {"home", Home},
        {"home_new_game",
         [](kdtest::Harness& h) {
             h.Load("Home");
             h.Seconds(3.0);
         }},
        {"wheel", [](kdtest::Harness& h) { HomePanel(h, "WheelButton"); }},
        {"play_more_levels", [](kdtest::Harness& h) { FirstPress(h, "WheelButton", 1.0); }, {"PlayMoreLevelsPopup"}},
        {"daily_rewards", [](kdtest::Harness& h) { HomePanel(h, "DailyRewardsButton"); }},
        {"daily_rewards_first", [](kdtest::Harness& h) { FirstPress(h, "DailyRewardsButton", 1.5); }},
        {"sector_map", [](kdtest::Harness& h) { HomePanel(h, "WorldButton"); }},
        {"sector_map_first", [](kdtest::Harness& h) { FirstPress(h, "WorldButton", 2.0); }},
        {"challenges", [](kdtest::Harness& h) { HomePanel(h, "ChallengeRewardsButton"); }},
        {"settings", [](kdtest::Harness& h) { HomePanel(h, "SettingsButton"); }},
        {"battle_intro", [](kdtest::Harness& h) { Battle(h); }},
        {"battle",
         [](kdtest::Harness& h) {
             Battle(h);
             h.Seconds(5.0);
         }},
        {"upgrades",
         [](kdtest::Harness& h) {
             Battle(h);
             References::UiManager->OpenUpgradesPanel();
             h.Seconds(1.5);
         },
         {"UpgradesPanel", "BalanceLayer"}},
        {"booster_popup",
         [](kdtest::Harness& h) {
             Battle(h);
             h.Seconds(2.0);
             References::BoosterManager->ShowBoosterSelectionPanel();
             h.Seconds(1.5);
         },
         {"BoosterSelectionPanel"}},
        {"level_up",
         [](kdtest::Harness& h) {
             Battle(h);
             References::UiManager->ShowLevelUpPopup(true, 13);
             h.Seconds(1.5);
         },
         {"LevelUpPopup"}},
        {"level_cleared",
         [](kdtest::Harness& h) {
             Battle(h);
             References::UiManager->ShowLevelClearedPopup(true, 12);
             h.Seconds(1.5);
         },
         {"LevelClearedPopup"}},
        {"game_over",
         [](kdtest::Harness& h) {
             Battle(h);
             References::UiManager->ShowGameOverPopup(true, 12);
             h.Seconds(1.5);
         },
         {"GameOverPopup"}},
        {"no_cash",
         [](kdtest::Harness& h) {
             Battle(h);
             References::UiManager->ShowNoCashPopup(true);
             h.Seconds(1.5);
         },
         {"NoCashPopup"}},
        {"ship_model",
         [](kdtest::Harness& h) {
             Progress();
             h.Load("Ship Model Upgrades");
             h.Seconds(3.0);
         }},
    };
    return shots;
}

struct Size {
    int width, height;
};

// One screen at one size: every text on it readable.
class EveryText : public Walk, public ::testing::WithParamInterface<std::tuple<std::size_t, Size>> {};

TEST_P(EveryText, IsReadable) {
    const Shot& shot = Shots()[std::get<0>(GetParam())];
    const Size size = std::get<1>(GetParam());
    const std::string name = std::string(shot.name) + "_" + std::to_string(size.width);
    kdtest::Harness h(size.width, size.height);
    shot.show(h);
    kdtest::SaveIfAsked(h.renderer(), name);
    const bool print = std::getenv("KD_SHOTS") != nullptr;
    int measured = 0;
    for (const kdtest::TextOnScreen& t : kdtest::MeasureEveryText(h.renderer())) {
        if (!Under(t.path, shot.onTop)) continue;
        if (print) std::printf("contrast %s %s %.2f\n", name.c_str(), t.path.c_str(), t.reading.contrast);
        EXPECT_GE(t.reading.contrast, kReadable) << t.path << " \"" << t.text << "\"";
        EXPECT_TRUE(t.fits) << t.path << " \"" << t.text << "\" is wider than its box";
        // Clear of the screen's sides, where a phone's rounded corners and cases cut.
        const int margin = size.width / 36;
        EXPECT_GE(t.reading.left, margin) << t.path << " \"" << t.text << "\" touches the left edge";
        EXPECT_LT(t.reading.right, size.width - margin) << t.path << " \"" << t.text << "\" touches the right edge";
        ++measured;
    }
    EXPECT_GT(measured, 0) << "the screen shows texts";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryText,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Shots().size()),
                                            ::testing::Values(Size{540, 960}, Size{1080, 1920})),
                         [](const auto& info) {
                             return std::string(Shots()[std::get<0>(info.param)].name) + "_" +
                                    std::to_string(std::get<1>(info.param).width);
                         });

TEST_F(Walk, SectorLabelsFitTheirCells) {
    kdtest::Harness h(1080, 1920);
    FirstPress(h, "WorldButton", 2.0);
    int sectors = 0;
    for (auto* sector : engine::FindObjectsByType<Sectors_System::Sector>()) {
        const engine::Sprite& cell = *sector->area->sprite();
        const float room = cell.worldSize().x * 0.9f;  // a margin inside the rim
        for (engine::TextMesh* label : {sector->sectorText.Get(), sector->populationTxt.Get()}) {
            SCOPED_TRACE(label->text());
            const float ppu = h.renderer().context().pixelsPerUnit;
            EXPECT_LE(label->layout(ppu).width, room) << "the label runs past its cell";
        }
        ++sectors;
    }
    EXPECT_EQ(sectors, 50);
}

}  // namespace
