/*
 * Drives a battle's wave spawner through simulated time and checks the life of a wave: the stored
 * level is read, groups, loners and a boss arrive on a timer, a poll finds the field empty, and
 * the win pays and saves. The tests build their wave lists, step the harness by frames or seconds,
 * then read the spawner's fields, its child objects, the stored keys, the log and the reports.
 * Start-up has to pass before a wave is started, because the progress is loaded then. Most time
 * steps sit just before or just after an expected moment, so changing a delay means recomputing
 * the sums in the test.
 */
#include <gtest/gtest.h>
#include <set>

#include <algorithm>
#include <cmath>

#include "battle_fixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Systems/Shield.h"
#include "support/Pause.h"

using battletest::Battle;
using battletest::Wave;
using engine::Prefs;
using Management_Systems::GameDataKeys;

namespace {

// Makes n waves with the same timing and a single group kind. Each entry is its own object, so a
// test can replace one, as the win test does with index 4.
std::vector<std::shared_ptr<const Level_Systems::WaveData>> Waves(int n, float duration = 10, float delay = 2) {
    std::vector<std::shared_ptr<const Level_Systems::WaveData>> v;
    for (int i = 0; i < n; ++i) v.push_back(Wave(duration, delay, {"test-group"}));
    return v;
}

// Deriving from Battle puts the harness, spawner and UI directly in the test body. Cases that need
// a fresh battle for each block make local ones under WaveLoopAlone instead.
struct WaveLoop : ::testing::Test, Battle {
    // Plays of the sound slot of that name so far.
    int Played(const std::string& slot) {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Of(h.rt())->recorded()) n += r.source == slot ? 1 : 0;
        return n;
    }
};

// With ten waves the valid indices are 0 to 9. A stored 3 is kept, while 10 and -4 fall outside,
// so play starts at 0 and that 0 is written back. A missing key also plays 0, but must not create
// the key.
TEST(WaveLoopAlone, LoadingTable) {
    struct Case {
        int stored;  // INT_MIN: no key
        int plays;
        int written;  // -1: nothing written
    } cases[] = {{INT_MIN, 0, -1}, {3, 3, -1}, {10, 0, 0}, {-4, 0, 0}};
    for (const Case& c : cases) {
        Battle b;
        // The first case depends on the key being absent, so the store is emptied before the
        // stored value is set and before the spawner is built.
        Prefs::DeleteAll();
        if (c.stored != INT_MIN) Prefs::SetInt(GameDataKeys::LevelKey, c.stored);
        b.Build(Waves(10));
        EXPECT_FALSE(kdtest::ChangesWhilePaused(b.h, 1, [&] { return b.spawner->currentLevel; }))
            << "the progress is read 0.5 s of game time after the start";
        b.h.PastStartUp();
        EXPECT_EQ(b.spawner->currentLevel, c.plays) << "stored " << c.stored;
        if (c.written >= 0) {  // written back
            EXPECT_EQ(Prefs::GetInt(GameDataKeys::LevelKey, -99), c.written) << "stored " << c.stored;
        } else if (c.stored == INT_MIN) {
            EXPECT_FALSE(Prefs::HasKey(GameDataKeys::LevelKey));
        }
        // The label counts from one: index 3 reads "DAY 4".
        EXPECT_EQ(b.ui->dayTxt->text(), engine::Format("DAY {0}", c.plays + 1));
        EXPECT_EQ(b.ui->cityNameTxt->text(), "City 0");
        EXPECT_EQ(b.ui->dayTextMiddle->text(), b.ui->dayTxt->text());
    }
}

