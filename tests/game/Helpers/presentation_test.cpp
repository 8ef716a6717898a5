/*
 * Runs small presentation components through the test harness and checks what they leave on texts,
 * images, transforms and stored preferences. A test builds its objects in the harness runtime,
 * moves time on with Frames or Seconds, or calls a static helper directly, and then reads public
 * state. Several components act when they are enabled, so those tests fill in the fields first and
 * switch the object on afterwards. The time scale and the clock are set through static calls and
 * are put back after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Helpers/DebugLogDisplay.h"
#include "game/Helpers/ImageFlicker.h"
#include "game/Helpers/LoadingScreen.h"
#include "game/Helpers/PresentationHelpers.h"
#include "game/Helpers/ScopeManager.h"
#include "support/Harness.h"
#include "support/Chance.h"
#include "support/FileStore.h"
#include "support/Pause.h"

using namespace Helpers;
using engine::Vector2;
using engine::Vector3;

namespace {

struct Presentation : ::testing::Test {
    kdtest::Harness h;
    // GoogleTest runs this after a failed ASSERT too, so a stopped time scale or a fake clock
    // cannot leak into the next test.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::Clock::UseSystem();
    }
    // The object gets a RectTransform so that UI components can sit on it. With active false it is
    // switched off before the component is added, so the test picks the moment of the first enable
    // and can set colours or fields before it.
    template <class T>
    T* Make(const char* name, bool active = true) {
        engine::GameObject* g = h.rt().CreateGameObjectWith<engine::RectTransform>(name);
        if (!active) g->SetActive(false);
        return g->AddComponent<T>();
    }
};

TEST_F(Presentation, TheLogOverlayStampsAndColoursEachMessage) {
    using namespace std::chrono;
    // The clock is fixed before the first message, which lets the expected stamps below be written
    // out as 14:03:07.
    engine::Clock::SetFake(sys_days{year{2026} / 12 / 30} + hours{14} + minutes{3} + seconds{7});
    auto* overlay = Make<DebugLogDisplay>("log");
    engine::Log::Warning("Shields low");
    engine::Log::Error("Boom");
    engine::Log::Info("Hello");
    EXPECT_EQ(overlay->myLog,
              "*begin log"
              "\n<color=yellow>[14:03:07] Shields low</color>"
              "\n<color=red>[14:03:07] Boom</color>"
              "\n<color=white>[14:03:07] Hello</color>");
    EXPECT_EQ(overlay->guiStyle.fontSize, 35.0f);
    EXPECT_TRUE(overlay->guiStyle.wordWrap);
    overlay->SetEnabled(false);
    // The text is copied while the overlay is disabled, so the comparison sees anything that a
    // listener left behind would append.
    const std::string before = overlay->myLog;
    engine::Log::Info("unheard");
    EXPECT_EQ(overlay->myLog, before) << "disabled: no new messages";
}

TEST_F(Presentation, TheLogKeepsItsLastCharactersWithoutSplittingATagOrACharacter) {
    auto* overlay = Make<DebugLogDisplay>("log");
    // The 689 characters alone would fit in 700. The head, the colour tags and the time stamp push
    // the text over, so something has to be dropped from the front.
    overlay->Log(std::string(689, 'x'), "", engine::LogLevel::Info);  // 10 + 1 + 14 + 11 + 689 + 8 units
    EXPECT_LE(overlay->myLog.size(), 700u);
    EXPECT_EQ(overlay->myLog.find("*begin log"), std::string::npos) << "the oldest text goes first";
    // The closing tag is 8 characters long and must survive, since the cut is made at the start of
    // the text.
    EXPECT_EQ(overlay->myLog.substr(overlay->myLog.size() - 8), "</color>");

    struct Case {
        std::string text;
        int limit;
        std::string kept;
        const char* why;
    };
    // Limits count UTF-16 units while the strings are UTF-8 bytes. The tagged text has 11 + 2 + 8
    // = 21 units: limit 12 drops 9, which lands inside the opening tag and moves on to 11, while
    // limit 9 drops 12 and lands between a and b. In the last row the cut after 2 of 4 units would
    // split a surrogate pair, so the whole character goes and 1 unit is kept.
    const Case cases[] = {
        {"abcdef", 4, "cdef", "plain text keeps its tail"},
        {"abc", 10, "abc", "short text is left whole"},
        {"<color=red>ab</color>", 12, "ab</color>", "a cut inside a tag moves past the tag"},
        {"<color=red>ab</color>", 9, "b</color>", "a cut in the text is kept as it is"},
        {"x\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9", "a two-byte character counts once and is never halved"},
        {"x\xF0\x9F\x9A\x80y", 2, "y", "a character outside the basic plane counts twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(DebugLogDisplay::KeepTail(c.text, c.limit), c.kept);
    }
}

TEST_F(Presentation, ThreeFingersFlipTheOverlayOncePerTouchDown) {
    auto* overlay = Make<DebugLogDisplay>("log");
    ASSERT_TRUE(overlay->doShow);
    // Sends the same phase for finger ids 0, 1 and 2, at x = 100, 150 and 200. The ids must match
    // between Began and Ended so that the release belongs to the same touches.
    auto fingers = [&](engine::TouchPhase phase) {
        for (int f = 0; f < 3; ++f) h.input().InjectTouch(f, phase, {100.0f + 50 * f, 300});
    };
    fingers(engine::TouchPhase::Began);
    h.Frames(1);
    EXPECT_FALSE(overlay->doShow);
    // The count is odd on purpose to be telling: from false, one flip per held frame would end at
    // true after 5 frames and fail the check.
    h.Frames(5);  // held
    EXPECT_FALSE(overlay->doShow) << "holding the fingers does not flip it again";
    fingers(engine::TouchPhase::Ended);
    // The release gets frames of its own before the fingers come down again, so that the second
    // Began counts as a new touch.
    h.Frames(2);
    fingers(engine::TouchPhase::Began);
    h.Frames(3);
    EXPECT_TRUE(overlay->doShow);
    fingers(engine::TouchPhase::Ended);
    h.Frames(2);
}

TEST_F(Presentation, TheOverlayScalesToTheScreen) {
    // The rectangles are in units before scaling. At scale 2 the screen measures 1200 x 800 units,
    // so a box 960 wide leaves 120 on both sides. The text area is inset by 20 on all edges: 960 -
    // 40 = 920 and 320 - 40 = 280.
    const DebugLogDisplay::Layout l = DebugLogDisplay::LayoutFor(2400, 1600);
    EXPECT_FLOAT_EQ(l.scale, 2.0f);
    EXPECT_EQ(l.box, engine::Rect(120, 50, 960, 320));
    EXPECT_EQ(l.text, engine::Rect(140, 70, 920, 280));
}

TEST_F(Presentation, LoadingTextRoundsHalvesToEven) {
    struct Case {
        float progress;
        const char* text;
    };
    // 62.5 goes down to the even 62, 50.5 down to 50 and 51.5 up to 52. Rounding halves up would
    // fail the first two, and cutting off the fraction would fail the third.
    for (const Case& c : {Case{5.0f / 8.0f, "LOADING...62%"}, Case{0.505f, "LOADING...50%"},
                          Case{0.515f, "LOADING...52%"}, Case{0.0f, "LOADING...0%"}, Case{1.0f, "LOADING...100%"}}) {
        EXPECT_EQ(LoadingScreen::ProgressText(c.progress), c.text) << c.progress;
    }
}

struct Loading : Presentation {
    LoadingScreen* screen = nullptr;
    // Equal minimum and maximum leave the random length a single possible value. The length is
    // drawn in the first frame after this, so a test may still change both fields between Build
    // and that frame.
    void Build(float duration) {
        engine::Runtime::BuildScope build(h.rt());
        screen = Make<LoadingScreen>("loading");
        screen->loadingSlider = Make<engine::Slider>("slider");
        screen->loadingText = Make<engine::Text>("text");
        screen->minLoadingDuration = screen->maxLoadingDuration = duration;
        screen->sceneIndexToLoad = 2;
    }
};

TEST_F(Loading, TheBarFillsOverItsDurationAndWaitsForTheScene) {
    Build(1.0f);
    h.Frames(1);
    EXPECT_FLOAT_EQ(screen->randomDuration, 1.0f);
    h.Seconds(0.5);
    EXPECT_NEAR(screen->loadingSlider->value(), 0.5f, 0.02f);
    // This makes 1.5 s for a bar of 1 s, so both the text and the slider must have stopped at
    // their end values.
    h.Seconds(1.0);
    EXPECT_EQ(screen->loadingText->text(), "LOADING...100%");
    EXPECT_EQ(screen->loadingSlider->value(), 1.0f);
    h.Seconds(3);
    EXPECT_FALSE(h.rt().sceneLoadPending()) << "it loads nothing by itself";
    screen->LoadHomeScene();
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Home");
}

TEST_F(Loading, ItsLengthIsDrawnAndItsTextNeverPassesAHundredPercent) {
    Build(1.0f);
    screen->minLoadingDuration = 0.9f;
    screen->maxLoadingDuration = 1.3f;
    // The prediction is made with the same bounds and before the frame in which the screen makes
    // its own draw; afterwards the generator would have moved on.
    const float drawn = kdtest::Predicted([] { return engine::Random::Range(0.9f, 1.3f); });
    h.Frames(1);
    EXPECT_FLOAT_EQ(screen->randomDuration, drawn);
    // A length that is no whole number of frames: the last frame runs past it.
    screen->minLoadingDuration = screen->maxLoadingDuration = 50.5f / 60.0f;
    // The first run is stopped before Start is called by hand, otherwise two runs would write to
    // the same text and slider.
    screen->StopAllCoroutines();
    screen->Start();
    int highest = 0;
    // At 60 frames a second the bar is due after 50.5 frames. Frame 51 would show 51 / 50.5 = 101
    // % without a limit, and 70 frames reach well past that point.
    for (int i = 0; i < 70; ++i) {
        h.Frames(1);
        const std::string& text = screen->loadingText->text();
        // The prefix is skipped by its length, and stoi stops at the percent sign.
        const int percent = std::stoi(text.substr(std::string("LOADING...").size()));
        highest = std::max(highest, percent);
        EXPECT_LE(percent, 100) << text;
        EXPECT_LE(screen->loadingSlider->value(), 1.0f);
    }
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(screen->loadingText->text(), "LOADING...100%");
}

// With a duration of 0 there is no fraction of elapsed time to compute, so the full bar has to
// come from a case of its own.
TEST_F(Loading, NoDurationShowsAFullBarAtOnce) {
    Build(0.0f);
    h.Frames(1);
    EXPECT_EQ(screen->loadingText->text(), "LOADING...100%");
    EXPECT_EQ(screen->loadingSlider->value(), 1.0f);
}

TEST_F(Presentation, TheScopeSwitchReadsOnlyOneAsOnAndStoresEveryToggle) {
    auto build = [&] {
        engine::Runtime::BuildScope build(h.rt());
        auto* scope = Make<ScopeManager>("scope");
        scope->scopeObject = h.rt().CreateGameObject("scopeObject");
        scope->iconColor = Make<engine::Image>("icon");
        scope->enabledColor = engine::Color(0, 1, 0, 1);
        scope->defaultColor = engine::Color(1, 0, 0, 1);
        return scope;
    };
    ScopeManager* scope = build();
    h.Frames(1);
    EXPECT_TRUE(scope->IsScopeEnabled()) << "nothing stored: the default state";
    // Reading the default must not write it: the key appears with the first toggle.
    EXPECT_FALSE(engine::Prefs::HasKey(ScopeManager::DefaultKey));
    scope->ToggleScope();
    EXPECT_FALSE(scope->IsScopeEnabled());
    EXPECT_EQ(scope->iconColor->color(), scope->defaultColor);
    // The fallback of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(engine::Prefs::GetInt(ScopeManager::DefaultKey, -1), 0);
    scope->ToggleScope();
    EXPECT_EQ(engine::Prefs::GetInt(ScopeManager::DefaultKey, -1), 1);
    engine::Prefs::SetInt(ScopeManager::DefaultKey, 2);
    // The stored value is changed behind the first instance's back, so a new instance is needed to
    // read it at its own start.
    ScopeManager* second = build();
    h.Frames(1);
    EXPECT_FALSE(second->IsScopeEnabled()) << "2 is not 1";
    kdtest::FileStore store;
    // The second switch reads as off, so its toggle turns it on and stores 1 in place of the 2.
    second->ToggleScope();
    EXPECT_EQ(store.IntOnDisk(h, ScopeManager::DefaultKey), 1) << "a toggle is on disk at once";
}

TEST_F(Presentation, TheFlickerEndsShownAndAHiddenImageIsTransparent) {
    // The image starts inactive so that its colour is final before the flicker is first enabled.
    auto* image = Make<engine::Image>("image", false);
    image->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1));
    auto* flicker = image->gameObject().AddComponent<ImageFlicker>();
    image->gameObject().SetActive(true);
    EXPECT_EQ(image->color().a, 1.0f) << "the first flash shows at once";
    h.Seconds(0.05);
    // With the 0.05 s before it this makes 4.15 s, past the 4.0 s of the longest flicker. The
    // colour is then compared exactly, alpha included.
    h.Seconds(4.1);  // the longest: 10 flashes of two 0.2 s steps
    EXPECT_EQ(image->color(), engine::Color(0.2f, 0.4f, 0.6f, 1));
    image->gameObject().SetActive(false);
    image->gameObject().SetActive(true);
    h.Seconds(0.3);
    image->gameObject().SetActive(false);
    // Only the alpha drops to 0. Red, green and blue stay, so the image's own colour is not lost.
    EXPECT_EQ(image->color(), engine::Color(0.2f, 0.4f, 0.6f, 0)) << "hidden mid-flicker";
    (void)flicker;
}

TEST_F(Presentation, DeactivationRestartsOnEveryEnableAndIsCancelledByADisable) {
    engine::GameObject* g = h.rt().CreateGameObject("timer");
    g->AddComponent<DeactivateAfterTime>();
    h.Seconds(4);
    // 4 s of play and 3 s of pause would add up to 7 s, so a timer on real time would have fired
    // here.
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 3, [&] { return g->activeSelf(); })) << "the 5 s are game time";
    g->SetActive(false);
    g->SetActive(true);
    // A countdown left over from the first enable would have 1 s to go and would switch the object
    // off during this wait.
    h.Seconds(4);
    EXPECT_TRUE(g->activeSelf()) << "the 5 s started again";
    h.Seconds(1.1);
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(Presentation, TheIconBobFreezesWhilePausedAndReturnsHomeWhenHidden) {
    engine::GameObject* g = h.rt().CreateGameObjectWith<engine::RectTransform>("icon");
    // The cast is valid because the object was created with a RectTransform as its transform.
    auto* rect = static_cast<engine::RectTransform*>(&g->transform());
    // The position is set before the component is first enabled, as this is the place the icon has
    // to return to.
    rect->SetAnchoredPosition({10, 50});
    g->SetActive(false);
    g->AddComponent<UIIconMovement>();
    g->SetActive(true);
    h.Seconds(0.25);  // a quarter wave: the top
    // A quarter wave in 0.25 s means one bob a second, and the top lies 20 above the resting
    // height of 50.
    EXPECT_NEAR(rect->anchoredPosition().y, 70.0f, 0.5f);
    engine::Time::SetTimeScale(0);
    const Vector2 frozen = rect->anchoredPosition();
    h.Seconds(0.3);
    EXPECT_EQ(rect->anchoredPosition(), frozen);
    // The time scale is still 0 here, so the return to the resting place cannot depend on game
    // time passing.
    g->SetActive(false);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 50));
}

TEST_F(Presentation, TheShipTurnGoesOnLoopAfterLoopAndAZeroTurnDoesNot) {
    for (float start : {0.0f, 90.0f}) {
        SCOPED_TRACE(start);
        engine::GameObject* ship = h.rt().CreateGameObject("ship");
        ship->transform().SetLocalEulerAngles({0, 0, start});
        engine::GameObject* g = h.rt().CreateGameObject("rotator");
        // The rotator is switched off while its target and speed are filled in, so that they are
        // in place when it is enabled.
        g->SetActive(false);
        auto* rotator = g->AddComponent<ShipRotator>();
        rotator->shipTransform = &ship->transform();
        rotator->rotationSpeed = 1.0f;
        g->SetActive(true);
        h.Seconds(1.5);
        const float z = ship->transform().localEulerAngles().z;
        if (start == 0) {
            EXPECT_NEAR(z, 0.0f, 1e-3f);
        } else {
            // From 90 the first loop ends at 0 after 1 s. The second goes on from there, and half
            // of its 90 degrees gives -45, which reads back as 315. A loop that started over would
            // show 45.
            EXPECT_NEAR(z, 315.0f, 0.5f) << "half way into the second loop, past zero";
        }
        g->SetActive(false);
        const float stopped = ship->transform().localEulerAngles().z;
        h.Seconds(0.5);
        EXPECT_EQ(ship->transform().localEulerAngles().z, stopped) << "killed on disable";
    }
}

TEST_F(Presentation, ConnectorBillboardAndHeightFollowing) {
    engine::GameObject* linked = h.rt().CreateGameObject("linked");
    linked->SetActive(false);
    engine::GameObject* g = h.rt().CreateGameObject("connector");
    g->SetActive(false);
    g->AddComponent<Connector>()->connectedObj = linked;
    g->SetActive(true);
    EXPECT_TRUE(linked->activeSelf());
    g->SetActive(false);
    EXPECT_FALSE(linked->activeSelf());

    engine::GameObject* cam = h.rt().CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 5, -10});
    cam->AddComponent<engine::Camera>();
    engine::GameObject* board = h.rt().CreateGameObject("board");
    board->transform().SetPosition({10, 0, -10});
    board->AddComponent<LookAtCamera>();
    h.Frames(1);
    // The camera lies at (-10, 5, 0) from the board. With the height left out the direction is
    // (-1, 0, 0); with it, y would be about 0.45.
    const Vector3 forward = board->transform().rotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "it turns about the vertical axis only";

    auto* element = static_cast<engine::RectTransform*>(
        &h.rt().CreateGameObjectWith<engine::RectTransform>("element")->transform());
    element->SetPosition({300, 420, 0});
    engine::GameObject* follower = h.rt().CreateGameObject("follower");
    follower->transform().SetPosition({1, 2, 3});
    auto* align = follower->AddComponent<UIToWorldAlignment>();
    align->uiElement = element;
    h.Frames(1);
    // A tagged main camera already exists at this point, so the component evidently does not look
    // one up for itself.
    EXPECT_EQ(follower->transform().position(), Vector3(1, 2, 3)) << "without a camera nothing moves";
    align->mainCamera = cam->GetComponent<engine::Camera>();
    h.Frames(1);
    // Only the height is taken from the element; x and z stay the follower's own.
    EXPECT_EQ(follower->transform().position(), Vector3(1, 420, 3));
}

}  // namespace
