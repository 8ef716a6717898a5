/*
 * Runs the home screen in its loaded scene and checks what it shows, plays and stores for given
 * saved values. Load writes the level, loads the scene and runs one frame; AfterInit then passes
 * the panel's start delay, and TypingDone outlasts the typed texts. Other stored values have to be
 * written before Load to be there when the scene starts. The Gate fixture takes the same path for
 * a button that opens by the number of levels played since its last use. Components are reached
 * through References, and the tests fetch them again after a new scene load.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "content/rewards/RewardPanels.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Reward_Systems/Spinner.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "game/Ui_Systems/ButtonUsageController.h"
#include "game/Ui_Systems/HomePanel.h"
#include "game/Ui_Systems/UiManager.h"
#include "game/Ui_Systems/SwitchButton.h"
#include "support/Harness.h"
#include "support/Sounds.h"
#include "support/Pause.h"

using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;
using namespace Ui_Systems;

namespace {

int UiSoundsPlayed(engine::Runtime& rt, const std::string& slot) { return kdtest::sounds::OneShots(rt, slot); }

struct Home : ::testing::Test {
    kdtest::Harness h;
    HomePanel* home = nullptr;
    void Load(int level = 0) {
        // Stored before the scene loads, so the starting components already find it. This writes
        // the key even for level 0, which is why a test that needs the key absent loads the scene
        // itself. The ASSERT below leaves only this helper on failure, not the calling test.
        Prefs::SetInt(GameDataKeys::LevelKey, level);
        h.Load("Home");
        h.Frames(1);
        home = References::HomePanel.Get();
        ASSERT_NE(home, nullptr);
    }
    // The extra 0.05 s puts the clock past the delay instead of on its edge, where one frame more
    // or less would decide the outcome.
    void AfterInit() { h.Seconds(HomePanel::InitDelay + 0.05); }
    // The typed texts once their typing is done.
    void TypingDone() { h.Seconds(1.6); }
};

TEST_F(Home, AFreshGameShowsTheFirstCityAsTheBattleZoneAndEveryReadingAtItsDefault) {
    // With no keys at all, the readings below come from defaults. Load() is avoided because it
    // would store a level.
    Prefs::DeleteAll();
    h.Load("Home");
    h.Frames(1);
    home = References::HomePanel.Get();
    EXPECT_EQ(home->defendedStatusText->text(), "") << "the panel reads nothing before the 0.5 s wait";
    EXPECT_EQ(kdtest::sounds::Starts(h.rt(), "Music UI"), 0);
    // The steps add up from the load: about 0.45 s is before the display, 0.55 s after its start.
    // Then 1.40 s is just short of the status text's end at 1.5 s and 1.55 s just past it, while
    // the population needs until 2.0 s and is read at about 2.05 s. Changing one step moves every
    // check after it.
    h.Seconds(0.45);
    EXPECT_EQ(home->defendedStatusText->text(), "") << "the display waits 0.5 s";
    h.Seconds(0.1);
    // The status is typed in 1 s, the population in 1.5 s.
    const std::string population = References::CitiesAndPopups->citiesAndPopups.front().population;
    h.Seconds(0.85);
    EXPECT_NE(home->defendedStatusText->text(), HomePanel::CurrentZoneText);
    h.Seconds(0.15);
    EXPECT_EQ(home->defendedStatusText->text(), HomePanel::CurrentZoneText);
    EXPECT_NE(home->populationText->text(), population);
    h.Seconds(0.5);
    EXPECT_EQ(home->populationText->text(), population);
    EXPECT_EQ(kdtest::sounds::Starts(h.rt(), "Music UI"), 1) << "the home screen's music starts with its display";
    TypingDone();
    EXPECT_EQ(kdtest::sounds::Starts(h.rt(), "Music UI"), 1) << "and plays on, not restarted";
    EXPECT_EQ(home->currentCityIndex, 0);
    EXPECT_EQ(home->defendedStatusText->text(), HomePanel::CurrentZoneText);
    EXPECT_EQ(home->defendedStatusText->color(), HomePanel::CurrentZoneColor);
    const auto& first = References::CitiesAndPopups->citiesAndPopups.front();
    EXPECT_EQ(home->cityNameText->text(), first.newCityName);
    EXPECT_EQ(home->populationText->text(), first.population);
    EXPECT_EQ(home->fallenInfoText->text(), "FELL " + first.fallenInfo);
    EXPECT_EQ(home->clearedSectorsText->text(), "0/50");
    EXPECT_EQ(home->shipModelPowerLevelText->text(), "1");
    EXPECT_EQ(h.Find<RankCalculator>()->rankText->text(), "0");
    EXPECT_FALSE(h.rt().Find("WheelButton")->GetComponent<ButtonUsageController>()->canUse);
}

TEST_F(Home, TheTextsAreTypedOnGameTimeAndAHiddenPanelStopsTheTyping) {
    Load();
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 1, [&] { return home->cityNameText->text(); }))
        << "the display waits 0.5 s of game time";
    AfterInit();
    // About halfway through the status text's 1 s of typing, so the text is neither empty nor
    // whole.
    h.Seconds(0.5);
    const std::string half = home->defendedStatusText->text();
    EXPECT_GT(half.size(), 0u);
    EXPECT_LT(half.size(), std::string(HomePanel::CurrentZoneText).size());
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 2, [&] { return home->defendedStatusText->text(); }))
        << "the typing stands still while paused";
    home->gameObject().SetActive(false);
    // Far more than the half second of typing left, so a tween that ran on, or was completed by
    // the hiding, would show the whole text.
    h.Seconds(2);
    EXPECT_EQ(home->defendedStatusText->text(), half) << "killed without completing";
}

TEST_F(Home, StoredProgressFillsTheSectorPowerAndRankTexts) {
    Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, 12);
    Prefs::SetInt(GameDataKeys::ShipModelPowerLevelKey, 4);
    // Level 13 gives rank 1 by whole tens, while the sector and the power level come from their
    // own keys.
    Load(13);
    AfterInit();
    EXPECT_EQ(home->clearedSectorsText->text(), "12/50");
    EXPECT_EQ(home->shipModelPowerLevelText->text(), "4");
    EXPECT_EQ(h.Find<RankCalculator>()->rankText->text(), "1");
}

TEST_F(Home, LevelStripNumbersAndColours) {
    Load();
    AfterInit();
    // N icons, level L: the first number shown and each icon's look (C current, D done, U upcoming).
    struct Case {
        int n;
        int level;
        int first;
        const char* looks;
    };
    // Past the start of the strip, the current level stands behind three done ones: level 10
    // starts at 7. The start is also held back so that the last number is 50, so seven icons begin
    // at 44 at the latest and six at 45. With seven icons, level 49 thus has five done ones before
    // it and 50 after it. Level 0 looks like level 1, and at level 51 every icon is done and none
    // is current. A single icon shows the level itself, up to 50.
    const Case cases[] = {
        {7, 0, 1, "CUUUUUU"},   {7, 1, 1, "CUUUUUU"},   {7, 3, 1, "DDCUUUU"},   {7, 10, 7, "DDDCUUU"},
        {7, 47, 44, "DDDCUUU"}, {7, 49, 44, "DDDDDCU"}, {7, 50, 44, "DDDDDDC"}, {7, 51, 44, "DDDDDDD"},
        {6, 0, 1, "CUUUUU"},    {6, 3, 1, "DDCUUU"},    {6, 10, 7, "DDDCUU"},   {6, 47, 44, "DDDCUU"},
        {6, 49, 45, "DDDDCU"},  {6, 50, 45, "DDDDDC"},  {6, 51, 45, "DDDDDD"},  {1, 0, 1, "C"},
        {1, 1, 1, "C"},         {1, 3, 3, "C"},         {1, 10, 10, "C"},       {1, 49, 49, "C"},
        {1, 50, 50, "C"},       {1, 51, 50, "D"},
    };
    // A copy, since every case cuts the panel's own list down and assign may not read from the
    // vector it is filling. The scene has to supply at least seven icons.
    const auto all = home->levelIcons;
    for (const Case& c : cases) {
        SCOPED_TRACE("N=" + std::to_string(c.n) + " L=" + std::to_string(c.level));
        home->levelIcons.assign(all.begin(), all.begin() + c.n);
        Prefs::SetInt(GameDataKeys::LevelKey, c.level);
        // Reads the level stored just above, so the cases need no scene reload.
        home->SyncLevels();
        for (int i = 0; i < c.n; ++i) {
            LevelIcon& icon = *home->levelIcons[static_cast<std::size_t>(i)];
            EXPECT_EQ(icon.levelText->text(), std::to_string(c.first + i)) << "icon " << i;
            const char look = c.looks[i];
            const engine::Color want = look == 'C'   ? home->currentColor
                                       : look == 'D' ? home->completedColor
                                                     : home->upcomingColor;
            EXPECT_EQ(icon.mainIconImage->color(), want) << "icon " << i << " should look " << look;
            EXPECT_EQ(icon.levelText->color(), want);
        }
    }
}

TEST_F(Home, RankIsOnePerTenWavesUpToFour) {
    Load();
    auto* rank = h.Find<RankCalculator>();
    // The rank is the level divided by ten, held between 0 and 4: 39 gives 3, 400 would give 40
    // but stays at 4, and -5 gives 0.
    for (auto [level, shown] : {std::pair{0, "0"}, {9, "0"}, {10, "1"}, {39, "3"}, {40, "4"}, {400, "4"}, {-5, "0"}}) {
        rank->UpdateRankDisplay(level);
        EXPECT_EQ(rank->rankText->text(), shown) << "level " << level;
    }
    Prefs::SetInt(GameDataKeys::LevelKey, 25);
    // Going off and on again makes the component take the level from the store: 25 gives rank 2,
    // whatever the direct calls above left behind.
    rank->gameObject().SetActive(false);
    rank->gameObject().SetActive(true);
    EXPECT_EQ(rank->currentRank, 2) << "enabling reads the level";
}

TEST_F(Home, TheInitialCityFollowsTheListsOwnOrder) {
    auto city = [](int first, const char* name) {
        Level_Systems::CitiesAndPopupData c;
        c.newCityNumber = first;
        c.newCityName = name;
        c.citySprite = "city_0";
        return c;
    };
    struct Case {
        std::vector<Level_Systems::CitiesAndPopupData> list;
        int level;
        int index;
        const char* why;
    };
    // The results fit a range that runs from a record's number up to that of the next record in
    // the list. For level 7 in the order 10, 0, 5, the first record starts too high, the second
    // ends at 5, and the last one, starting at 5 with no end, takes it at index 2. In the final
    // case level 1 lies below both starts, so the index keeps its 0.
    const Case cases[] = {
        {{city(0, "A"), city(5, "B"), city(10, "C")}, 7, 1, "sorted: the record whose range holds the level"},
        {{city(0, "A"), city(5, "B"), city(10, "C")}, 30, 2, "the last record holds every level above its start"},
        {{city(10, "C"), city(0, "A"), city(5, "B")}, 7, 2, "unsorted: the first record that passes its own test"},
        {{city(3, "A"), city(8, "B")}, 1, 0, "no record holds the level: the index stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Load(c.level);
        // Has to happen between Load and AfterInit: the panel picks its city only once the start
        // delay is over, so a list swapped in now is the one it searches.
        References::CitiesAndPopups->citiesAndPopups = c.list;
        AfterInit();
        EXPECT_EQ(home->currentCityIndex, c.index);
    }
}

TEST_F(Home, TheScrollerStopsAtEitherEndButReplaysTheSweepAndTheTyping) {
    Load(0);
    AfterInit();
    const int last = static_cast<int>(References::CitiesAndPopups->citiesAndPopups.size()) - 1;
    home->GoToPreviousCity();
    EXPECT_EQ(home->currentCityIndex, 0);
    home->currentCityIndex = last;
    TypingDone();
    // Taken after the earlier sweep has settled and compared as a difference, because the start
    // and the step back may already have played this sound.
    const int before = UiSoundsPlayed(h.rt(), "CityInfoRefresh");
    home->GoToNextCity();
    EXPECT_EQ(home->currentCityIndex, last);
    EXPECT_EQ(UiSoundsPlayed(h.rt(), "CityInfoRefresh"), before + 1);
    EXPECT_EQ(home->defendedStatusText->text(), "") << "typing starts again";
    TypingDone();
    EXPECT_EQ(home->defendedStatusText->text(), HomePanel::NotDefendedText) << "a city still ahead at level 0";
    home->currentCityIndex = 1;
    Prefs::SetInt(GameDataKeys::LevelKey, 30);
    // Makes the panel work out the player's city again from level 30. The index is then put back
    // to 0, so the display shows a city the player has already passed, which reads as defended.
    home->SetInitialCityIndex();
    home->currentCityIndex = 0;
    home->UpdateScrollerDisplay();
    TypingDone();
    EXPECT_EQ(home->defendedStatusText->text(), HomePanel::DefendedText);
    EXPECT_EQ(home->defendedStatusText->color(), HomePanel::DefendedColor);
}

TEST_F(Home, BottomMenuTogglesKeepTheirOwnFlags) {
    Load();
    auto* menu = References::BottomMenuButtonsManager.Get();
    auto* wheel = h.rt().FindFirstObjectByType<Reward_Systems::Spinner>(true);
    // Both signs must agree, the open panel and the highlighted icon. It uses the row's panel
    // without a null check, so ask only about rows that have one.
    auto shown = [&](BottomMenuButtonType type) {
        for (const auto& row : menu->bottomMenuButtons) {
            if (row.type == type) return row.panelObject->activeSelf() && row.icon->color() == menu->highlightColor;
        }
        return false;
    };
    // Looks for either sign alone, so a panel left open or an icon left coloured is caught. A row
    // may have no panel, hence the check.
    auto anyShown = [&] {
        for (const auto& row : menu->bottomMenuButtons) {
            if ((row.panelObject && row.panelObject->activeSelf()) || row.icon->color() != menu->normalColor)
                return true;
        }
        return false;
    };
    wheel->OpenCloseSpinnerSystem();
    EXPECT_TRUE(shown(BottomMenuButtonType::Spinner));
    home->TweenCitiesScreen();
    EXPECT_TRUE(shown(BottomMenuButtonType::World));
    EXPECT_FALSE(shown(BottomMenuButtonType::Spinner));
    // The cities screen took over the menu without clearing the wheel's own flag. This press
    // therefore counts as closing and takes the world panel down too; only the next one opens the
    // wheel again.
    wheel->OpenCloseSpinnerSystem();
    EXPECT_FALSE(anyShown()) << "the wheel's flag was still set: this press closes everything";
    wheel->OpenCloseSpinnerSystem();
    EXPECT_TRUE(shown(BottomMenuButtonType::Spinner));
    menu->HighlightButtons(BottomMenuButtonType::Settings, false);
    EXPECT_FALSE(anyShown()) << "false turns every highlight off";
}

TEST_F(Home, APressAPanelItsRowsAndASwitchAreEachHeard) {
    Load();
    AfterInit();
    // Drops what the start has played, so the exact counts below belong to this test's presses
    // alone.
    kdtest::sounds::Clear(h.rt());
    h.rt().Find("SettingsButton")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(UiSoundsPlayed(h.rt(), "ButtonClick"), 1) << "the press, at once";
    EXPECT_GE(kdtest::sounds::Haptics(engine::HapticPreset::Selection), 1);
    // The panel's sound must not be there yet: the action waits for the press animation, so only
    // the click is heard at this point.
    EXPECT_EQ(UiSoundsPlayed(h.rt(), "TweenIn"), 0);
    h.Seconds(0.3);  // the press animation, then the action
    engine::GameObject* panel = h.rt().Find("SettingsPanel");
    ASSERT_TRUE(panel && panel->activeSelf());
    EXPECT_EQ(UiSoundsPlayed(h.rt(), "TweenIn"), 1) << "the panel's fly-in";
    h.Seconds(1.5);
    EXPECT_GE(UiSoundsPlayed(h.rt(), "TweenInSmall"), 1) << "its rows";
    auto* sw = h.rt().Find("VibrationSwitch")->GetComponent<SwitchButton>();
    engine::PointerEventData tap;
    tap.position = {0, 0};
    // Down and up at the same point make a tap rather than a drag. The expected 2 includes the
    // settings button's click from before.
    sw->OnPointerDown(tap);
    sw->OnPointerUp(tap);
    EXPECT_EQ(UiSoundsPlayed(h.rt(), "ButtonClick"), 2) << "the switch";
}

struct Gate : Home {
    ButtonUsageController* gate = nullptr;
    engine::GameObject* wheelPanel = nullptr;
    void LoadGate(int level, int lastUse = -1) {
        // A negative lastUse means that nothing is stored, so by default the gate sees no earlier
        // use. The mark has to be in the store before Load, as the gate reads it at the start. The
        // key ends in the object's name, so every gated button keeps its own mark.
        if (lastUse >= 0) Prefs::SetInt(std::string(ButtonUsageController::KeyPrefix) + "WheelButton", lastUse);
        Load(level);
        gate = h.rt().Find("WheelButton")->GetComponent<ButtonUsageController>();
        // Row 0 of the menu is the wheel's; its panel shows whether the gate let the action
        // through.
        wheelPanel = References::BottomMenuButtonsManager->bottomMenuButtons[0].panelObject.Get();
    }
    void SetLevel(int level) {
        Prefs::SetInt(GameDataKeys::LevelKey, level);
        // The gate judges its state when enabled, so a new level counts only after it has been off
        // and on again.
        gate->gameObject().SetActive(false);
        gate->gameObject().SetActive(true);
    }
};

TEST_F(Gate, AFreshGameIsClosedAndAPressShowsThePopupAndWarns) {
    LoadGate(0);
    EXPECT_FALSE(gate->canUse);
    EXPECT_FALSE(gate->availabilityIndicator->activeSelf());
    EXPECT_EQ(gate->lastUsageLevelKey, "LastUsageLevel_WheelButton");
    gate->OnButtonClick();
    EXPECT_TRUE(home->playMoreLevelsPanel->activeSelf());
    EXPECT_EQ(UiSoundsPlayed(h.rt(), "WarningPanel"), 1);
    EXPECT_FALSE(wheelPanel->activeSelf()) << "the action is not run";
    // With no use stored, counting starts at 0 and the tool opens at level 5. The refused press is
    // not a use and leaves the distance at 5.
    EXPECT_EQ(gate->GetLevelsUntilNextUse(), 5);
    SetLevel(4);
    EXPECT_FALSE(gate->canUse);
    SetLevel(5);
    EXPECT_TRUE(gate->canUse);
    EXPECT_TRUE(gate->availabilityIndicator->activeSelf());
    gate->OnButtonClick();
    EXPECT_TRUE(wheelPanel->activeSelf()) << "an open gate runs its action";
}

TEST_F(Gate, AUseAtSevenOpensAgainAtTwelve) {
    LoadGate(7);
    EXPECT_TRUE(gate->canUse);
    // A use stores the current level as the mark and closes the gate at once, without a new
    // enable. From mark 7 it opens at 7 + 5 = 12, so level 11 is one short.
    gate->OnToolUsed();
    EXPECT_EQ(Prefs::GetInt("LastUsageLevel_WheelButton", -1), 7);
    EXPECT_FALSE(gate->canUse);
    SetLevel(11);
    EXPECT_FALSE(gate->canUse);
    EXPECT_EQ(gate->GetLevelsUntilNextUse(), 1);
    SetLevel(12);
    EXPECT_TRUE(gate->canUse);
    EXPECT_EQ(gate->GetLevelsUntilNextUse(), 0);
}

TEST_F(Gate, AfterTheLevelStartsOverTheOldMarkDoesNotLockTheTool) {
    LoadGate(0, 47);
    EXPECT_TRUE(gate->canUse) << "a level below the last use means the waves started over";
    EXPECT_EQ(gate->GetLevelsUntilNextUse(), 0);
    // This use replaces the old mark 47 with 0, and the normal count resumes from there: the next
    // opening is at level 5.
    gate->OnToolUsed();
    EXPECT_EQ(Prefs::GetInt("LastUsageLevel_WheelButton", -1), 0);
    EXPECT_FALSE(gate->canUse);
    SetLevel(5);
    EXPECT_TRUE(gate->canUse);
}

TEST_F(Gate, StoredExtremesNeverOverflowAndANegativeMarkReadsAsNeverUsed) {
    struct Case {
        int level, lastUse;
        bool canUse;
        int until;
    } cases[] = {
        {0, INT_MIN, false, 5},  // a mark below 0 is no level a use can have: read as 0
        {7, INT_MIN, true, 0},        {INT_MAX, 0, true, 0},
        {INT_MAX, INT_MAX, false, 5}, {INT_MAX - 2, INT_MAX, true, 0},  // below the mark: the level started over
        {INT_MIN, INT_MAX, true, 0},  {INT_MIN, 0, true, 0},
    };
    std::set<int> named;  // bad marks already named in this run
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " after a use at " + std::to_string(c.lastUse));
        // Written directly, because LoadGate takes a negative lastUse as nothing to store and
        // would skip INT_MIN.
        Prefs::SetInt(std::string(ButtonUsageController::KeyPrefix) + "WheelButton", c.lastUse);
        // True only the first time a negative mark turns up. INT_MIN appears in two rows: the
        // first expects one warning, the second none, although the scene is loaded again.
        const bool firstBad = c.lastUse < 0 && named.insert(c.lastUse).second;
        const int warningsBefore = h.log().Count(engine::LogLevel::Warning, "last use level");
        LoadGate(c.level);
        EXPECT_EQ(gate->canUse, c.canUse);
        EXPECT_EQ(gate->GetLevelsUntilNextUse(), c.until);
        // The largest distance a gate can ask for: adding a mark or a level to it must not wrap
        // round to a negative count.
        gate->requiredLevelsToUnlock = INT_MAX;
        EXPECT_GE(gate->GetLevelsUntilNextUse(), 0) << "a scene's gate may ask for any number of levels";
        gate->requiredLevelsToUnlock = 5;
        EXPECT_EQ(h.log().Count(engine::LogLevel::Warning, "last use level") - warningsBefore, firstBad ? 1 : 0)
            << "a bad mark is named once in a run, though the start and every enable read it";
    }
}

TEST_F(Home, AResetWipesTheStoreAndTheNextHomeShowsDefaults) {
    Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, 12);
    Prefs::SetInt(GameDataKeys::ShipModelPowerLevelKey, 4);
    Prefs::SetInt(GameDataKeys::CoinsKey, 900);
    Load(13);
    AfterInit();
    home->ResetGameData();
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneBuildIndex(), 0);
    for (const char* key : {GameDataKeys::LevelKey, GameDataKeys::CoinsKey, GameDataKeys::CurrentSectorDataKey,
                            GameDataKeys::ShipModelPowerLevelKey}) {
        // Asks whether the key exists, not for its value, since a reset that merely wrote zeros
        // would read the same.
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    }
    // Loaded without Load(), which would store a level again and spoil the wiped state. The panel
    // is fetched anew below, as the old one went with its scene.
    h.Load("Home");
    h.Frames(1);
    AfterInit();
    home = References::HomePanel.Get();
    EXPECT_EQ(home->clearedSectorsText->text(), "0/50");
    EXPECT_EQ(home->shipModelPowerLevelText->text(), "1");
    EXPECT_EQ(home->currentCityIndex, 0);
    EXPECT_EQ(References::CoinsManager->GetCoins(), 0);
}

TEST_F(Home, ThePlayAndShipButtonsLoadTheirScenesByName) {
    Load();
    home->GoToShipModelUpgradesScene();
    // Checked before the next frame, in which the ship scene takes the place of this menu.
    EXPECT_TRUE(References::BottomMenuButtonsManager->bottomMenuButtons[3].icon->color() ==
                References::BottomMenuButtonsManager->highlightColor);
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Ship Model Upgrades");
    Load();
    home->LoadGamePlayScene();
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Main Gameplay");
}

TEST_F(Home, EveryWayHomeFromAPausedBattleLeadsToAWorkingHomeScreen) {
    for (const char* popup : {"LevelClearedPopup", "GameOverPopup", "LevelUpPopup"}) {
        SCOPED_TRACE(popup);
        h.Load("Main Gameplay");
        h.Frames(1);
        auto* ui = References::UiManager.Get();
        if (std::string(popup) == "LevelClearedPopup") ui->ShowLevelClearedPopup(true, 0);
        if (std::string(popup) == "GameOverPopup") ui->ShowGameOverPopup(true, 0);
        if (std::string(popup) == "LevelUpPopup") ui->ShowLevelUpPopup(true, 0);
        // Makes sure the popup really paused the battle; otherwise the later check for a scale of
        // 1 would prove nothing.
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        h.rt()
            .Find(popup)
            ->transform()
            .Find("Panel")
            ->Find("HomeButton")
            ->gameObject()
            .GetComponent<engine::Button>()
            ->Press();
        // The scene has to change although the game time stands still.
        h.Frames(1);
        EXPECT_EQ(h.rt().activeSceneName(), "Home");
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        AfterInit();
        // The texts are filled only after a wait in game time. Had the pause come along into the
        // new scene, the wait would never end and this text would not appear.
        EXPECT_EQ(References::HomePanel->clearedSectorsText->text(), "0/50") << "the home screen started";
    }
}

}  // namespace
