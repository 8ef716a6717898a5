// The ship model scene: the stored power level, the gem price, the purchase, the busy window,
// the entry glide and the view ring, on the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ship_model/ShipModel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "game/Treasury_Systems/GemsManager.h"
#include "support/Harness.h"
#include "support/Pause.h"

using namespace Shp_Model_Upgrades;
using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;

namespace {

using Manager = ShipModelUpgradesManager;

// The scene with a stored power level (absent when 0) and gem balance, past the entry glide
// and the wallet's load unless told otherwise.
struct Scene {
    // Owns the runtime and with it the loaded scene. The pointer m leads into that scene and goes
    // stale once another one is loaded.
    kdtest::Harness h;
    Manager* m = nullptr;

    // Both values must be in the store before Load: the manager has read the level by the time
    // Load returns, and the wallet reads the gems half a second after its start. Settling for 3.1
    // s passes both that load and the 3 s glide, so a press made afterwards is accepted.
    explicit Scene(int storedLevel, int gems = 0, bool settle = true) {
        if (storedLevel != 0) Prefs::SetInt(GameDataKeys::ShipModelPowerLevelKey, storedLevel);
        Prefs::SetInt(GameDataKeys::GemsKey, gems);
        h.Load("Ship Model Upgrades");
        m = h.Find<Manager>();
        if (settle) h.Seconds(3.1);
    }
    // The fallback of -1 tells an absent level apart from every level a purchase can write.
    int StoredLevel() { return Prefs::GetInt(GameDataKeys::ShipModelPowerLevelKey, -1); }
    // Asks the running wallet, not the store, so a test can check that the two agree after a
    // purchase.
    int Gems() { return References::GemsManager->GetGemsCount(); }
    // One flag per row in row order. It reads each part's own switch, so the state of its parents
    // does not matter.
    std::vector<bool> Shown() {
        std::vector<bool> out;
        for (const auto& row : m->upgradeableComponents) out.push_back(row.shipPart->activeSelf());
        return out;
    }
    // Counts by the name of the source over everything recorded since the load or the last
    // ClearSounds.
    int Plays(const std::string& source) {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Of(h.rt())->recorded()) n += r.source == source;
        return n;
    }
    void ClearSounds() { engine::AudioSystem::Of(h.rt())->ClearRecorded(); }
};

// The expected flags for a ship of ten parts: a count of 3 gives three true, then seven false. A
// count above 10 would write past the end.
std::vector<bool> FirstShown(int count) {
    std::vector<bool> v(10, false);
    for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = true;
    return v;
}

TEST(ShipModelCost, TableOfStepsWithHalvesToEven) {
    kdtest::Harness h;
    // No frame runs in this test, so the price comes from the manager's own fields alone, without
    // a scene or a wallet.
    auto* m = h.rt().CreateGameObject("m")->AddComponent<Manager>();
    // Each step is 500 × 1.5^(level - 1), rounded. Step 4 is 1687.5 and gives 1688 whether halves
    // go to even or up, so this table cannot tell the two rules apart; the 2.5 below does.
    const int costs[] = {500, 750, 1125, 1688, 2531, 3797, 5695, 8543, 12814};
    for (int level = 1; level <= 9; ++level) {
        m->currentPowerLevel = level;
        EXPECT_EQ(m->CalculateUpgradeCost(), costs[level - 1]) << "step " << level << " to " << level + 1;
    }
    // 5 × 0.5 = 2.5 goes to the even 2, not up to 3.
    m->baseUpgradeCost = 5;
    // 0.5 is exact in binary, so the product is exactly 2.5 and no float error decides the
    // rounding.
    m->costMultiplier = 0.5f;
    m->currentPowerLevel = 2;
    EXPECT_EQ(m->CalculateUpgradeCost(), 2);
}