// With a delay of 2 s the groups are due at 0.25, 2.25 and 4.25 s. The checks fall at 2.15 s (one
// group), 2.30 s (two) and 4.30 s (three), so a shift of a tenth of a second in the cadence can
// fail the test.
TEST_F(WaveLoop, FirstGroupAQuarterSecondAfterStartWaveThenTheCadence) {
    Build(Waves(1, 20, 2));
    h.PastStartUp();
    spawner->StartWave();
    h.Seconds(0.2);
    EXPECT_FALSE(spawner->isWaveActive);
    EXPECT_EQ(ChildCount(), 0);
    h.Seconds(0.05);
    EXPECT_TRUE(spawner->isWaveActive);
    EXPECT_EQ(ChildCount(), 1);
    ASSERT_EQ(h.reports().reports.size(), 1u);
    EXPECT_TRUE(h.reports().reports[0].started);
    EXPECT_EQ(h.reports().reports[0].level, 0);
    engine::Transform* first = spawner->transform().GetChild(0);
    EXPECT_FLOAT_EQ(first->position().y, 10.0f) << "made at a spawn point, kept in place under the spawner";
    h.Seconds(1.9);
    EXPECT_EQ(ChildCount(), 1);
    h.Seconds(0.15);
    EXPECT_EQ(ChildCount(), 2);
    h.Seconds(2);
    EXPECT_EQ(ChildCount(), 3);
    // At 10.3 s six groups have come, which gives the random draw enough tries to hit more than
    // one spawn point.
    h.Seconds(6);
    std::set<float> xs;
    for (int i = 0; i < ChildCount(); ++i) xs.insert(spawner->transform().GetChild(i)->position().x);
    EXPECT_GT(xs.size(), 1u) << "each group comes from a spawn point drawn for it";
}

// A group every half second gives about ten draws in 5 s, enough to expect both kinds to turn up.
// The set of names drops the repeats, so its size is the number of kinds seen.
TEST_F(WaveLoop, EachGroupIsDrawnFromTheWavesList) {
    Build({Wave(20, 0.5f, {"test-group", "test-group-b"})});
    h.PastStartUp();
    spawner->StartWave();
    h.Seconds(5);
    std::set<std::string> kinds;
    for (int i = 0; i < ChildCount(); ++i) kinds.insert(spawner->transform().GetChild(i)->gameObject().name());
    EXPECT_EQ(kinds.size(), 2u);
}

// The wave has no groups, and its loners are killed a second after they appear. Each gap is
// measured from the frame a loner was seen gone to the frame its successor was seen.
TEST_F(WaveLoop, OneAtATimeEnemiesComeTwoAndAHalfToSixAndAHalfSecondsApartNeverTwo) {
    Build({Wave(200, 1000, {}, {"test-loner"})});
    h.PastStartUp();
    spawner->StartWave();
    h.Seconds(0.25);
    double lastGone = h.rt().frameTime();  // none alive at the start
    int made = 0;
    // This reference turns empty when its object is destroyed, which is how the loop learns that
    // the loner has gone.
    engine::Ref<engine::GameObject> alive;
    bool goneSeen = true;
    double shortest = 1e9, longest = 0;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        h.Frames(1);
        EXPECT_LE(ChildrenNamed("TestLoner"), 1);
        engine::GameObject* loner = spawner->currentOneAtATimeEnemy.Get();
        // A loner is new only if it differs from the one already tracked; without that test the
        // same loner would be counted on each frame of its life.
        if (loner && loner != alive.Get()) {
            double gap = h.rt().frameTime() - lastGone;
            EXPECT_GE(gap, 2.5 - 1e-3);
            // The longest allowed gap is the 6.5 s wait, plus up to 0.5 s until a poll notices the
            // empty place, plus two frames for the order of steps within a frame.
            EXPECT_LE(gap, 6.5 + 0.5 + 2.0 / 60);
            shortest = std::min(shortest, gap);
            longest = std::max(longest, gap);
            alive = loner;
            ++made;
            engine::Destroy(loner, 1.0f);  // lives a second
        }
        // Notes the time of death once per loner. The flag stops later empty frames from moving
        // lastGone forward, which would make the gap look too short.
        if (made > 0 && !alive && !goneSeen) {
            goneSeen = true;
            lastGone = h.rt().frameTime();
        }
        if (alive) goneSeen = false;
    }
    // One cycle is a second of life, an average wait of 4.5 s and up to 0.5 s of polling, so a 200
    // s wave gives roughly 35 loners; 30 leaves room for unlucky draws.
    EXPECT_GE(made, 30);
    // The waits spread over the whole range (plus up to 0.5 s of polling).
    EXPECT_LT(shortest, 3.2);
    EXPECT_GT(longest, 6.2);

    // A loner that is only switched off still holds the next one back.
    Battle b;
    b.Build({Wave(200, 1000, {}, {"test-loner"})});
    b.h.PastStartUp();
    b.spawner->StartWave();
    b.h.Seconds(0.25 + 6.6);
    engine::GameObject* idle = b.spawner->currentOneAtATimeEnemy.Get();
    ASSERT_NE(idle, nullptr);
    idle->SetActive(false);
    // Ten seconds is longer than the longest wait with its polling, so a successor would have
    // shown up by now if an inactive loner counted as gone.
    b.h.Seconds(10);
    EXPECT_EQ(b.spawner->currentOneAtATimeEnemy.Get(), idle);
    EXPECT_EQ(b.ChildrenNamed("TestLoner"), 1);
    engine::Destroy(idle);
    // 6.5 s of wait and 0.5 s of polling, with 0.1 s to spare.
    b.h.Seconds(7.1);
    EXPECT_TRUE(b.spawner->currentOneAtATimeEnemy) << "the next comes once it is destroyed";
}

