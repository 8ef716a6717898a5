/*
 * Drives the reporting manager through starts and finishes and checks what comes out: the reports
 * the harness captures, the counters kept in Prefs and the lines a file backend writes. At most
 * one game is open at a time. A start opens it and fixes its level, and the finish closes it and
 * is recorded under that level; calls that do not fit this order are ignored.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/core/Prefs.h"
#include "game/Morrowgate/MGManager.h"
#include "support/Harness.h"

using Morrowgate::MGManager;

namespace {

TEST(Reporting, OneInstanceCreatedAtStartSurvivesLoadsAndALaterOneRemovesItself) {
    kdtest::Harness h;
    MGManager* first = MGManager::instance.Get();
    ASSERT_NE(first, nullptr);
    h.Load("Main Gameplay");
    h.rt().LoadScene("Home");
    h.Frames(1);
    EXPECT_EQ(MGManager::instance.Get(), first);
    engine::GameObject* extra = h.rt().CreateGameObject("another");
    // The object is expected to be destroyed, so it is watched through a Ref, which then tests
    // false, instead of a raw pointer that would dangle.
    engine::Ref<engine::GameObject> extraRef(extra);
    extra->AddComponent<MGManager>();
    h.Frames(1);
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(MGManager::instance.Get(), first);
}

TEST(Reporting, StartThenWinCountsOneGameAndRecordsTheLevel) {
    kdtest::Harness h;
    MGManager& mg = *MGManager::instance;
    mg.OnGameStarted(4);
    mg.OnGameFinished(true, 0);
    ASSERT_EQ(h.reports().reports.size(), 2u);
    EXPECT_TRUE(h.reports().reports[0].started);
    EXPECT_EQ(h.reports().reports[0].level, 4);
    EXPECT_FALSE(h.reports().reports[1].started);
    EXPECT_TRUE(h.reports().reports[1].levelComplete);
    EXPECT_EQ(mg.dataManager().GetGameCount(), 1);
    EXPECT_EQ(mg.dataManager().GetLevelPlayed(4, true), 1);
}

// Adding one to INT_MAX is signed overflow, so both counters have to stop at the top instead of
// wrapping to a negative count.
TEST(Reporting, CountsAtTheTopOfTheIntRangeStayThere) {
    kdtest::Harness h;
    MGManager& mg = *MGManager::instance;
    engine::Prefs::SetInt(Morrowgate::MGDataManager::GameCountKey, INT_MAX);
    engine::Prefs::SetInt("MG_LEVEL_PLAYED_4_WON", INT_MAX);
    mg.OnGameStarted(4);
    mg.OnGameFinished(true, 0);
    EXPECT_EQ(mg.dataManager().GetGameCount(), INT_MAX);
    EXPECT_EQ(mg.dataManager().GetLevelPlayed(4, true), INT_MAX);
}

TEST(Reporting, AnOpenGameIgnoresTheNextStartAndTheFinishKeepsTheEarlierLevel) {
    kdtest::Harness h;
    MGManager& mg = *MGManager::instance;
    mg.OnGameFinished(false, 0);  // nothing open: ignored
    mg.OnGameStarted(2);          // then lost and plainly reloaded: no finish
    mg.OnGameStarted(3);          // ignored
    mg.OnGameFinished(true, 0);
    // Of the four calls two are reported: the start of level 2 and the finish. The finish carries
    // level 2 although level 3 was the last one asked for.
    ASSERT_EQ(h.reports().reports.size(), 2u);
    EXPECT_EQ(h.reports().reports[1].level, 2);
    EXPECT_EQ(mg.dataManager().GetGameCount(), 1);
    EXPECT_EQ(mg.currentLevel(), 2);
    EXPECT_FALSE(mg.HasGameStarted);
}

TEST(Reporting, FileBackendAppendsOneJsonLinePerReport) {
    auto dir = std::filesystem::temp_directory_path() / "kd-reports-test";
    // The backend appends, so lines left by an earlier run would otherwise come before the two
    // expected here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = (dir / "reports.jsonl").string();
    Morrowgate::FileAnalyticsBackend backend(path);
    backend.GameStarted(1);
    backend.GameFinished(false, 0, 1);
    std::ifstream in(path);
    std::string a, b, c;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, R"({"event":"game_started","level":1})");
    EXPECT_EQ(b, R"({"event":"game_finished","level":1,"level_complete":false,"score":0})");
    // A failed third read shows that there are exactly two lines.
    EXPECT_FALSE(std::getline(in, c));
    std::filesystem::remove_all(dir);
}

}  // namespace
