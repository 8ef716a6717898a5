/*
 * Steps the panel fly-ins, the button press, the sliding switch and the scale bump through frames
 * of a harness, checking places, colours, the time scale and the stored setting between the steps.
 * The fixtures build on one another: Widgets makes the registry, the game manager and loose
 * elements, and Clicker and Switch each add one wired control in SetUp. Panels and the switch are
 * created hidden, filled in and only then shown, because showing is what starts them. Waits are
 * real time, so a check made while the game is paused tells which animations follow real time and
 * which wait on game time.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/RectTransformShaker.h"
#include "game/Ui_Systems/SwitchButton.h"
#include "game/Ui_Systems/UIButtonClicker.h"
#include "game/Ui_Systems/UITweenManager.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

using engine::Vector2;
using Management_Systems::References;
using namespace Ui_Systems;

namespace {

struct Widgets : ::testing::Test {
    kdtest::Harness h;
    // Stays null after Scene(false) and in the Switch fixture, which builds its own registry
    // without calling Scene.
    Management_Systems::GameManager* gm = nullptr;

    // A registry, with a game manager unless asked not to.
    void Scene(bool withGameManager = true) {
        engine::Runtime::BuildScope build(h.rt());
        h.rt().CreateGameObject("registry")->AddComponent<References>();
        if (withGameManager) gm = h.rt().CreateGameObject("gm")->AddComponent<Management_Systems::GameManager>();
    }
    engine::RectTransform* Element(const char* name, Vector2 at, engine::Transform* parent = nullptr) {
        // The cast holds because the object was created with a RectTransform as its transform.
        auto* r = static_cast<engine::RectTransform*>(
            &h.rt().CreateGameObjectWith<engine::RectTransform>(name, parent)->transform());
        r->SetAnchoredPosition(at);
        return r;
    }
    // A hidden panel with a position-only fly-in over the given rows.
    UITweenManager* Panel(const char* name, std::vector<std::pair<engine::RectTransform*, float>> rows) {
        engine::GameObject* panel = h.rt().CreateGameObjectWith<engine::RectTransform>(name);
        // Hidden before the component is added, so the first show finds every row in place.
        panel->SetActive(false);
        auto* fly = panel->AddComponent<UITweenManager>();
        // With this speed and a linear curve a row takes about one second, which the waits of 1.0
        // and 1.1 s rely on.
        fly->moveSpeed = 1.0f;
        fly->easingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        for (auto [element, delay] : rows) {
            UITweenItem item;
            item.rectTransform = element;
            item.offset = {0, -500};
            item.startDelay = delay;
            fly->tweenItems.push_back(item);
        }
        return fly;
    }
    // The time scale belongs to the engine and not to the harness, so a test that ends while
    // paused would freeze game time for the next one.
    void TearDown() override { engine::Time::SetTimeScale(1); }
};

// Each delay counts from the start of the row before, and a row without an element is skipped
// along with its delay. Here a starts at 0.2 s, b at 0.2 + 0 = 0.2 s and c at 0.2 + 0.3 = 0.5 s;
// the 5 s of the empty row add nothing.
TEST_F(Widgets, FlyInRowsStartAfterCumulativeDelaysOnRealTimeWhileTheGamePauses) {
    Scene();
    engine::RectTransform* a = Element("a", {0, 0});
    engine::RectTransform* b = Element("b", {10, 0});
    engine::RectTransform* c = Element("c", {20, 0});
    UITweenManager* fly = Panel("panel", {{a, 0.2f}, {nullptr, 5.0f}, {b, 0.0f}, {c, 0.3f}});
    fly->gameObject().SetActive(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->cannotFire);
    EXPECT_EQ(a->anchoredPosition(), Vector2(0, -500));
    EXPECT_EQ(c->anchoredPosition(), Vector2(20, -500));
    // All three rows rest at y = 0 with an offset of -500, so a row that has not started sits at
    // exactly -500.
    auto moving = [](engine::RectTransform* r) { return r->anchoredPosition().y > -500; };
    h.Seconds(0.15);
    EXPECT_FALSE(moving(a) || moving(b) || moving(c));
    h.Seconds(0.1);  // 0.25 s
    EXPECT_TRUE(moving(a));
    EXPECT_TRUE(moving(b)) << "a delay of 0 starts with the row before; an empty row waits for nothing";
    EXPECT_FALSE(moving(c));
    h.Seconds(0.2);  // 0.45 s
    EXPECT_FALSE(moving(c)) << "0.3 s after the row before, not after the show";
    h.Seconds(0.1);  // 0.55 s
    EXPECT_TRUE(moving(c));
    // Now at 1.55 s: a started at 0.2 s and needs one second, so it has long arrived.
    h.Seconds(1.0);
    EXPECT_EQ(a->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the panel keeps the game paused while it shows";
}

// The row rests at y = 100 and starts at 100 - 500 = -400. Half a second of linear movement brings
// it to about -150; the bounds are wide so that a frame more or less does not matter.
TEST_F(Widgets, FlyInHiddenMidFlightStaysAndShownAgainRestartsFromTheFirstPlaces) {
    Scene();
    engine::RectTransform* a = Element("a", {0, 100});
    UITweenManager* fly = Panel("panel", {{a, 0.0f}});
    fly->gameObject().SetActive(true);
    h.Seconds(0.5);
    const Vector2 mid = a->anchoredPosition();
    EXPECT_GT(mid.y, -400.0f);
    EXPECT_LT(mid.y, 100.0f);
    fly->gameObject().SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->cannotFire);
    // Game time runs again here, so a movement left over on either clock would show as a changed
    // place.
    h.Seconds(0.5);
    EXPECT_EQ(a->anchoredPosition(), mid) << "no fly-out, no restore";
    // Had the second show recorded the place again, the row would start near -150 - 500 = -650 and
    // come to rest at -150 instead of 100.
    fly->gameObject().SetActive(true);
    EXPECT_EQ(a->anchoredPosition(), Vector2(0, -400)) << "the place recorded at the first show, plus the offset";
    h.Seconds(1.1);
    EXPECT_EQ(a->anchoredPosition(), Vector2(0, 100));
}

TEST_F(Widgets, HidingAFlyInResumesOnlyWhenNoOtherPausingPanelShows) {
    Scene();
    auto* ui = h.rt().CreateGameObject("ui")->AddComponent<UiManager>();
    engine::GameObject* gameOver = h.rt().CreateGameObject("GameOverPopup");
    gameOver->SetActive(false);
    ui->gameOverPopup = gameOver;
    // The popup is a plain object without a fly-in, so it can be found only through the UiManager,
    // not by looking for other fly-ins.
    References::UiManager = ui;
    UITweenManager* first = Panel("first", {{Element("a", {0, 0}), 0.0f}});
    UITweenManager* second = Panel("second", {{Element("b", {0, 0}), 0.0f}});

    first->gameObject().SetActive(true);
    gameOver->SetActive(true);
    first->gameObject().SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game-over popup still shows";
    gameOver->SetActive(false);

    // Second case: two fly-ins overlap, and hiding the later one must leave the pause of the
    // earlier one in force. Only the last to hide resumes the game.
    first->gameObject().SetActive(true);
    second->gameObject().SetActive(true);
    second->gameObject().SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "another fly-in still shows";
    first->gameObject().SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->cannotFire);
}

// The movement must not depend on the manager: the row still arrives after its one second, and the
// time scale is left at 1.
TEST_F(Widgets, WithoutAGameManagerTheFlyInPlaysWithoutPausing) {
    Scene(false);
    engine::RectTransform* a = Element("a", {0, 0});
    UITweenManager* fly = Panel("panel", {{a, 0.0f}});
    fly->gameObject().SetActive(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    h.Seconds(1.1);
    EXPECT_EQ(a->anchoredPosition(), Vector2(0, 0));
}

TEST_F(Widgets, TheExtendedFlyInAlsoTurnsItsElementsBack) {
    Scene();
    engine::RectTransform* a = Element("a", {0, 0});
    engine::GameObject* panel = h.rt().CreateGameObjectWith<engine::RectTransform>("panel");
    panel->SetActive(false);
    auto* fly = panel->AddComponent<UITweenerExtended>();
    UITweenItemExtended item;
    item.rectTransform = a;
    item.positionOffset = {300, 0};
    item.rotationOffset = {0, 0, 90};
    fly->tweenItems.push_back(item);
    panel->SetActive(true);
    // Compared with a tolerance because the angle is converted back from the stored rotation.
    EXPECT_NEAR(engine::EulerAngles(a->localRotation()).z, 90.0f, 0.01f);
    EXPECT_EQ(a->anchoredPosition(), Vector2(300, 0));
    h.Seconds(0.6);  // both default to 0.5 s, on real time
    EXPECT_NEAR(a->anchoredPosition().x, 0.0f, 1e-3f);
    const float z = engine::EulerAngles(a->localRotation()).z;
    // A rotation a hair below zero reads as almost 360 degrees, so both ends of the range count as
    // turned back.
    EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
}

struct Clicker : Widgets {
    engine::Button* button = nullptr;
    UIButtonClicker* clicker = nullptr;
    engine::RectTransform* rect = nullptr;
    int actions = 0;
    // The action only raises a counter, so a test can tell a dropped press (0) from a doubled one
    // (2).
    void SetUp() override {
        Scene();
        rect = Element("button", {50, 200});
        rect->gameObject().AddComponent<engine::Image>();
        button = rect->gameObject().AddComponent<engine::Button>();
        clicker = rect->gameObject().AddComponent<UIButtonClicker>();
        clicker->onClick.AddPersistentListener([this] { ++actions; });
    }
};

// The action comes at the end of the animation, not at the click. The button goes from y = 200 to
// 175 in 0.1 s and back in another 0.125 s, so nothing has acted at 0.2 s and the action has run
// by 0.25 s. Until then alreadyClicked turns further presses away.
TEST_F(Clicker, APressActsOnceAfterItsAnimationAlsoWhilePaused) {
    gm->PauseGame(false);
    button->Press();
    EXPECT_TRUE(clicker->alreadyClicked);
    h.Seconds(0.1);
    EXPECT_NEAR(rect->anchoredPosition().y, 175.0f, 0.5f) << "pushed down 25 units in 0.1 s";
    button->Press();  // ignored
    h.Seconds(0.1);   // 0.2 s
    EXPECT_EQ(actions, 0);
    h.Seconds(0.05);  // 0.25 s: 0.1 + 0.125 passed
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(50, 200));
    EXPECT_FALSE(clicker->alreadyClicked);
    // Long enough for a second press, had it been queued, to finish its animation and act.
    h.Seconds(0.5);
    EXPECT_EQ(actions, 1) << "the second click during the press did nothing";
}

// Hiding at 0.1 s catches the button at its lowest point, so the restored place cannot be mistaken
// for one that never moved.
TEST_F(Clicker, AButtonHiddenDuringItsPressIsBackInPlaceAndItsActionDropped) {
    button->Press();
    h.Seconds(0.1);
    rect->gameObject().SetActive(false);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(50, 200));
    h.Seconds(0.5);
    EXPECT_EQ(actions, 0);
    rect->gameObject().SetActive(true);
    // This press acts only if hiding also cleared the guard against double clicks; otherwise the
    // button would stay dead after being shown again.
    button->Press();
    h.Seconds(0.3);
    EXPECT_EQ(actions, 1);
}

struct Switch : Widgets {
    Management_Systems::GameSettings* settings = nullptr;
    SwitchButton* sw = nullptr;
    engine::Text* on = nullptr;
    engine::Text* off = nullptr;
    void SetUp() override {
        {
            engine::Runtime::BuildScope build(h.rt());
            h.rt().CreateGameObject("registry")->AddComponent<References>();
            settings = h.rt().CreateGameObject("settings")->AddComponent<Management_Systems::GameSettings>();
            // The settings data is one shared object that outlives a test, so each test of this
            // fixture sets the vibration setting before relying on it.
            settings->settingsData = &Management_Systems::GameSettingsData::Shared();
        }
        engine::GameObject* g = h.rt().CreateGameObject("switch");
        g->SetActive(false);
        sw = g->AddComponent<SwitchButton>();
        sw->onColor = engine::Color(0, 1, 0, 1);
        sw->offColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
        on = Element("on", {0, 0})->gameObject().AddComponent<engine::Text>();
        off = Element("off", {0, 0})->gameObject().AddComponent<engine::Text>();
        sw->textOn = on;
        sw->textOff = off;
        sw->imageHandle = h.rt().CreateGameObject("handle");
        // Neither x nor y matches an end position, so a handle that has not been placed yet can be
        // told from one at 100 or 300, and a change of y would show.
        sw->imageHandle->transform().SetPosition({123, 40, 0});
        sw->offPos = &h.rt().CreateGameObject("offPos")->transform();
        // The ends are 100 and 300, which puts the middle, where a drag changes the state, at 200.
        sw->offPos->SetPosition({100, 0, 0});
        sw->onPos = &h.rt().CreateGameObject("onPos")->transform();
        sw->onPos->SetPosition({300, 0, 0});
    }
    // The wait covers the switch's delayed first read of the setting, so it needs a running time
    // scale.
    void Show() {
        sw->gameObject().SetActive(true);
        h.Seconds(0.1);
    }
    float HandleX() const { return sw->imageHandle->transform().position().x; }
    engine::PointerEventData At(float x) {
        engine::PointerEventData e;
        e.position = {x, 500};
        return e;
    }
};

TEST_F(Switch, ItShowsTheStoredSettingOnlyOnceGameTimeRuns) {
    settings->SetVibrationsEnabled(false);
    engine::Time::SetTimeScale(0);
    sw->gameObject().SetActive(true);
    h.Seconds(0.5);
    EXPECT_EQ(HandleX(), 123.0f) << "the 0.05 s read waits on game time";
    engine::Time::SetTimeScale(1);
    h.Seconds(0.1);
    EXPECT_FALSE(sw->isSwitchOn);
    EXPECT_EQ(HandleX(), 100.0f);
    EXPECT_EQ(sw->imageHandle->transform().position().y, 40.0f) << "only x moves";
    // The colours mark the label that applies, not the "on" label: when the switch is off, the off
    // label takes onColor.
    EXPECT_EQ(off->color(), sw->onColor);
    EXPECT_EQ(on->color(), sw->offColor);
}

// A press and release without a drag between them flips the state wherever the pointer is. Here it
// is at 300, the on end, and the switch still goes off and snaps to 100.
TEST_F(Switch, ATapFlipsSnapsAndWritesTheSetting) {
    settings->SetVibrationsEnabled(true);
    Show();
    EXPECT_TRUE(sw->isSwitchOn);
    engine::PointerEventData e = At(300);
    sw->OnPointerDown(e);
    sw->OnPointerUp(e);
    EXPECT_FALSE(sw->isSwitchOn);
    EXPECT_EQ(HandleX(), 100.0f);
    EXPECT_FALSE(settings->IsVibrationsEnabled());
    EXPECT_FALSE(engine::Haptics::IsEnabled());
}

// The drag runs 150 (off), 260 (on), 200 (on, since the middle belongs to the on side). State and
// colours follow at once, but the setting keeps its old value until the pointer is released.
TEST_F(Switch, ADragRecoloursAtTheMiddleAndWritesOnlyAtRelease) {
    settings->SetVibrationsEnabled(false);
    Show();
    engine::PointerEventData e = At(150);
    sw->OnPointerDown(e);
    sw->OnDrag(e);
    EXPECT_EQ(HandleX(), 150.0f);
    EXPECT_FALSE(sw->isSwitchOn);
    e = At(260);
    sw->OnDrag(e);
    EXPECT_TRUE(sw->isSwitchOn);
    EXPECT_EQ(on->color(), sw->onColor) << "recoloured during the drag";
    EXPECT_FALSE(settings->IsVibrationsEnabled()) << "written only at release";
    e = At(200);  // exactly the middle
    sw->OnDrag(e);
    sw->OnPointerUp(e);
    EXPECT_TRUE(sw->isSwitchOn) << "the middle counts as on";
    EXPECT_EQ(HandleX(), 200.0f) << "the handle stays where the drag left it";
    EXPECT_TRUE(settings->IsVibrationsEnabled());
    e = At(900);
    sw->OnPointerDown(e);
    sw->OnDrag(e);
    EXPECT_EQ(HandleX(), 300.0f) << "clamped to the on end";
    sw->OnPointerUp(e);
}

TEST_F(Widgets, ABumpedPanelWaitsForGameTimeAndHidingRestoresItsScale) {
    Scene();
    engine::GameObject* panel = h.rt().CreateGameObjectWith<engine::RectTransform>("panel");
    // A scale other than 1 tells a restore of the panel's own scale from a reset to 1.
    panel->transform().SetLocalScale({2, 2, 1});
    panel->SetActive(false);
    auto* bump = panel->AddComponent<RectTransformShaker>();
    bump->bumpDuration = 0.5f;
    gm->PauseGame(false);
    panel->SetActive(true);
    h.Seconds(0.5);
    // The bump starts at half the panel's own scale, (2, 2, 1) to (1, 1, 0.5), and stays there
    // while game time stands still.
    EXPECT_EQ(panel->transform().localScale(), engine::Vector3(1, 1, 0.5f));
    gm->ResumeGame();
    h.Seconds(0.6);
    EXPECT_EQ(panel->transform().localScale(), engine::Vector3(2, 2, 1));
    panel->SetActive(false);
    panel->SetActive(true);
    // Hidden 0.1 s into a 0.5 s bump; a scale left part-way would become the starting point of the
    // next show.
    h.Seconds(0.1);
    panel->SetActive(false);
    EXPECT_EQ(panel->transform().localScale(), engine::Vector3(2, 2, 1)) << "restored at once";
}

}  // namespace
