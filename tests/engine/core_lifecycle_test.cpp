/*
 * Drives a Runtime frame by frame and checks the order and number of component callbacks, together
 * with references, templates, scenes, subsystems and events. Most tests build their objects inside
 * a BuildScope, which holds callbacks back until it closes, then advance frames and compare the
 * shared call list with an exact sequence. The fixture gives each of its tests a fresh Runtime, an
 * empty call list and a sink that collects log lines. The time scale is set through static calls,
 * so a test that changes it puts it back to 1 before it ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// One list for all probes, so that callbacks of different objects form a single sequence. Tests
// clear it midway when they want to compare only what follows.
std::vector<std::string> g_calls;

// Records the callbacks whose order matters as "tag.Callback". The two that repeat are only
// counted, so stepping many frames does not flood g_calls.
class Probe : public Component {
public:
    // A lower order runs earlier, and negative values come before the default of 0.
    explicit Probe(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    int updates = 0;
    int fixedUpdates = 0;

private:
    std::string tag_;
    int order_;
};

class Thrower : public Component {
public:
    Ref<Probe> missing{"missing"};
    void Update() override {
        // Counted before the throw, so that failed frames are included. `missing` is never set,
        // and the next line therefore throws each time.
        ++attempts;
        missing->Update();
    }
    int attempts = 0;
};

class Bomber : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Fails in each phase it runs in: a throw in the fixed step, a missing reference at the frame's end.
class FailingSystem : public Subsystem {
public:
    Ref<Probe> missing{"missing"};
    void Run(FramePhase phase, float) override {
        // Any phase but FixedStep falls through to the missing reference, so the phases given at
        // registration decide which failures occur.
        if (phase == FramePhase::FixedStep) throw std::runtime_error("boom");
        missing->Update();
    }
    const char* subsystemName() const override { return "Failing"; }
};

struct Fixture : ::testing::Test {
    void SetUp() override {
        g_calls.clear();
        capture = std::make_shared<CaptureSink>();
        Log::AddSink(capture);
    }
    // Log holds the sink as well, so without this it would go on receiving lines from later tests.
    void TearDown() override { Log::RemoveSink(capture); }
    // Advances by a fixed 1/60 s per frame instead of the real clock, so 60 steps are one second
    // of unscaled time on any machine.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Frame(1.0 / 60.0);
    }
    Runtime rt;
    std::shared_ptr<CaptureSink> capture;
};

using Lifecycle = Fixture;

TEST_F(Lifecycle, LoadRunsAwakeThenEnablePerComponentInHierarchyOrderWithPriorityFirst) {
    {
        // The inner braces matter: the callbacks run when this scope closes, so a check placed
        // inside them still sees an empty list.
        Runtime::BuildScope build(rt);
        GameObject* a = rt.CreateGameObject("a");
        a->AddComponent<Probe>("a1");
        GameObject* child = rt.CreateGameObject("child", &a->transform());
        child->AddComponent<Probe>("c1");
        GameObject* b = rt.CreateGameObject("b");
        b->AddComponent<Probe>("registry", -100);
        a->AddComponent<Probe>("a2");
        EXPECT_TRUE(g_calls.empty()) << "no callback while building";
    }
    // The order follows the hierarchy, not the calls that added the components: a2 is added last
    // but comes before c1, because an object's own components precede its children's. "registry"
    // leads through its order of -100, although its object is created last.
    std::vector<std::string> expected = {"registry.Awake", "registry.OnEnable", "a1.Awake", "a1.OnEnable",
                                         "a2.Awake",       "a2.OnEnable",       "c1.Awake", "c1.OnEnable"};
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
    Step();
    // Start for everything of the load, before any update, in the same order.
    expected = {"registry.Start", "a1.Start", "a2.Start", "c1.Start"};
    EXPECT_EQ(g_calls, expected);
}

// Within one build, lower orders come first and equal orders keep the hierarchy's order.
TEST_F(Lifecycle, MixedExecutionOrdersSortStablyWithinABuild) {
    {
        Runtime::BuildScope build(rt);
        GameObject* a = rt.CreateGameObject("a");
        a->AddComponent<Probe>("p2", 2);
        a->AddComponent<Probe>("n1", -1);
        GameObject* b = rt.CreateGameObject("b", &a->transform());
        b->AddComponent<Probe>("z1", 0);
        b->AddComponent<Probe>("n2", -1);
        GameObject* c = rt.CreateGameObject("c");
        c->AddComponent<Probe>("p1", 1);
        c->AddComponent<Probe>("z2", 0);
        c->AddComponent<Probe>("n3", -1);
    }
    std::vector<std::string> awake;
    for (const std::string& call : g_calls) {
        // Cuts the six characters of ".Awake", leaving the tag.
        if (call.ends_with(".Awake")) awake.push_back(call.substr(0, call.size() - 6));
    }
    // The hierarchy gives p2, n1, z1, n2, p1, z2, n3. A stable sort by order then puts n1, n2, n3
    // (-1) first, followed by z1, z2 (0), p1 (1) and p2 (2). An unstable sort could swap names
    // within a group.
    EXPECT_EQ(awake, (std::vector<std::string>{"n1", "n2", "n3", "z1", "z2", "p1", "p2"}));
}

TEST_F(Lifecycle, InactiveAtLoadAwakensOnFirstActivationAndSetActiveIsIdempotent) {
    GameObject* g;
    Probe* p;
    {
        Runtime::BuildScope build(rt);
        g = rt.CreateGameObject("g");
        p = g->AddComponent<Probe>("p");
        // Switched off before the scope closes, so the load finds the object inactive and skips
        // even Awake.
        g->SetActive(false);
    }
    EXPECT_TRUE(g_calls.empty());
    Step();
    EXPECT_EQ(p->updates, 0);
    g->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g->SetActive(true);
    EXPECT_EQ(g_calls.size(), 2u) << "switching on an active object repeats nothing";
    Step();
    EXPECT_EQ(g_calls.back(), "p.Start");
    EXPECT_EQ(p->updates, 1);
    g_calls.clear();
    g->SetActive(false);
    g->SetActive(false);
    g->SetActive(true);
    // Of the three calls only the first and last change the state, giving one pair. Awake and
    // Start belong to the first activation and do not run again.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenButKeepsTheirOwnFlag) {
    GameObject *parent, *child;
    {
        Runtime::BuildScope build(rt);
        parent = rt.CreateGameObject("parent");
        child = rt.CreateGameObject("child", &parent->transform());
        child->AddComponent<Probe>("c");
    }
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    // The child is already off through its parent, so this changes only its own flag and runs no
    // callback. That flag then keeps it off when the parent comes back, which is why the count
    // stays at 1.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(Lifecycle, MovingUnderAnInactiveParentSwitchesTheMovedTreeOffAndMovingOutSwitchesItOn) {
    GameObject *off, *mover, *asleep;
    {
        Runtime::BuildScope build(rt);
        off = rt.CreateGameObject("off");
        asleep = rt.CreateGameObject("asleep", &off->transform());
        asleep->AddComponent<Probe>("a");
        mover = rt.CreateGameObject("mover");
        mover->AddComponent<Probe>("m");
        rt.CreateGameObject("child", &mover->transform())->AddComponent<Probe>("c");
        // Turned off during the build, so "a" has not been awakened when the moves begin.
        off->SetActive(false);
    }
    g_calls.clear();
    // The move leaves the mover's own flag on; only its state in the hierarchy changes. The
    // callbacks reach its child too, parent first.
    mover->transform().SetParent(&off->transform(), true);
    EXPECT_TRUE(mover->activeSelf());
    EXPECT_FALSE(mover->activeInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"m.OnDisable", "c.OnDisable"}));
    g_calls.clear();
    mover->transform().SetParent(nullptr, true);
    EXPECT_TRUE(mover->activeInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"m.OnEnable", "c.OnEnable"}));
    g_calls.clear();
    // Never active since the load: moving out is its first activation.
    asleep->transform().SetParent(nullptr, true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameChildrenFirstAndRefsEmptyAfterwards) {
    GameObject *parent, *child;
    {
        Runtime::BuildScope build(rt);
        parent = rt.CreateGameObject("parent");
        parent->AddComponent<Probe>("p");
        child = rt.CreateGameObject("child", &parent->transform());
        child->AddComponent<Probe>("c");
    }
    Ref<GameObject> parentRef(parent);
    Ref<Probe> childProbe(child->GetComponent<Probe>());
    Step();
    g_calls.clear();
    // This only queues the object. It stays usable, and no callback runs until the frame ends.
    rt.Destroy(parent);
    rt.Destroy(parent);  // twice is harmless
    EXPECT_TRUE(parentRef.IsAlive()) << "still there until the end of the frame";
    EXPECT_EQ(parentRef->name(), "parent");
    EXPECT_TRUE(g_calls.empty());
    Step();
    // The child finishes both of its callbacks before the parent begins, so a parent's OnDisable
    // cannot count on its children still being there.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(parentRef.IsAlive());
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(childProbe.Get(), nullptr);
    // Get() reports a dead object as null, while the arrow operator throws, so the method is not
    // entered through a null pointer.
    EXPECT_THROW(childProbe->Update(), MissingReferenceError);
}

// Destroys another object (and a component of it) from its own OnDestroy.
class TakesAlong : public Component {
public:
    GameObject* other = nullptr;
    void OnDestroy() override {
        // `other` is a raw pointer, so the object must still exist when this callback runs.
        Runtime::Current().Destroy(other->GetComponent<Probe>());
        Runtime::Current().Destroy(other);
    }
};

TEST_F(Lifecycle, AnObjectQueuedByAnOnDestroyThatGoesWithItsParentIsFreedOnce) {
    GameObject *parent, *first, *second;
    {
        Runtime::BuildScope build(rt);
        parent = rt.CreateGameObject("parent");
        first = rt.CreateGameObject("first", &parent->transform());
        second = rt.CreateGameObject("second", &parent->transform());
        second->AddComponent<Probe>("s");
        // `second` now has two routes to destruction: as a child of `parent`, and through the
        // Destroy calls in the OnDestroy of `first`.
        first->AddComponent<TakesAlong>()->other = second;
    }
    Step();
    g_calls.clear();
    Ref<GameObject> secondRef(second);
    rt.Destroy(parent);
    Step();  // under the address sanitizer a second pass over `second` reads freed memory
    EXPECT_FALSE(secondRef.IsAlive());
    // One pair only: the component was requested on its own and also goes with its object, yet its
    // callbacks run once.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.OnDisable", "s.OnDestroy"}));
    Step();
}

TEST_F(Lifecycle, DestroyAfterDelayWaitsInGameTime) {
    GameObject* g;
    {
        Runtime::BuildScope build(rt);
        g = rt.CreateGameObject("g");
    }
    Ref<GameObject> ref(g);
    rt.Destroy(g, 0.5f);
    // 20 frames make about 0.33 s, short of the 0.5 s delay.
    Step(20);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    Step(100);
    EXPECT_TRUE(ref) << "game time stands still while paused";
    Time::SetTimeScale(1);
    // The 100 paused frames added nothing, so these ten bring game time to 30/60 = 0.5 s.
    Step(10);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, AMissingReferenceFailsOneStepAndTheGameGoesOn) {
    Thrower* t;
    Probe* p;
    {
        Runtime::BuildScope build(rt);
        t = rt.CreateGameObject("thrower")->AddComponent<Thrower>();
        p = rt.CreateGameObject("other")->AddComponent<Probe>("o");
    }
    Step(3);
    EXPECT_EQ(t->attempts, 3);
    EXPECT_EQ(p->updates, 3);
    // One error per frame: the exception ends that component's step, and the other object is still
    // updated three times.
    EXPECT_EQ(capture->Count(LogLevel::Error), 3);
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "'missing'"));
}

// What a developer reads in the log: the error, the step that failed and what it ran on.
TEST_F(Lifecycle, GuardedFailuresNameTheirStepAndWhatTheyRanOn) {
    Templates::Register("guard-wording", [](Runtime&) -> GameObject* { throw std::runtime_error("boom"); });
    {
        Runtime::BuildScope build(rt);
        rt.CreateGameObject("thrower")->AddComponent<Thrower>();
        rt.CreateGameObject("bomber")->AddComponent<Bomber>();
    }
    Step();
    Event<> event;
    event.AddListener([] { throw std::runtime_error("boom"); });
    event.Invoke();
    Runtime::Guard("Saving", [] { throw std::runtime_error("boom"); });
    // A template that throws yields null and a log line; the exception does not reach the caller.
    EXPECT_EQ(rt.Instantiate(TemplateRef("guard-wording")), nullptr);
    const char* expected[] = {
        "is not set or its object was destroyed (in Update of 'thrower')",
        "Update failed on 'bomber': boom",
        "boom (in an event listener)",
        "Saving failed: boom",
        "Instantiate 'guard-wording' failed: boom",
    };
    for (const char* text : expected) {
        EXPECT_TRUE(capture->Contains(LogLevel::Error, text)) << text;
    }
    // One error per failure: two components, the event listener, the guarded call and the
    // template. The exact count also shows that none is reported twice.
    EXPECT_EQ(capture->Count(LogLevel::Error), 5);
}

// A failing subsystem is named with the phase it failed in, and the frame goes on.
TEST_F(Lifecycle, ASubsystemFailureNamesTheSubsystemAndItsPhase) {
    FailingSystem failing;
    rt.AddSubsystem(&failing, {FramePhase::FixedStep, FramePhase::EndOfFrame});
    Probe* p;
    {
        Runtime::BuildScope build(rt);
        p = rt.CreateGameObject("other")->AddComponent<Probe>("o");
    }
    // Step's 1/60 s is shorter than the 0.02 s fixed step, so one call of it need not run the
    // FixedStep phase. This length does.
    rt.Frame(rt.fixedDeltaTime());  // one fixed step
    // `failing` is a local and goes away before the fixture's runtime, so it must be unregistered
    // first.
    rt.RemoveSubsystem(&failing);
    EXPECT_EQ(p->updates, 1);
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "Failing failed in the FixedStep phase: boom"));
    EXPECT_TRUE(
        capture->Contains(LogLevel::Error, "is not set or its object was destroyed (in Failing, EndOfFrame phase)"));
    EXPECT_EQ(capture->Count(LogLevel::Error), 2);
}

// A Ref has to tell its own object from a later one in the same storage. If it compared addresses
// alone, `old` would come back to life and point at `fresh`.
TEST_F(Lifecycle, StaleRefNeverReachesAReusedSlot) {
    Ref<GameObject> old;
    {
        Runtime::BuildScope build(rt);
        old = rt.CreateGameObject("old");
    }
    rt.Destroy(old.Get());
    Step();
    GameObject* fresh = rt.CreateGameObject("fresh");  // likely takes the freed slot
    EXPECT_FALSE(old);
    EXPECT_NE(old.Get(), fresh);
}

TEST_F(Lifecycle, InstantiateRunsCallbacksInsideTheCallAndStartBeforeFirstStep) {
    Templates::Register("probe-template", [](Runtime& r) {
        GameObject* g = r.CreateGameObject("made");
        g->AddComponent<Probe>("t");
        r.CreateGameObject("kid", &g->transform())->AddComponent<Probe>("k");
        return g;
    });
    GameObject* holder = rt.CreateGameObject("holder");
    GameObject* made = rt.Instantiate("probe-template", Vector3(1, 2, 0), Identity(), &holder->transform());
    ASSERT_NE(made, nullptr);
    // No frame has run yet, so these four entries come from inside Instantiate, parent before
    // child.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"t.Awake", "t.OnEnable", "k.Awake", "k.OnEnable"}));
    EXPECT_EQ(made->transform().parent(), &holder->transform());
    EXPECT_FLOAT_EQ(made->transform().position().y, 2.0f);
    Probe* p = made->GetComponent<Probe>();
    Step();
    EXPECT_EQ(p->updates, 1);
    // Index 4 is the first entry after the four above, the earliest call made by the frame.
    EXPECT_EQ(g_calls[4], "t.Start");
    EXPECT_EQ(rt.Instantiate("no-such-template"), nullptr);
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "no-such-template"));
}

TEST_F(Lifecycle, FindFirstObjectByTypeTakesTheFirstActiveInCreationOrder) {
    Probe *first, *second;
    {
        Runtime::BuildScope build(rt);
        first = rt.CreateGameObject("1")->AddComponent<Probe>("1");
        second = rt.CreateGameObject("2")->AddComponent<Probe>("2");
    }
    EXPECT_EQ(rt.FindFirstObjectByType<Probe>(), first);
    // An inactive object is passed over by default; passing true brings it back into the search.
    first->gameObject().SetActive(false);
    EXPECT_EQ(rt.FindFirstObjectByType<Probe>(), second);
    EXPECT_EQ(rt.FindFirstObjectByType<Probe>(true), first);
    EXPECT_EQ(rt.FindObjectsByType<Probe>().size(), 1u);
}

// Not a Component itself, so lookups and references have to reach it through the concrete class.
class DamageLike {
public:
    virtual ~DamageLike() = default;
    virtual void Hit() = 0;
};
class Target : public Component, public DamageLike {
public:
    void Hit() override { ++hits; }
    int hits = 0;
};

TEST_F(Lifecycle, LookupsAndRefsWorkThroughAnInterface) {
    GameObject* g = rt.CreateGameObject("t");
    Target* t = g->AddComponent<Target>();
    DamageLike* d = g->GetComponent<DamageLike>();
    // Target has two polymorphic bases at different addresses. The lookup must return the adjusted
    // DamageLike pointer, which the cast computes for comparison.
    ASSERT_EQ(d, static_cast<DamageLike*>(t));
    Ref<DamageLike> ref(d);
    ref->Hit();
    EXPECT_EQ(t->hits, 1);
    rt.Destroy(g);
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentEnableFlagRunsCallbacksOnlyOnActiveObjects) {
    GameObject* g = rt.CreateGameObject("g");
    Probe* p = g->AddComponent<Probe>("p");
    // Outside a BuildScope, AddComponent runs both callbacks before it returns.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    p->SetEnabled(false);
    p->SetEnabled(false);
    EXPECT_EQ(g_calls.back(), "p.OnDisable");
    g->SetActive(false);
    // The flag is stored while the object is off. OnEnable needs both the flag and an active
    // object, so it comes with SetActive below.
    p->SetEnabled(true);
    EXPECT_EQ(g_calls.back(), "p.OnDisable") << "object inactive: no OnEnable yet";
    g->SetActive(true);
    EXPECT_EQ(g_calls.back(), "p.OnEnable");
}

void BuildSceneA(Runtime& r) { r.CreateGameObject("in-a")->AddComponent<Probe>("a"); }
void BuildSceneB(Runtime& r) { r.CreateGameObject("in-b")->AddComponent<Probe>("b"); }

TEST_F(Lifecycle, SceneLoadHappensAtEndOfFrameAndKeepsPersistentObjects) {
    Scenes::Register("A", BuildSceneA);
    Scenes::Register("B", BuildSceneB);
    Scenes::SetBuildList({"A", "B"});
    rt.LoadSceneNow("A");
    GameObject* keeper = rt.CreateGameObject("keeper");
    // Exempts the object from the teardown of scene A, which removes "in-a".
    rt.DontDestroyOnLoad(keeper);
    Ref<GameObject> inA(rt.Find("in-a"));
    Step();
    Time::SetTimeScale(0.5f);
    // Index 1 is "B" in the build list. The call only requests the load, so A stays active and its
    // objects alive until the frame ends.
    rt.LoadScene(1);
    EXPECT_EQ(rt.activeSceneName(), "A");
    EXPECT_TRUE(inA);
    g_calls.clear();
    Step();
    EXPECT_EQ(rt.activeSceneName(), "B");
    EXPECT_EQ(rt.activeSceneBuildIndex(), 1);
    EXPECT_FALSE(inA);
    EXPECT_NE(rt.Find("keeper"), nullptr);
    EXPECT_NE(rt.Find("in-b"), nullptr);
    // The old scene is fully torn down before the new one awakens. There is no b.Start yet,
    // because the load comes at the end of the frame and Start waits for the next one.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the time scale survives a load";
    // The list has two entries, so 7 is out of range. The error is logged by the call itself,
    // without another frame.
    rt.LoadScene(7);
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "build index 7"));
    Time::SetTimeScale(1);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAndStopWhilePaused) {
    Probe* p = rt.CreateGameObject("p")->AddComponent<Probe>("p");
    Step(60);  // one second: 50 fixed steps of 0.02
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(p->updates, 60);
    Time::SetTimeScale(0);
    Step(60);
    // Fixed steps are paid for with scaled time, and 60 frames at scale 0 add none.
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(p->updates, 120) << "Update also runs while paused";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    Time::SetTimeScale(1);
}

// Each overrides one step; the passes learn which steps a class leaves empty.
struct OnlyUpdate : Component {
    void Update() override { ++calls; }
    int calls = 0;
};
struct OnlyFixed : Component {
    void FixedUpdate() override { ++calls; }
    int calls = 0;
};
struct OnlyLate : Component {
    void LateUpdate() override { ++calls; }
    int calls = 0;
};
// Adds a late-only component in its first Update, so the list grows during the pass.
struct Adder : Component {
    void Update() override {
        // The check limits this to one added component, however many frames run.
        if (!added) added = gameObject().AddComponent<OnlyLate>();
    }
    OnlyLate* added = nullptr;
};

TEST_F(Lifecycle, EachStepReachesTheClassesThatOverrideItEveryFrame) {
    GameObject* g = rt.CreateGameObject("g");
    auto* fixed = g->AddComponent<OnlyFixed>();
    auto* late = g->AddComponent<OnlyLate>();
    auto* adder = g->AddComponent<Adder>();
    // Added last on purpose of the check: the Update pass must get past classes without an Update
    // and still reach this one.
    auto* update = g->AddComponent<OnlyUpdate>();
    Step(60);  // one second: 50 fixed steps
    ASSERT_NE(adder->added, nullptr);
    // The added component misses the LateUpdate of frame 1, in whose Update it was made, and runs
    // in frames 2 to 60: 59 calls.
    struct Case {
        const char* what;
        int calls, expected;
    } cases[] = {
        {"FixedUpdate of a class with only that step", fixed->calls, 50},
        {"LateUpdate of a class with only that step", late->calls, 60},
        {"Update of a class with only that step, after others were skipped", update->calls, 60},
        {"LateUpdate of a component added during the Update pass, from the next frame on", adder->added->calls, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.calls, c.expected);
    }
}

TEST(Events, SnapshotDispatchOwnersAndRemoval) {
    Runtime rt;
    Event<int> ev;
    std::vector<std::string> heard;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // when invoked, after it has been filled in.
    ListenerId second = 0;
    ev.AddListener([&](int v) {
        heard.push_back("first " + std::to_string(v));
        ev.RemoveListener(second);  // removed during dispatch: still heard this time
    });
    second = ev.AddListener([&](int v) { heard.push_back("second " + std::to_string(v)); });
    GameObject* owner = rt.CreateGameObject("owner");
    // Tied to the owner, so it drops out when that object is destroyed, without a RemoveListener
    // call.
    ev.AddListener(*owner, [&](int) { heard.push_back("owned"); });
    EXPECT_TRUE(ev.HasListeners());
    ev.Invoke(1);
    rt.Destroy(owner);
    // Destruction waits for the end of a frame, so one must pass before the second Invoke.
    rt.Frame(1.0 / 60);
    ev.Invoke(2);
    // Invoke(1) reaches all three, since dispatch works on a snapshot and removing `second` counts
    // only from the next call. Invoke(2) finds just the first, and removing an id that is already
    // gone does no harm.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "owned", "first 2"}));
}

}  // namespace

namespace {
TEST(LifecycleTimed, DestroyAfterDelayOfAnInstantiatedChild) {
    Runtime rt;
    Templates::Register("timed-child", [](Runtime& r) { return r.CreateGameObject("tc"); });
    GameObject* parent = rt.CreateGameObject("p");
    // These frames show that the delay counts from the Destroy call. Counted from the runtime's
    // start, 3 + 59 = 62 frames would already exceed one second, and the object would be gone at
    // the first check.
    for (int i = 0; i < 3; ++i) rt.Frame(1.0 / 60);
    GameObject* c = rt.Instantiate("timed-child", Vector3(0), Identity());
    c->transform().SetParent(&parent->transform(), true);
    Ref<GameObject> ref(c);
    rt.Destroy(c, 1.0f);
    // 59 frames are about 0.98 s, just short of the delay. The three frames after the check pass 1
    // s with room for rounding.
    for (int i = 0; i < 59; ++i) rt.Frame(1.0 / 60);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 3; ++i) rt.Frame(1.0 / 60);
    EXPECT_FALSE(ref);
    // The destroyed child must also leave its parent's list, although it was attached only after
    // it was instantiated.
    EXPECT_EQ(parent->transform().childCount(), 0);
}
}  // namespace