// The boss is due when 70% of the wave time has passed, so at 14 s of a 20 s wave and 7 s of a 10
// s one. The extra 0.25 s in the sums is the delay between StartWave and the timer's start.
TEST(WaveLoopAlone, BossAtSeventyPercentDelayedByALiveLonerOrNoneWhenTimeRunsOut) {
    {
        Battle b;
        b.Build({Wave(20, 1000, {}, {}, "test-boss")});
        b.h.PastStartUp();
        b.spawner->StartWave();
        b.h.Seconds(0.25 + 13.9);
        EXPECT_FALSE(b.spawner->hasBossSpawned);
        b.h.Seconds(0.15);
        // The flag goes up when the boss is due, a second before the boss object exists. Code that
        // needs the boss itself has to look at currentBoss.
        EXPECT_TRUE(b.spawner->hasBossSpawned);
        EXPECT_FALSE(b.spawner->currentBoss);
        b.h.Seconds(1.0);
        EXPECT_TRUE(b.spawner->currentBoss) << "a second after the threshold";
        EXPECT_EQ(b.ChildrenNamed("TestBoss"), 1);
        EXPECT_TRUE(b.ui->bossWarningPanel->activeSelf());
        // The 3 s of warning run from the boss's arrival at about 15 s, not from the threshold:
        // the panel is still up at 17.95 s and gone at 18.15 s.
        b.h.Seconds(2.9);
        EXPECT_TRUE(b.ui->bossWarningPanel->activeSelf());
        b.h.Seconds(0.2);
        EXPECT_FALSE(b.ui->bossWarningPanel->activeSelf()) << "the warning hides itself after 3 s";
        EXPECT_EQ(b.ChildrenNamed("TestBoss"), 1) << "one boss per wave";
    }
    {
        // A loner alive at the threshold holds the boss until the timer runs out: no boss, even
        // when the loner goes while a group still holds the wave.
        Battle b;
        b.Build({Wave(10, 1000, {"test-group"}, {"test-loner"}, "test-boss")});
        b.h.PastStartUp();
        b.spawner->StartWave();
        b.h.Seconds(0.25 + 7.1);
        ASSERT_TRUE(b.spawner->currentOneAtATimeEnemy) << "the first loner comes within 6.5 s";
        engine::Ref<engine::GameObject> loner = b.spawner->currentOneAtATimeEnemy;
        // Six more seconds carry the wave past its 10 s end. The loner is destroyed only after
        // spawning is complete, so its place becomes free too late for a boss.
        for (int frame = 0; frame < 60 * 6; ++frame) {
            b.h.Frames(1);
            EXPECT_EQ(b.ChildrenNamed("TestBoss"), 0);
            if (b.spawner->isSpawningComplete && loner) engine::Destroy(loner.Get());
        }
        EXPECT_TRUE(b.spawner->isWaveActive) << "the group holds the wave";
        // The flag alone may be set here, since the threshold was passed; what must not exist is a
        // boss object.
        EXPECT_FALSE(b.spawner->hasBossSpawned && b.spawner->currentBoss);
        for (auto* c : b.spawner->transform().children()) engine::Destroy(&c->gameObject());
        // The poll for an empty field comes about every half second, so 0.6 s is sure to include
        // one.
        b.h.Seconds(0.6);
        EXPECT_FALSE(b.spawner->isWaveActive) << "the wave was won without a boss";
    }
    {
        // A loner alive at the threshold and gone before the end: one boss, however long it waited.
        Battle b;
        b.Build({Wave(20, 1000, {"test-group"}, {"test-loner"}, "test-boss")});
        b.h.PastStartUp();
        b.spawner->StartWave();
        b.h.Seconds(0.25 + 14.5);
        ASSERT_TRUE(b.spawner->hasBossSpawned);
        ASSERT_TRUE(b.spawner->currentOneAtATimeEnemy);
        // The flag is already up while the loner lives, yet no boss has been made: the flag marks
        // the boss as due, and the loner holds back its creation.
        EXPECT_EQ(b.ChildrenNamed("TestBoss"), 0);
        engine::Destroy(b.spawner->currentOneAtATimeEnemy.Get());
        b.h.Seconds(2.0);
        EXPECT_EQ(b.ChildrenNamed("TestBoss"), 1);
    }
    {
        Battle b;
        b.Build({Wave(10, 1000, {}, {}, "test-boss")}, {0}, {-1}, false);
        b.h.PastStartUp();
        b.spawner->StartWave();
        // Eleven seconds pass both the 7 s threshold and the end of the wave, so a boss would have
        // had its chance.
        b.h.Seconds(11);
        EXPECT_FALSE(b.spawner->hasBossSpawned) << "no slider, no boss";
    }
}