TEST(ShipModelScene, AFreshGameShowsLevelOneThenGlidesInToTheFirstView) {
    // Not settled, so the checks that follow see the state right after the load and then the glide
    // itself.
    Scene s(0, 0, false);
    // The slots the scene's components reach, found at load.
    EXPECT_TRUE(References::ShipModelUpgradeManagerSounds);
    EXPECT_TRUE(References::GemsManager);
    EXPECT_TRUE(References::AudioManager);
    EXPECT_TRUE(References::BgMusicManager);
    EXPECT_FALSE(Prefs::HasKey(GameDataKeys::ShipModelPowerLevelKey)) << "only a purchase writes the level";
    EXPECT_EQ(s.m->currentPowerLevel, 1);
    EXPECT_EQ(s.m->costText->text(), "500");
    for (const auto& t : s.m->currentLevelTexts) EXPECT_EQ(t->text(), "1");
    EXPECT_TRUE(s.m->upgradeButton->interactable());
    // The parts are built active; the manager's start, in this first frame, hides those above the
    // level.
    s.h.Frames(1);
    EXPECT_EQ(s.Shown(), FirstShown(1));
    for (const auto& row : s.m->upgradeableComponents) {
        // The true makes the search include inactive objects, which is needed here because the
        // cameras looked for are switched off.
        EXPECT_FALSE(row.shipPart->GetComponentInChildren<engine::VirtualCamera>(true)->gameObject().activeSelf())
            << "part cameras are off at start";
    }
    // The fill is the level over the ten levels, here 1 / 10.
    for (const auto& slider : s.m->upgradeSliders) EXPECT_FLOAT_EQ(slider->fillAmount(), 0.1f);
    EXPECT_EQ(s.m->sectorsClearedTxt->text(), "0/50");

    // The glide: the entry camera drives the view, everything waits.
    EXPECT_TRUE(s.m->processing);
    EXPECT_EQ(s.m->startCamera->priority, 5);
    for (const auto& cam : s.m->shipViewCameras) EXPECT_EQ(cam->priority, 0);
    // The camera with the highest priority is live: 5 for the entry camera against 0 for each
    // view.
    EXPECT_EQ(engine::VirtualCamera::Live(), s.m->startCamera.Get());
    EXPECT_EQ(s.Plays("entry"), 1);
    EXPECT_EQ(s.Plays("Music UI"), 1) << "the scene's music";
    // With the frame above this stays just short of 3 s, and the 0.2 s further down crosses it, so
    // the two checks pin the length of the glide from both sides.
    s.h.Seconds(2.9);
    EXPECT_TRUE(s.m->processing) << "the glide takes 3 s";
    EXPECT_FALSE(s.h.log().Contains("Camera moved!"));
    s.h.Seconds(0.2);
    EXPECT_TRUE(s.h.log().Contains(engine::LogLevel::Info, "Camera moved!"));
    EXPECT_FALSE(s.m->processing);
    EXPECT_EQ(s.Plays("settleAfterEntry"), 1);
    EXPECT_EQ(s.m->startCamera->transform().position(), s.m->startTransformPoint->position());
    EXPECT_EQ(s.m->currentCameraIndex, 0);
    // When the glide ends the first view takes over through its priority, and the others must sit
    // at the base value or the live camera would be in doubt.
    EXPECT_EQ(s.m->shipViewCameras[0]->priority, Manager::CAMERA_PRIORITY_ACTIVE);
    for (std::size_t i = 1; i < s.m->shipViewCameras.size(); ++i) {
        EXPECT_EQ(s.m->shipViewCameras[i]->priority, Manager::CAMERA_PRIORITY_BASE);
    }
    EXPECT_EQ(engine::VirtualCamera::Live(), s.m->shipViewCameras[0].Get());
}

