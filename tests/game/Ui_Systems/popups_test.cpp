#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/Level_Systems/battle_fixture.h"

using battletest::Battle;
using battletest::Wave;

namespace {

// Stands in for the scene's input dispatcher.
class FakeEventSystem : public engine::Component {};

struct Popups : ::testing::Test, Battle {
    void SetUp() override {
        Build({Wave(100, 1000, {})});
        events = h.rt().CreateGameObject("EventSystem")->AddComponent<FakeEventSystem>();
        // Lets a test see that a pause leaves the dispatcher enabled; with it off, the popup's own
        // buttons could not be pressed.
        gm->eventSystem = events;
        h.Frames(1);
    }
    // The time scale does not belong to the fixture, so a test that ends or fails while paused
    // would leave the next one with frozen time.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    // Plays of the sound or music source of that name so far.
    int Played(const std::string& source) {
        int n = 0;
        // The record is never emptied here, so the count covers the whole test and repeated checks
        // need a starting value to compare with.
        for (const auto& r : engine::AudioSystem::Of(h.rt())->recorded()) n += r.source == source ? 1 : 0;
        return n;
    }
    FakeEventSystem* events = nullptr;
};

TEST_F(Popups, EachPausingPopupShowsItsNumberAndAnyHideResumes) {
    // Wave index 0: the level-up popup shows the index, level cleared the day, game over the index.
    ui->ShowLevelUpPopup(true, 0);
    EXPECT_EQ(ui->unlockedLevelTxt->text(), "0");
    // Level cleared and game over write the same text field, so each number has to be read before
    // the next popup replaces it: index 0 becomes day 1, then 0 again.
    ui->ShowLevelClearedPopup(true, 0);
    EXPECT_EQ(ui->currLevelTxt->text(), "1");
    ui->ShowGameOverPopup(true, 0);
    EXPECT_EQ(ui->currLevelTxt->text(), "0");
    EXPECT_TRUE(ui->levelUpPopup->activeSelf() && ui->levelClearedPopup->activeSelf() &&
                ui->gameOverPopup->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->cannotFire);

    // No count of open popups: hiding one resumes while the others still show.
    ui->ShowLevelUpPopup(false, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->cannotFire);
    EXPECT_TRUE(ui->gameOverPopup->activeSelf());

    // Hiding the game-over popup still writes its number.
    ui->ShowGameOverPopup(false, 7);
    EXPECT_EQ(ui->currLevelTxt->text(), "7");
    EXPECT_FALSE(ui->gameOverPopup->activeSelf());
}

TEST_F(Popups, EachPausingPopupPausesAloneAndGameOverAlsoSwitchesTheMusic) {
    struct Case {
        const char* what;
        std::function<void(bool)> show;
        engine::GameObject* popup;
        int uiTracks;  // plays of the interface music per show and per hide
    } cases[] = {
        {"level up", [this](bool on) { ui->ShowLevelUpPopup(on, 3); }, ui->levelUpPopup.Get(), 0},
        {"level cleared", [this](bool on) { ui->ShowLevelClearedPopup(on, 3); }, ui->levelClearedPopup.Get(), 0},
        {"game over", [this](bool on) { ui->ShowGameOverPopup(on, 3); }, ui->gameOverPopup.Get(), 1},
    };
    for (const Case& c : cases) {
        // Taken anew for every case, because the game-over row adds plays of its own.
        const int tracks = Played("Music UI");
        c.show(true);
        EXPECT_TRUE(c.popup->activeSelf()) << c.what;
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << c.what;
        EXPECT_TRUE(gm->cannotFire) << c.what;
        EXPECT_TRUE(events->enabled()) << c.what << ": the interface stays usable";
        h.Frames(1);
        EXPECT_EQ(Played("Music UI"), tracks + c.uiTracks) << c.what;
        c.show(false);
        EXPECT_FALSE(c.popup->activeSelf()) << c.what;
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.what;
        EXPECT_FALSE(gm->cannotFire) << c.what;
        h.Seconds(2);  // the music's fade
        // Game over starts the track once on show and once on hide, so two plays are expected in
        // all. For the other two popups 2 * 0 keeps the count where it was.
        EXPECT_EQ(Played("Music UI"), tracks + 2 * c.uiTracks) << c.what << ": also when hidden";
    }
}

TEST_F(Popups, TheWayHomeResumesFirstThenLoadsTheHomeScene) {
    ui->ShowGameOverPopup(true, 0);
    ui->GoToHomeScene();
    // Read before any frame runs: the scale is back at once, while the scene changes only in the
    // next frame. The home scene thus never starts paused.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Home");
}

TEST_F(Popups, NoCashAndUpgradesPanelDoNotPause) {
    ui->ShowNoCashPopup(true);
    EXPECT_EQ(Played("WarningPanel"), 1);
    ui->ShowNoCashPopup(false);
    EXPECT_EQ(Played("WarningPanel"), 1) << "hiding is silent";
    // Opened a second time so that both panels are up together: opening the upgrades neither
    // closes the cash popup nor stops time.
    ui->ShowNoCashPopup(true);
    ui->OpenUpgradesPanel();
    EXPECT_TRUE(ui->noCashPopup->activeSelf());
    EXPECT_TRUE(ui->upgradePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ui->ShowNoCashPopup(false);
    ui->CloseUpgradesPopup();
    EXPECT_FALSE(ui->noCashPopup->activeSelf());
    EXPECT_FALSE(ui->upgradePanel->activeSelf());
}

TEST_F(Popups, BossWarningHidesAfterThreeSecondsOfGameTimeFromTheFirstShow) {
    ui->OpenBossWarningPanel();
    h.Seconds(2.0);
    ui->OpenBossWarningPanel();  // still visible: the wait is not restarted
    // That is 3.05 s after the first show but only 1.05 s after the second. A restarted wait would
    // keep the panel up until 5 s.
    h.Seconds(1.05);
    EXPECT_FALSE(ui->bossWarningPanel->activeSelf());

    ui->OpenBossWarningPanel();
    engine::Time::SetTimeScale(0);
    // Five seconds of frames exceed the 3 s wait, so a wait on real time would already have hidden
    // the panel. As the pause began right after the show, the whole 3 s are still to run
    // afterwards.
    h.Seconds(5);
    EXPECT_TRUE(ui->bossWarningPanel->activeSelf()) << "a pause freezes the wait";
    engine::Time::SetTimeScale(1);
    h.Seconds(3.05);
    EXPECT_FALSE(ui->bossWarningPanel->activeSelf());
}

}  // namespace
