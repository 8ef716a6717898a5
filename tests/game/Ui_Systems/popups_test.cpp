#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/Level_Systems/battle_fixture.h"

using battletest::Battle;
using battletest::Wave;

namespace {

struct Popups : ::testing::Test, Battle {
    void SetUp() override {
        Build({Wave(100, 1000, {})});
        h.Frames(1);
    }
};

TEST_F(Popups, EachPausingPopupShowsItsNumberAndAnyHideResumes) {
    // Wave index 0: the level-up popup shows the index, level cleared the day, game over the index.
    ui->ShowLevelUpPopup(true, 0);
    EXPECT_EQ(ui->unlockedLevelTxt->text(), "0");
    ui->ShowLevelClearedPopup(true, 0);
    EXPECT_EQ(ui->currLevelTxt->text(), "1");
    ui->ShowGameOverPopup(true, 0);
    EXPECT_EQ(ui->currLevelTxt->text(), "0");
    EXPECT_TRUE(ui->levelUpPopup->activeSelf() && ui->levelClearedPopup->activeSelf() && ui->gameOverPopup->activeSelf());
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

TEST_F(Popups, NoCashAndUpgradesPanelDoNotPause) {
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
    h.Seconds(1.05);
    EXPECT_FALSE(ui->bossWarningPanel->activeSelf());

    ui->OpenBossWarningPanel();
    engine::Time::SetTimeScale(0);
    h.Seconds(5);
    EXPECT_TRUE(ui->bossWarningPanel->activeSelf()) << "a pause freezes the wait";
    engine::Time::SetTimeScale(1);
    h.Seconds(3.05);
    EXPECT_FALSE(ui->bossWarningPanel->activeSelf());
}

}  // namespace