TEST(ShipModelScene, StoredLevelIsReadWithOneForAbsentAndClampedIntoRange) {
    // A stored -3 becomes 1 and 99 becomes 10. The 0 row makes Scene write nothing at all, so it
    // covers a fresh store.
    struct Case {
        int stored;  // 0: absent
        int level;
    };
    // 0 and below cannot be stored by a purchase; an edited store is held to [1, 10].
    const Case cases[] = {{0, 1}, {-3, 1}, {4, 4}, {10, 10}, {99, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // No settling is needed, since the level is already read and clamped when Load returns.
        // Only the visible parts wait for the first frame.
        Scene s(c.stored == 0 ? 0 : c.stored, 0, false);
        EXPECT_EQ(s.m->currentPowerLevel, c.level);
        EXPECT_EQ(s.m->GetCurrentPowerLevel(), c.level);
        s.h.Frames(1);
        EXPECT_EQ(s.Shown(), FirstShown(c.level));
    }
}

// The step from level 4 is used because its raw price is 1687.5: a balance of 1687 must be
// refused, which shows that the rounded price counts and not one cut down to a whole number.
TEST(ShipModelScene, APurchaseNeedsTheWholeCost) {
    struct Case {
        int gems;
        bool bought;
    };
    // Level 4 to 5 costs 1687.5, rounded to 1688.
    for (const Case& c : {Case{1688, true}, Case{1687, false}}) {
        SCOPED_TRACE(c.gems);
        Scene s(4, c.gems);
        // Drops the sounds of the load and the glide, so the counts below belong to this purchase
        // alone.
        s.ClearSounds();
        s.m->TryUpgrade();
        if (c.bought) {
            EXPECT_EQ(s.Gems(), 0);
            // The running balance and the store must both be at 0 straight after the purchase,
            // with no frame in between.
            EXPECT_EQ(Prefs::GetInt(GameDataKeys::GemsKey), 0);
            EXPECT_EQ(s.StoredLevel(), 5);
            EXPECT_EQ(s.m->currentPowerLevel, 5);
            EXPECT_EQ(s.Shown(), FirstShown(5));
            // The text already shows the next price: 500 × 1.5^4 = 2531.25, rounded to 2531.
            EXPECT_EQ(s.m->costText->text(), "2531");
            for (const auto& t : s.m->currentLevelTexts) EXPECT_EQ(t->text(), "5");
            for (const auto& slider : s.m->upgradeSliders) EXPECT_FLOAT_EQ(slider->fillAmount(), 0.5f);
            // The purchase switches on the part cameras of all ten rows, also of those whose part
            // is still hidden; activeSelf reads the camera's own switch, so a hidden parent does
            // not matter.
            for (const auto& row : s.m->upgradeableComponents) {
                EXPECT_TRUE(
                    row.shipPart->GetComponentInChildren<engine::VirtualCamera>(true)->gameObject().activeSelf());
            }
            EXPECT_FALSE(s.m->noCoinsWarning->activeSelf());
            // Both activation sources restart once per part, all in the same frame.
            EXPECT_EQ(s.Plays("initialObjectMove"), 10);
            // Ten and not five: the sound restarts for every row, although only five parts are
            // shown at level 5.
            EXPECT_EQ(s.Plays("objectActivation"), 10);
            EXPECT_TRUE(s.m->processing);
        } else {
            // One gem short leaves everything as it was: the balance, the stored level and the
            // parts. The only things to change are the warning panel, its sound and the log.
            EXPECT_EQ(s.Gems(), 1687);
            EXPECT_EQ(s.StoredLevel(), 4);
            EXPECT_EQ(s.Shown(), FirstShown(4));
            EXPECT_TRUE(s.m->noCoinsWarning->activeSelf());
            EXPECT_EQ(s.Plays("WarningPanel"), 1) << "the interface's warning sound";
            EXPECT_TRUE(s.h.log().Contains(engine::LogLevel::Info, "Not enough currency for upgrade!"));
            EXPECT_FALSE(s.m->processing) << "a refused purchase starts no busy window";
            // The same method that opens the panel closes it when given false.
            s.m->PopNoCoinsWarningPanel(false);
            EXPECT_FALSE(s.m->noCoinsWarning->activeSelf());
        }
        // These three belong to the scene but nothing plays them.
        for (const char* unused : {"upgradeSuccess", "upgradeFail", "maxReached"})
            EXPECT_EQ(s.Plays(unused), 0) << unused;
    }
}

TEST(ShipModelScene, BuyingTheLastLevelShowsMaxAndLaterPressesOnlyLog) {
    // The last step costs 12814, so 20000 gems leave 7186.
    Scene s(9, 20000);
    s.m->TryUpgrade();
    EXPECT_EQ(s.StoredLevel(), 10);
    EXPECT_EQ(s.Gems(), 20000 - 12814);
    EXPECT_EQ(s.m->costText->text(), "MAX");
    EXPECT_FALSE(s.m->upgradeButton->interactable());
    EXPECT_EQ(s.Shown(), FirstShown(10));
    // Outlasts the 2 s busy window of the purchase. Any earlier the press would be dropped before
    // it reached the check for the maximum, and nothing would be logged.
    s.h.Seconds(2.1);
    s.m->TryUpgrade();
    EXPECT_TRUE(s.h.log().Contains(engine::LogLevel::Info, "Ship is fully upgraded!"));
    EXPECT_EQ(s.StoredLevel(), 10);
    EXPECT_EQ(s.Gems(), 20000 - 12814);
    // The maximum is checked before the funds. By the formula one more step would cost about
    // 19222, more than the 7186 gems left, so a check of the price first would open this panel.
    EXPECT_FALSE(s.m->noCoinsWarning->activeSelf());
    EXPECT_FALSE(s.m->processing) << "at the maximum a press starts no busy window";
}

TEST(ShipModelScene, PressesInsideTheBusyWindowAreDroppedNotQueued) {
    // 5000 gems cover several steps, so in this test only the busy flag can hold a purchase back.
    Scene s(1, 5000, false);
    // One second in, the wallet has loaded but the glide still runs, so both presses meet the busy
    // flag.
    s.h.Seconds(1.0);
    s.m->ShowNextCamera();
    s.m->TryUpgrade();
    EXPECT_EQ(s.Plays("changeView"), 0) << "during the glide";
    EXPECT_EQ(s.Gems(), 5000);
    s.h.Seconds(2.1);  // the glide is over
    EXPECT_EQ(s.m->currentCameraIndex, 0);
    EXPECT_EQ(s.Gems(), 5000) << "nothing was queued";

    s.m->ShowNextCamera();
    EXPECT_EQ(s.m->currentCameraIndex, 1);
    // Three paused seconds are longer than the 2 s window. If the window ran on real time it would
    // be over here, and the presses below would go through.
    kdtest::Paused(s.h, 3.0);  // the busy window is game time
    // 1.9 s of game time is just inside the window, and the 0.2 s further down ends it.
    s.h.Seconds(1.9);
    s.m->ShowNextCamera();
    s.m->TryUpgrade();
    EXPECT_EQ(s.m->currentCameraIndex, 1);
    EXPECT_EQ(s.Gems(), 5000);
    s.h.Seconds(0.2);
    EXPECT_FALSE(s.m->processing) << "2 s after the view step";
    EXPECT_EQ(s.m->currentCameraIndex, 1);

    // A purchase opens the same window as a view step, and the window holds back both kinds of
    // press.
    s.m->TryUpgrade();
    EXPECT_EQ(s.m->currentPowerLevel, 2);
    s.h.Seconds(1.9);
    s.m->TryUpgrade();
    s.m->ShowPreviousCamera();
    EXPECT_EQ(s.m->currentPowerLevel, 2);
    EXPECT_EQ(s.m->currentCameraIndex, 1);
    s.h.Seconds(0.2);
    // The press goes through once the window has closed. Levels 2 and 3 together cost 500 + 750,
    // well within the 5000 gems.
    s.m->TryUpgrade();
    EXPECT_EQ(s.m->currentPowerLevel, 3);
}

TEST(ShipModelScene, TheViewRingWrapsBothWaysWithTheWrittenPriorities) {
    Scene s(1);
    const int count = static_cast<int>(s.m->shipViewCameras.size());
    // With only two views, a step forward and a step back would land on the same camera, and the
    // test could not tell the directions apart.
    ASSERT_GE(count, 3);
    // Checks every camera and not just the chosen one, so a view left at the active priority by an
    // earlier step is caught as well.
    auto expectSelected = [&](int index) {
        EXPECT_EQ(s.m->currentCameraIndex, index);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(s.m->shipViewCameras[static_cast<std::size_t>(i)]->priority,
                      i == index ? Manager::CAMERA_PRIORITY_ACTIVE : Manager::CAMERA_PRIORITY_BASE)
                << "camera " << i << " with " << index << " selected";
        }
        EXPECT_EQ(engine::VirtualCamera::Live(), s.m->shipViewCameras[static_cast<std::size_t>(index)].Get());
    };
    // Back from view 0 wraps to the last one.
    s.m->ShowPreviousCamera();
    expectSelected(count - 1);
    // Just past the 2 s busy window; without the wait the next step would be dropped.
    s.h.Seconds(2.05);
    s.m->ShowNextCamera();
    expectSelected(0);
    // One full round. With three views the selections are 1, 2 and then 0 again.
    for (int step = 1; step <= count; ++step) {
        s.h.Seconds(2.05);
        s.m->ShowNextCamera();
        expectSelected(step % count);
    }
    // One step back, one forward and count more make count + 2. The switch to the first view after
    // the glide adds none, as it plays settleAfterEntry instead.
    EXPECT_EQ(s.Plays("changeView"), count + 2);
}