TEST_F(WaveLoop, CompletionPollDestroysInactiveChildrenUpToTheHolder) {
    Build({Wave(2, 1000, {})});
    h.PastStartUp();
    engine::Runtime& rt = h.rt();
    // The order in which the children are made matters, because the poll walks them in that order.
    // It clears inactive ones until it meets a live group, then stops, so the inactive child
    // behind the holder survives.
    auto* inactiveBefore = rt.CreateGameObject("InactiveBefore", &spawner->transform());
    inactiveBefore->SetActive(false);
    auto* holder = rt.Instantiate("test-group", &spawner->transform());
    auto* inactiveAfter = rt.CreateGameObject("InactiveAfter", &spawner->transform());
    inactiveAfter->SetActive(false);
    engine::Ref<engine::GameObject> before(inactiveBefore), after(inactiveAfter), held(holder);
    rt.CreateGameObject("Asteroid", &spawner->transform());  // active, not a container
    spawner->StartWave();
    h.Seconds(0.25 + 2.05);
    EXPECT_TRUE(spawner->isSpawningComplete);
    h.Seconds(0.5);
    EXPECT_FALSE(before);
    EXPECT_TRUE(after) << "the scan stopped at the holder";
    EXPECT_TRUE(spawner->isWaveActive);
    engine::Destroy(holder);
    h.Seconds(0.52);
    EXPECT_FALSE(spawner->isWaveActive) << "an asteroid does not hold the wave";
    // The win only queues the destruction of the children; they leave the spawner at the end of a
    // frame.
    h.Frames(1);
    EXPECT_EQ(ChildCount(), 0) << "every child goes at the win";
}

