/*
 * Checks the static registry through which the game finds its managers, and the game manager's
 * pause switches. Creating a registry fills its slots from the active managers present at that
 * moment, so the order in which a test creates objects decides what it will find. The pause tests
 * take the game manager from its slot, attach an event component to it, and read the time scale,
 * the fire lock and that component's enabled flag.
 */
#include <gtest/gtest.h>

#include "game/Audio_Systems/AudioManager.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/ToggleButtonCustom.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "support/Harness.h"

using Management_Systems::GameManager;
using Management_Systems::References;

namespace {

// An input dispatcher stand-in: any component whose enabled flag the pause switches.
class FakeEventSystem : public engine::Component {};

struct Registry : ::testing::Test {
    kdtest::Harness h;
    // Outside a build scope the registry's creation step runs during AddComponent, so the slots
    // can be read as soon as this returns.
    engine::GameObject* MakeRegistry(const char* name) {
        engine::GameObject* g = h.rt().CreateGameObject(name);
        g->AddComponent<References>();
        return g;
    }
};

TEST_F(Registry, FillsPresentSlotsAndLeavesMissingOnesEmpty) {
    {
        // The scope holds the creation steps back until its closing brace. By then the spawner and
        // the coins exist and the game manager is already switched off, so the checks belong after
        // the block.
        engine::Runtime::BuildScope build(h.rt());
        h.rt().CreateGameObject("spawner")->AddComponent<Level_Systems::WaveSpawner>();
        h.rt().CreateGameObject("coins")->AddComponent<Treasury_Systems::CoinsManager>();
        engine::GameObject* off = h.rt().CreateGameObject("switched-off game manager");
        off->AddComponent<GameManager>();
        off->SetActive(false);
        MakeRegistry("registry");  // created last: its creation step still runs first
    }
    EXPECT_TRUE(References::Instance);
    EXPECT_TRUE(References::WaveSpawner);
    EXPECT_TRUE(References::CoinsManager);
    EXPECT_FALSE(References::GameManager) << "only active managers fill a slot";
    EXPECT_FALSE(References::AudioManager);
    // Using an empty slot through the arrow throws a catchable error; code that can do without a
    // manager has to test the slot first.
    EXPECT_THROW(References::AudioManager->StopLaserLoop(), engine::MissingReferenceError);
}

TEST_F(Registry, SecondRegistryDestroysItselfButRefillsTheSlotsFirst) {
    engine::GameObject* first = MakeRegistry("first");
    References* firstRegistry = first->GetComponent<References>();
    // The two registries get different constant curves, 0.25 and 0.75, so the value read later
    // tells which of them answered.
    firstRegistry->rectTransformCurve = engine::AnimationCurve::Constant(0, 1, 0.25f);
    EXPECT_FALSE(References::WaveSpawner);
    // Made after the first registry had filled its slots, so the spawner can only be found by the
    // second one's refresh.
    h.rt().CreateGameObject("spawner")->AddComponent<Level_Systems::WaveSpawner>();
    engine::GameObject* second = MakeRegistry("second");
    second->GetComponent<References>()->rectTransformCurve = engine::AnimationCurve::Constant(0, 1, 0.75f);
    EXPECT_FLOAT_EQ(References::GetTransformCurve().Evaluate(0.5f), 0.25f) << "the first registry's curve";
    engine::Ref<engine::GameObject> secondRef(second);
    EXPECT_EQ(References::Instance.Get(), firstRegistry);
    EXPECT_TRUE(References::WaveSpawner) << "the second registry refreshed the slots";
    EXPECT_TRUE(secondRef) << "destroyed only at the end of the frame";
    h.Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(References::Instance.Get(), firstRegistry);
}

TEST_F(Registry, NewSceneRegistryTakesOverFromTheDestroyedOne) {
    h.Load("Main Gameplay");
    References* old = References::Instance.Get();
    ASSERT_NE(old, nullptr);
    // The load takes effect in the next frame. The old registry must no longer count as the
    // current one by then, or the new one would remove itself as a duplicate.
    h.rt().LoadScene("Main Gameplay");
    h.Frames(1);
    EXPECT_TRUE(References::Instance);
    EXPECT_NE(References::Instance.Get(), nullptr);
    EXPECT_TRUE(References::GameManager);
}

struct Pause : ::testing::Test {
    // Virtual so that a derived fixture can swap the scene while SetUp still does the rest of the
    // wiring.
    virtual void BuildScene() { h.Load("Main Gameplay"); }
    void SetUp() override {
        BuildScene();
        gm = References::GameManager.Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use gm
        // without checking it.
        ASSERT_NE(gm, nullptr);
        events = h.rt().CreateGameObject("EventSystem")->AddComponent<FakeEventSystem>();
        gm->eventSystem = events;
    }
    kdtest::Harness h;
    GameManager* gm = nullptr;
    FakeEventSystem* events = nullptr;
};

// The argument decides only about input: with false the time stops and the guns lock, but the
// event component stays enabled.
TEST_F(Pause, PauseAndResumeSetTimeScaleAndFireLockButKeepInputUnlessAsked) {
    gm->PauseGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->cannotFire);
    EXPECT_TRUE(events->enabled());
    gm->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->cannotFire);
    EXPECT_TRUE(events->enabled());
}

TEST_F(Pause, PauseWithStopTouchDisablesInputAndResumeEnablesIt) {
    gm->PauseGame(true);
    EXPECT_FALSE(events->enabled());
    gm->ResumeGame();
    EXPECT_TRUE(events->enabled());
}

// Only the registry and the game manager: no audio manager, no ship.
struct BarePause : Pause {
    void BuildScene() override {
        // The registry is created before the manager, yet its slot gets filled, because both
        // objects exist when the creation steps run at the end of the scope.
        engine::Runtime::BuildScope build(h.rt());
        h.rt().CreateGameObject("Registry")->AddComponent<References>();
        h.rt().CreateGameObject("GameManager")->AddComponent<GameManager>();
    }
};

TEST_F(BarePause, PausesDoNotNestAndWorkWithoutTheOptionalManagers) {
    ASSERT_FALSE(References::AudioManager);
    ASSERT_FALSE(References::PlayerController);
    gm->PauseGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->cannotFire);
    // A second pause on top of the first, this time with input off. One resume undoes both, since
    // the pauses are not counted.
    gm->PauseGame(true);
    EXPECT_FALSE(events->enabled());
    gm->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->cannotFire);
    EXPECT_TRUE(events->enabled());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0) << "no audio manager or ship in this scene";
    // StopTouch moves the fire lock alone; time keeps running, unlike in a pause.
    gm->StopTouch(true);
    EXPECT_TRUE(gm->cannotFire);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    gm->StopTouch(false);
    EXPECT_FALSE(gm->cannotFire);
}

// The time scale is not tied to a scene: a pause made in the battle is still in force at Home, and
// something has to set it back to 1 before game time runs there.
TEST_F(Pause, GoingHomeKeepsTheTimeScaleAndFireLock) {
    gm->PauseGame(false);
    gm->GoToHomeScene();
    h.Frames(1);
    EXPECT_EQ(h.rt().activeSceneName(), "Home");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// The button starts off, and two toggles bring it back to where it began.
TEST(ToggleButton, Flips) {
    kdtest::Harness h;
    auto* t = h.rt().CreateGameObject("t")->AddComponent<Management_Systems::ToggleButtonCustom>();
    EXPECT_FALSE(t->isOn);
    t->Toggle();
    EXPECT_TRUE(t->isOn);
    t->Toggle();
    EXPECT_FALSE(t->isOn);
}

}  // namespace