// Every part is built active, so its entry starts at load and is cut short when the start
// hides it; bought later, it must still land where it was built.
TEST(ShipModelScene, APartBoughtLaterLandsWhereItWasBuiltAtItsBuiltScale) {
    // 500 gems are exactly the price of the second part.
    Scene s(1, 500);
    s.m->TryUpgrade();
    // Long enough for the whole entry, so the pieces are measured at rest.
    s.h.Seconds(3.0);
    int pieces = 0;
    for (const content::ShipModelPiece& piece : content::ShipModelPieces()) {
        // Part numbers count from 0 like the rows, so 1 is the part just bought.
        if (piece.part != 1) continue;
        // Each piece is a child of its part and is found by the name of its data; a renamed piece
        // fails the check below.
        engine::Transform* t = s.m->upgradeableComponents[1].shipPart->transform().Find(piece.data->name);
        ASSERT_NE(t, nullptr) << piece.data->name;
        EXPECT_LT(glm::distance(t->localPosition(), piece.origin), 1e-4f) << piece.data->name;
        EXPECT_LT(glm::distance(t->localScale(), engine::Vector3(1)), 1e-4f) << piece.data->name;
        ++pieces;
    }
    // Without this the test would pass unseen if no piece belonged to part 1.
    EXPECT_GT(pieces, 0);
}