// The order of a win is: popup and pause, the two saved keys, the coins, then the report and the
// sound. The win listener looks at this from the middle, at the moment the coins change.
TEST_F(WaveLoop, WinningIndexFourInOrder) {
    Prefs::SetInt(GameDataKeys::LevelKey, 4);
    auto waves = Waves(10, 100, 1000);
    // The other waves last 100 s, so a win within two seconds also shows that the stored index was
    // the one played.
    waves[4] = Wave(1, 1000, {"test-group"});  // only the stored wave is short
    Build(waves, {0}, {-1});
    h.PastStartUp();
    h.PastStartUp();  // the wallet has loaded
    std::vector<std::string> order;
    coins->OnCoinsChanged.AddListener([&] {
        order.push_back("coins");
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the popup paused first";
        EXPECT_EQ(Prefs::GetInt(GameDataKeys::CurrentSectorDataKey, -1), 4);
        EXPECT_EQ(Prefs::GetInt(GameDataKeys::LevelKey, -1), 5);
        EXPECT_TRUE(h.reports().reports.size() == 1) << "reported after the coins";
        EXPECT_EQ(Played("Win"), 0) << "the win sound after the coins";
    });
    for (auto* c : spawner->transform().children()) engine::Destroy(&c->gameObject());
    spawner->StartWave();
    h.Seconds(0.25);
    // The first group has just appeared at 0.25 s. Removing it leaves only the 1 s timer and the
    // next poll between here and the win, and 1.6 s covers both.
    for (auto* c : spawner->transform().children()) engine::Destroy(&c->gameObject());
    h.Seconds(1.6);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_TRUE(ui->levelClearedPopup->activeSelf());
    // The cleared popup shows 5 after index 4 is won, while the level-up popup in a later test
    // shows 4 for the same index.
    EXPECT_EQ(ui->currLevelTxt->text(), "5");
    EXPECT_EQ(coins->coins, 50);
    ASSERT_EQ(h.reports().reports.size(), 2u);
    EXPECT_TRUE(h.reports().reports[1].levelComplete);
    EXPECT_EQ(h.reports().reports[1].score, 0.0f);
    EXPECT_EQ(Played("Win"), 1);
    EXPECT_EQ(Played("Lose"), 0);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Info, "Wave 5 Completed!"));
    EXPECT_EQ(spawner->currentLevel, 5);
}

TEST_F(WaveLoop, StartingPastTheLastWaveStartsOver) {
    Build(Waves(1, 1, 1000));
    h.PastStartUp();
    // Set after start-up on purpose: with one wave, a stored 1 is out of range and loading would
    // already have reset it, leaving StartWave nothing to do.
    Prefs::SetInt(GameDataKeys::LevelKey, 1);
    spawner->currentLevel = 1;  // as after winning the last wave
    spawner->StartWave();
    // Checked before a frame has run, so the return to the first wave happens inside StartWave
    // itself, both in the field and in the store.
    EXPECT_EQ(spawner->currentLevel, 0);
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::LevelKey, -1), 0);
    h.Seconds(0.3);
    EXPECT_TRUE(spawner->isWaveActive);
}