TEST(ShipModelScene, HomeLoadsTheHomeScene) {
    Scene s(1);
    s.m->GoToHomeScene();
    // The new scene is in place only after a frame.
    s.h.Frames(1);
    EXPECT_EQ(s.h.rt().activeSceneName(), "Home");
}

// A manager with hand-made cameras, some entries empty.
TEST(ShipModelViews, EmptyCameraEntriesAreSkippedWithAWarning) {
    // Everything is wired by hand before the first frame, because the manager's start in that
    // frame already uses the cameras.
    kdtest::Harness h;
    auto* m = h.rt().CreateGameObject("m")->AddComponent<Manager>();
    auto rig = [&](const char* name) { return h.rt().CreateGameObject(name)->AddComponent<engine::VirtualCamera>(); };
    engine::VirtualCamera* a = rig("a");
    engine::VirtualCamera* c = rig("c");
    // Entries 0 and 2 are empty, so both the first view after the glide and a later step land on
    // one.
    m->shipViewCameras = {nullptr, a, nullptr, c};
    m->startCamera = rig("start");
    m->startTransformPoint = &h.rt().CreateGameObject("point")->transform();
    h.Frames(1);
    h.Seconds(3.1);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "view camera 0 is empty")) << "the first view is empty";
    // An empty first view must still end the busy state, or the step below would be dropped.
    EXPECT_FALSE(m->processing);
    EXPECT_EQ(a->priority, Manager::CAMERA_PRIORITY_BASE);

    m->ShowNextCamera();
    EXPECT_EQ(m->currentCameraIndex, 1);
    EXPECT_EQ(a->priority, Manager::CAMERA_PRIORITY_ACTIVE);
    h.Seconds(2.05);
    m->ShowNextCamera();
    // The index moves onto the empty entry and does not jump ahead to the next filled one.
    EXPECT_EQ(m->currentCameraIndex, 2);
    // The view that was left is lowered all the same, so for now no view camera holds the active
    // priority.
    EXPECT_EQ(a->priority, Manager::CAMERA_PRIORITY_BASE);
    EXPECT_EQ(c->priority, Manager::CAMERA_PRIORITY_BASE);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "view camera 2 is empty"));
    // An index past the end is answered with a warning that names the index and the size of the
    // list.
    m->SwitchToCamera(7);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "no view camera 7 of 4"));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0) << "nothing fails";
}

TEST(ShipModelViews, WithoutTheEntryCameraTheSceneGoesStraightToTheFirstView) {
    kdtest::Harness h;
    auto* m = h.rt().CreateGameObject("m")->AddComponent<Manager>();
    auto* view = h.rt().CreateGameObject("view")->AddComponent<engine::VirtualCamera>();
    // The view is the only thing set; the entry camera and its target point stay empty.
    m->shipViewCameras = {view};
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "startCamera is not set"));
    // The flag must be cleared on this path too: while it is set, TryUpgrade and both view steps
    // do nothing.
    EXPECT_FALSE(m->processing) << "the buttons must not stay dead";
    EXPECT_FALSE(h.log().Contains("Camera moved!")) << "nothing moved";
    EXPECT_EQ(view->priority, Manager::CAMERA_PRIORITY_ACTIVE);
}

}  // namespace