TEST_F(WaveLoop, LevelUpPopupShowsTheIndexAndPauses) {
    // With 4 in the last list, winning index 4 brings the level-up popup in place of the cleared
    // one; the win test passes -1 there and gets the cleared popup.
    Build(Waves(10, 1, 1000), {0, 3}, {4, 4});
    Prefs::SetInt(GameDataKeys::LevelKey, 4);
    h.PastStartUp();
    spawner->StartWave();
    h.Seconds(0.3);
    for (auto* c : spawner->transform().children()) engine::Destroy(&c->gameObject());
    h.Seconds(1.5);
    EXPECT_TRUE(ui->levelUpPopup->activeSelf());
    EXPECT_FALSE(ui->levelClearedPopup->activeSelf());
    EXPECT_EQ(ui->unlockedLevelTxt->text(), "4");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(h.log().Contains("Player got level up to 4"));
    // Hiding the popup is also what lets time run again.
    ui->ShowLevelUpPopup(false, 4);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(WaveLoop, PauseFreezesSpawningTimerAndPoll) {
    Build(Waves(1, 5, 1));
    h.PastStartUp();
    spawner->StartWave();
    h.Seconds(0.25);
    gm->PauseGame(false);
    float timer = spawner->waveTimer;
    int children = ChildCount();
    h.Seconds(10);
    EXPECT_FLOAT_EQ(spawner->waveTimer, timer);
    EXPECT_EQ(ChildCount(), children);
    EXPECT_TRUE(spawner->isWaveActive);
    gm->ResumeGame();
    // Just over one spawn delay of 1 s after resuming, exactly one more group has come: the 10 s
    // of pause neither used up the delay nor piled up groups.
    h.Seconds(1.05);
    EXPECT_EQ(ChildCount(), children + 1);
}

TEST_F(WaveLoop, GameOverShowingKeepsALostBattleFromBeingWon) {
    Build(Waves(1, 1, 1000));
    h.PastStartUp();
    spawner->StartWave();
    h.Seconds(0.3);
    for (auto* c : spawner->transform().children()) engine::Destroy(&c->gameObject());
    h.Seconds(0.8);
    // It is 1.1 s since StartWave and the 1 s timer runs out at 1.25 s, so the popup is up before
    // the wave could be won. The field is already empty, which leaves the popup as the thing that
    // blocks the win.
    ui->ShowGameOverPopup(true, spawner->currentLevel);
    EXPECT_EQ(ui->currLevelTxt->text(), "0");
    gm->ResumeGame();  // even if time ran on, the poll must not win
    h.Seconds(2);
    EXPECT_TRUE(spawner->isWaveActive);
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::LevelKey, 0), 0);
    EXPECT_FALSE(Prefs::HasKey(GameDataKeys::CurrentSectorDataKey));
}

TEST_F(WaveLoop, PlainReloadResumesAndReportsNothing) {
    h.Load("Main Gameplay");
    Build(Waves(1));
    h.PastStartUp();
    spawner->StartWave();
    h.Seconds(0.3);
    gm->PauseGame(false);
    spawner->ReloadSameScene();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The single report is the one for the start of the wave; a plain reload does not count as a
    // loss.
    EXPECT_EQ(h.reports().reports.size(), 1u);
    EXPECT_TRUE(h.rt().sceneLoadPending());
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Main Gameplay");
}

TEST_F(WaveLoop, ShieldReloadReportsTheLossFirstThenResumes) {
    h.Load("Main Gameplay");  // its shield row and ship values join this fixture's registry
    Build(Waves(1));
    h.PastStartUp();
    spawner->StartWave();
    h.Seconds(0.3);
    auto* row = Management_Systems::References::ShieldsManager.Get();
    ASSERT_NE(row, nullptr);
    ASSERT_GE(row->shields.size(), 2u);
    const float factor = Management_Systems::References::ShipUpgradeImplementer->currentHealFactor;
    // A factor of zero would heal nothing, and the values expected below would no longer show that
    // the broken segment came back.
    ASSERT_GT(factor, 0.0f);
    // One segment down, the others at 30: restored by 50 times the heal factor, rounded up.
    row->shields[0]->TakeDamage(1000);
    for (std::size_t i = 1; i < row->shields.size(); ++i) row->shields[i]->TakeDamage(70);
    ASSERT_TRUE(row->shields[0]->isDestroyed);
    // For example, a factor of 0.5 gives 25: the broken segment goes from 0 to 25 and the others
    // from 30 to 55, with maxHealth as the cap.
    const int heal = static_cast<int>(std::ceil(factor * 50.0f));
    auto* pause = Management_Systems::References::GameManager.Get();  // the scene's, found first
    pause->PauseGame(false);
    spawner->ReloadSameSceneWithFullShieldsRestored();
    // No frame has run since the call, so the report and the healing are done before the scene
    // changes. The raw pointers to the shields and the manager belong to the old scene and must
    // not be used after the next frame.
    ASSERT_EQ(h.reports().reports.size(), 2u);
    EXPECT_FALSE(h.reports().reports[1].started);
    EXPECT_FALSE(h.reports().reports[1].levelComplete);
    EXPECT_EQ(h.reports().reports[1].score, 0);
    for (std::size_t i = 0; i < row->shields.size(); ++i) {
        const Player_Systems::Shield& s = row->shields[i].Checked();
        const int expected = std::min(s.maxHealth, (i == 0 ? 0 : 30) + heal);
        EXPECT_FALSE(s.isDestroyed) << s.uniqueShieldId;
        EXPECT_EQ(s.currHealth, expected) << s.uniqueShieldId;
        EXPECT_EQ(Prefs::GetInt(s.healthKey, -1), expected) << "saved before the reload: " << s.uniqueShieldId;
        EXPECT_EQ(Prefs::GetInt(s.destroyedKey, -1), 0) << s.uniqueShieldId;
    }
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(pause->cannotFire);
    EXPECT_TRUE(h.rt().sceneLoadPending());
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Main Gameplay");
    EXPECT_EQ(h.reports().reports.size(), 2u) << "the loss is reported once";
}

TEST(WaveLoopAlone, MisconfiguredSpawnerReportsOnceAndDoesNotStart) {
    {
        Battle a;
        a.Build({});
        a.h.PastStartUp();
        // Started twice so that the error count below shows the message is not repeated.
        a.spawner->StartWave();
        a.spawner->StartWave();
        a.h.Seconds(1);
        EXPECT_FALSE(a.spawner->isWaveActive);
        EXPECT_EQ(a.h.log().Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(a.h.log().Contains("waveLevels is empty"));
    }
    Battle b;
    // The list has an entry but the entry is null, so a check for an empty list alone would let
    // this one through.
    b.Build({nullptr});
    b.h.PastStartUp();
    b.spawner->StartWave();
    b.h.Seconds(1);
    EXPECT_FALSE(b.spawner->isWaveActive);
    EXPECT_EQ(b.h.log().Count(engine::LogLevel::Error), 1);
}

// Three waves make 2 the last index, so a testLevel of 7 is brought down to 2 with a warning that
// names it.
TEST_F(WaveLoop, TestModeClampsItsLevelAndNeverWritesTheRealKey) {
    Prefs::SetInt(GameDataKeys::LevelKey, 2);
    Build(Waves(3, 1, 1000));
    spawner->testMode = true;
    spawner->testLevel = 7;
    h.PastStartUp();
    EXPECT_EQ(spawner->currentLevel, 2);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "testLevel 7"));
    // Winning from 0 leads to 1, which differs from the stored 2, so a write to the real key would
    // be visible.
    spawner->currentLevel = 0;
    spawner->StartWave();
    h.Seconds(0.3);
    for (auto* c : spawner->transform().children()) engine::Destroy(&c->gameObject());
    h.Seconds(1.5);
    EXPECT_FALSE(spawner->isWaveActive);
    spawner->SaveProgress();
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::LevelKey, -1), 2);
    spawner->testMode = false;
    spawner->SaveProgress();
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::LevelKey, -1), 1) << "outside test mode the level is saved";
}

// With two waves, index 2 is the first one past the end and gives null; index 1 is the last that
// has data.
TEST_F(WaveLoop, GetCurrentWaveDataPastTheEndIsNothing) {
    Build(Waves(2));
    spawner->currentLevel = 2;
    EXPECT_EQ(spawner->GetCurrentWaveData(), nullptr);
    spawner->currentLevel = 1;
    EXPECT_NE(spawner->GetCurrentWaveData(), nullptr);
}

}  // namespace
