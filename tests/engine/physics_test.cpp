/*
 * Drives the 2D physics layer through a real Runtime, covering trigger callbacks, body motion,
 * large crowds of triggers, and overlap queries. Tests build objects, move their transforms, and
 * advance whole fixed steps with Step. TriggerLog components append each callback to the shared
 * g_log, which tests compare with the exact lines they expect. Physics settings, layer names and
 * the log are process-wide state, so the Physics fixture resets them around its tests, and derived
 * fixtures run its SetUp before adding their own layers and objects. Overlap queries need no step,
 * while trigger callbacks arrive only during one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Shared by all TriggerLog instances, so one list holds the callbacks of every object in the order
// they were dispatched. Tests clear it between phases so that a later check sees only new events.
std::vector<std::string> g_log;

// Writes "<object>+<other>" on enter and "<object>-<other>" on exit.
class TriggerLog : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override {
        g_log.push_back(gameObject().name() + "+" + other.name());
        // Sticky across callbacks: once one of them runs while the Box2D world is locked, the flag
        // stays true until SetUp clears it. Box2D locks its world during a step and forbids
        // creating or destroying bodies then, which callbacks are allowed to lead to here.
        worldLockedInCallback = worldLockedInCallback || PhysicsWorld::Current().box2d()->IsLocked();
        // Runs after the line is logged, so the enter is on record even when the hook destroys or
        // disables one of the two objects.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override { g_log.push_back(gameObject().name() + "-" + other.name()); }
    std::function<void(Collider2D&)> onEnter;
    static inline bool worldLockedInCallback = false;
};

struct Physics : ::testing::Test {
    void SetUp() override {
        // These are statics that outlive a single test, so leftovers from an earlier test would
        // otherwise leak into this one.
        g_log.clear();
        TriggerLog::worldLockedInCallback = false;
        Physics2D::ResetSettings();
        LayerMask::ResetLayerNames();
        capture = std::make_shared<CaptureSink>();
        Log::AddSink(capture);
    }
    void TearDown() override {
        Physics2D::ResetSettings();
        LayerMask::ResetLayerNames();
        Log::RemoveSink(capture);
    }
    // One frame of exactly one fixed step.
    void Step(int steps = 1) {
        // The time handed to Frame equals the fixed step, so Step(50) at 0.02 advances one second
        // of simulation.
        for (int i = 0; i < steps; ++i) rt.Frame(rt.fixedDeltaTime());
    }
    template <class C, class... A>
    C* Make(const std::string& name, Vector2 at, int layer, A&&... args) {
        // The build scope covers creation, layer, position and component, and closes on return.
        // The layer and position are therefore in place before the collider or body is added.
        Runtime::BuildScope build(rt);
        GameObject* g = rt.CreateGameObject(name);
        g->SetLayer(layer);
        g->transform().SetPosition(Vector3(at, 0.0f));
        return g->AddComponent<C>(std::forward<A>(args)...);
    }
    template <class C, class... A>
    C* MakeLogged(const std::string& name, Vector2 at, bool trigger, A&&... args) {
        // Everything starts on layer 0 here. Tests that need another layer set it afterwards,
        // before their first step.
        C* c = Make<C>(name, at, 0, std::forward<A>(args)...);
        c->SetIsTrigger(trigger);
        // The template keyword is needed because the type of c depends on C; without it the
        // compiler would read the angle bracket as a less-than sign.
        c->gameObject().template AddComponent<TriggerLog>();
        return c;
    }
    // Keeps the order of the hits, so comparing the result with a list of names also checks the
    // order the query returned.
    std::vector<std::string> Names(std::span<Collider2D* const> hits) {
        std::vector<std::string> out;
        for (Collider2D* c : hits) out.push_back(c->name());
        return out;
    }
    Runtime rt;
    std::shared_ptr<CaptureSink> capture;
};

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- triggers

TEST_F(Physics, TransformMovedObjectEntersAndLeavesStaticTriggerAfterTheStep) {
    // The zone is 2 by 2 and spans -1 to 1, so a mover of radius 0.5 is outside at x = 5 and x = 4
    // and overlaps it at x = 0.5.
    MakeLogged<BoxCollider2D>("zone", {0, 0}, true, Vector2(2, 2));
    auto* mover = MakeLogged<CircleCollider2D>("mover", {5, 0}, false, 0.5f);
    Step();
    EXPECT_TRUE(g_log.empty());

    mover->transform().SetPosition({0.5f, 0, 0});
    EXPECT_TRUE(g_log.empty()) << "nothing is dispatched outside a step";
    Step();
    // Sorted because this test checks who hears what, not which side of the pair is told first.
    std::sort(g_log.begin(), g_log.end());
    EXPECT_EQ(g_log, (Strings{"mover+zone", "zone+mover"}));
    EXPECT_FALSE(TriggerLog::worldLockedInCallback) << "callbacks run after the Box2D step";

    g_log.clear();
    Step(3);
    EXPECT_TRUE(g_log.empty()) << "staying inside is not a new enter";

    mover->transform().SetPosition({4, 0, 0});
    Step();
    std::sort(g_log.begin(), g_log.end());
    EXPECT_EQ(g_log, (Strings{"mover-zone", "zone-mover"}));
}

// The circle sits on the child while the body and the logger sit on the parent. The ship receives
// the callback for its child's collider, yet the zone is handed the collider itself, so its line
// names hull and not ship.
TEST_F(Physics, ChildColliderReportsToItsRigidbodyObjectToo) {
    MakeLogged<BoxCollider2D>("zone", {0, 0}, true, Vector2(2, 2));
    GameObject* ship;
    {
        Runtime::BuildScope build(rt);
        ship = rt.CreateGameObject("ship");
        ship->transform().SetPosition({5, 0, 0});
        ship->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        ship->AddComponent<TriggerLog>();
        GameObject* hull = rt.CreateGameObject("hull", &ship->transform());
        hull->AddComponent<CircleCollider2D>(0.5f);
    }
    Step();
    ship->transform().SetPosition({0, 0, 0});
    Step();
    std::sort(g_log.begin(), g_log.end());
    EXPECT_EQ(g_log, (Strings{"ship+zone", "zone+hull"})) << "the ship hears its child's contact";
}

// Both colliders stay overlapped from the first step on, so every later event comes from a layer
// or matrix change alone. The pair is ignored, then allowed by layer 10, ended by going back to
// layer 9, and entered again once the matrix lets 8 and 9 meet.
TEST_F(Physics, LayerMatrixDecidesWhichPairsMeet) {
    auto* zone = MakeLogged<BoxCollider2D>("zone", {0, 0}, true, Vector2(2, 2));
    auto* mover = MakeLogged<CircleCollider2D>("mover", {5, 0}, false, 0.5f);
    zone->gameObject().SetLayer(8);
    mover->gameObject().SetLayer(9);
    Physics2D::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8), so the argument order must not matter.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8)) << "the matrix is symmetric";
    mover->transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(g_log.empty());

    // Moving the object to a layer that collides takes effect at the next sync.
    mover->gameObject().SetLayer(10);
    Step();
    // Two lines, because each side of the pair hears one enter.
    EXPECT_EQ(g_log.size(), 2u);

    g_log.clear();
    mover->gameObject().SetLayer(9);
    Step();
    std::sort(g_log.begin(), g_log.end());
    EXPECT_EQ(g_log, (Strings{"mover-zone", "zone-mover"})) << "refiltered contacts end";

    g_log.clear();
    Physics2D::IgnoreLayerCollision(8, 9, false);
    Step();
    EXPECT_EQ(g_log.size(), 2u) << "a matrix change refilters existing pairs";
}

TEST_F(Physics, ObjectDestroyedInsideTheCallbackIsSafe) {
    auto* zone = MakeLogged<BoxCollider2D>("zone", {0, 0}, true, Vector2(2, 2));
    // Destroy is deferred to the end of the frame, so the object is still alive while the rest of
    // this step's callbacks run. That is why "a+zone" is expected even though the zone's hook has
    // already asked for a to go.
    zone->GetComponent<TriggerLog>()->onEnter = [this](Collider2D& other) { rt.Destroy(&other.gameObject()); };
    auto* a = MakeLogged<CircleCollider2D>("a", {5, 0}, false, 0.5f);
    a->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(rt.Find("a"), nullptr);
    // The zone hears the enter, then the exit when the object goes at the end of the frame;
    // the object on its way out hears nothing more.
    std::sort(g_log.begin(), g_log.end());
    EXPECT_EQ(g_log, (Strings{"a+zone", "zone+a", "zone-a"}));
    g_log.clear();
    Step(2);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Physics, ColliderDisabledByAnEarlierCallbackOfTheSameStepGetsNoEnter) {
    // The zone spans x from -2 to 2. With a at 1 and b at -1, both of radius 0.5, each overlaps
    // the zone but they do not reach each other, so exactly two pairs could enter in this step.
    auto* zone = MakeLogged<BoxCollider2D>("zone", {0, 0}, true, Vector2(4, 2));
    auto* a = MakeLogged<CircleCollider2D>("a", {5, 0}, false, 0.5f);
    auto* b = MakeLogged<CircleCollider2D>("b", {-5, 0}, false, 0.5f);
    // Whichever enters first switches the other off before its enter is dispatched.
    zone->GetComponent<TriggerLog>()->onEnter = [&](Collider2D& other) {
        (&other == a ? static_cast<Collider2D*>(b) : a)->SetEnabled(false);
    };
    a->transform().SetPosition({1, 0, 0});
    b->transform().SetPosition({-1, 0, 0});
    Step();
    ASSERT_EQ(g_log.size(), 2u) << "one pair entered, the other neither entered nor left";
    // Which of the two goes first is left open, so the expected lines are built from what
    // happened. The letter a occurs in neither "zone" nor "b", so finding it in the first line
    // identifies the pair.
    const std::string first = g_log[0].find('a') != std::string::npos ? "a" : "b";
    std::sort(g_log.begin(), g_log.end());
    EXPECT_EQ(g_log, (Strings{first + "+zone", "zone+" + first}));
}

// Checks speed, height and angle after one second against closed formulas. With gravity scale 1
// the height is 10 - 9.81 * 0.0004 * 1275, about 4.997; the velocity is updated before the
// position, so the result is slightly lower than the continuous 5.095.
TEST_F(Physics, DynamicBodyFallsByItsGravityScaleAndSpins) {
    struct Case {
        float gravityScale;
        float angularVelocity;
    };
    for (const Case& c : {Case{1.0f, 90.0f}, Case{2.0f, -45.0f}, Case{0.0f, 0.0f}}) {
        GameObject* g;
        Rigidbody2D* rb;
        {
            Runtime::BuildScope build(rt);
            g = rt.CreateGameObject("rock");
            g->transform().SetPosition({0, 10, 3});
            g->AddComponent<CircleCollider2D>(0.5f);
            rb = g->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(c.gravityScale);
            rb->SetAngularVelocity(c.angularVelocity);
            // Any angular drag would slow the spin, and the angle after one second would no longer
            // equal the angular velocity in degrees.
            rb->SetAngularDrag(0.0f);
        }
        Step(50);  // one second
        SCOPED_TRACE(c.gravityScale);
        EXPECT_NEAR(rb->velocity().y, -9.81f * c.gravityScale, 1e-3f);
        // Semi-implicit Euler: y = 10 - g * dt^2 * (1 + ... + 50).
        EXPECT_NEAR(g->transform().position().y, 10.0f - 9.81f * c.gravityScale * 0.02f * 0.02f * 1275.0f, 1e-3f);
        EXPECT_FLOAT_EQ(g->transform().position().z, 3.0f) << "depth is kept";
        // DeltaAngle gives a signed difference, so a reported angle of 315 compares as -45.
        EXPECT_NEAR(Mathf::DeltaAngle(0.0f, g->transform().eulerAngles().z), c.angularVelocity, 0.05f);
        EXPECT_NEAR(rb->angularVelocity(), c.angularVelocity, 1e-3f);
        // The destroy takes effect at the end of the next frame, so this step removes the rock
        // before the next case creates one at the same place.
        rt.Destroy(g);
        Step();
    }
}

// Each case launches the mover at a ball without gravity and checks the push, the position and the
// velocity separately. Frozen axes are compared exactly, not within a tolerance: position and
// velocity on them must not drift at all.
TEST_F(Physics, FrozenAxesStayPutAndPushNothing) {
    namespace Freeze = RigidbodyConstraints2D;
    struct Case {
        std::uint32_t constraints;
        bool xFree, yFree;
    };
    for (const Case& c : {Case{Freeze::None, true, true}, Case{Freeze::FreezePositionX, false, true},
                          Case{Freeze::FreezePositionY, true, false}, Case{Freeze::FreezePosition, false, false}}) {
        SCOPED_TRACE(c.constraints);
        auto body = [&](const char* name, Vector2 at) {
            Runtime::BuildScope build(rt);
            GameObject* g = rt.CreateGameObject(name);
            g->transform().SetPosition(Vector3(at, 0.0f));
            g->AddComponent<CircleCollider2D>(0.5f);
            return g->AddComponent<Rigidbody2D>();
        };
        Rigidbody2D* mover = body("mover", {0, 10});
        mover->SetConstraints(c.constraints);
        mover->SetVelocity({20, 0});  // meets the ball in its first steps when free
        // Both circles have radius 0.5, so the gap is 0.2. At speed 20 a free mover covers 0.4 in
        // one step of 0.02, which closes the gap at once.
        Rigidbody2D* ball = body("ball", {1.2f, 10});
        ball->SetGravityScale(0.0f);
        Step(3);
        EXPECT_EQ(ball->velocity().x > 1.0f, c.xFree) << "a frozen axis does not push what is in its way";
        // Brings the total to 25 steps, half a second, long enough for gravity to move a free y
        // axis well away from 10.
        Step(22);
        const Vector3 at = mover->transform().position();
        EXPECT_EQ(at.x != 0.0f, c.xFree);
        EXPECT_EQ(at.y != 10.0f, c.yFree) << "gravity pulls a free axis only";
        if (!c.xFree) {
            EXPECT_EQ(mover->velocity().x, 0.0f);
        }
        if (!c.yFree) {
            EXPECT_EQ(mover->velocity().y, 0.0f);
        }
        rt.Destroy(&mover->gameObject());
        rt.Destroy(&ball->gameObject());
        Step();
    }
}

// Game code sets a ship's speed every frame: on a frozen axis that speed must not reach a body
// already touching it, though the step would undo the move afterwards.
TEST_F(Physics, AFrozenAxisPushesNothingItTouches) {
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        auto body = [&](const char* name, Vector2 at) {
            Runtime::BuildScope build(rt);
            GameObject* g = rt.CreateGameObject(name);
            g->transform().SetPosition(Vector3(at, 0.0f));
            g->AddComponent<CircleCollider2D>(0.5f);
            Rigidbody2D* rb = g->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(0.0f);
            return rb;
        };
        Rigidbody2D* mover = body("mover", {0, 0});
        mover->SetConstraints(frozen ? RigidbodyConstraints2D::FreezePositionX : RigidbodyConstraints2D::None);
        // The centres are 0.99 apart and the radii add up to 1, so the circles overlap slightly
        // and the first step already has a contact between them.
        Rigidbody2D* ball = body("ball", {0.99f, 0});
        Step();  // in contact from here on
        for (int i = 0; i < 3; ++i) {
            // Set again before every step, since the speed does not have to survive a step on a
            // frozen axis. The ball must stay below speed 1 in the frozen round even after three
            // such pushes.
            mover->SetVelocity({20, 0});
            Step();
        }
        EXPECT_EQ(ball->velocity().x > 1.0f, !frozen);
        rt.Destroy(&mover->gameObject());
        rt.Destroy(&ball->gameObject());
        Step();
    }
}

// The floor has a collider and no Rigidbody2D. Its top is at 0.5 and the crate's half height is
// 0.5, so the crate comes to rest with its centre near 1.0. The 0.03 leaves room for the small
// overlap the solver tolerates in a resting contact.
TEST_F(Physics, DynamicBodyTreatsTransformFollowingColliderAsAWall) {
    Make<BoxCollider2D>("floor", {0, 0}, 0, Vector2(10, 1));
    Rigidbody2D* rb;
    {
        Runtime::BuildScope build(rt);
        GameObject* g = rt.CreateGameObject("crate");
        g->transform().SetPosition({0, 2, 0});
        g->AddComponent<BoxCollider2D>(Vector2(1, 1));
        rb = g->AddComponent<Rigidbody2D>();
    }
    Step(150);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.03f) << "resting on the floor";
    EXPECT_NEAR(rt.Find("floor")->transform().position().y, 0.0f, 1e-6f) << "the floor did not move";
}

TEST_F(Physics, ARuntimeMadeAgainAtTheSameAddressStepsItsWorldOnce) {
    // An optional stores its value in place, so emplace builds each Runtime in the same memory.
    // Anything still keyed by the address of the first one would be mistaken for the second.
    std::optional<Runtime> other;
    for (int round = 0; round < 2; ++round) {
        other.emplace();  // the same address both rounds
        Rigidbody2D* rb;
        {
            Runtime::BuildScope build(*other);
            GameObject* g = other->CreateGameObject("rock");
            g->AddComponent<CircleCollider2D>();
            rb = g->AddComponent<Rigidbody2D>();
        }
        for (int i = 0; i < 50; ++i) other->Frame(0.02);
        // One second of gravity gives -9.81. A world stepped twice per frame would reach about
        // twice that speed.
        EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f) << "round " << round;
        other.reset();
    }
}

// The counter is static and sums the hits over all objects that carry this component. Crowd::SetUp
// sets it back to zero.
struct CrowdHits : Component {
    void OnParticleCollision(GameObject&) override { ++count; }
    static inline int count = 0;
};

// A crowd that ignores itself, as enemies do: packed trigger circles moved by their
// transforms, a shield they fly into, outer bounds, a gun whose particles hit them.
struct Crowd : Physics {
    // The thirty members form a grid of ten columns and three rows spaced 0.13 apart. With a
    // radius of 0.4 most neighbours overlap heavily, which is what makes pairs inside the crowd
    // costly if they are not ruled out early.
    static constexpr int kCrowd = 30, kEnemy = 9, kShield = 10, kBounds = 12;
    void SetUp() override {
        // The base setup resets the shared physics settings and the log, so it must run before the
        // layer pairs below are ignored.
        Physics::SetUp();
        CrowdHits::count = 0;
        Physics2D::IgnoreLayerCollision(kEnemy, kEnemy);
        // The shield ends at x = 5, exactly where the bounds begin, so without this the two could
        // form a pair of their own and add lines to the log.
        Physics2D::IgnoreLayerCollision(kShield, kBounds);
        shield = MakeLogged<BoxCollider2D>("shield", {0, -3}, true, Vector2(10, 1));
        shield->gameObject().SetLayer(kShield);
        bounds = MakeLogged<BoxCollider2D>("bounds", {6, 0}, true, Vector2(2, 20));
        bounds->gameObject().SetLayer(kBounds);
        for (int i = 0; i < kCrowd; ++i) {
            auto* c =
                MakeLogged<CircleCollider2D>("e" + std::to_string(i), {0.13f * (i % 10), 0.13f * (i / 10)}, true, 0.4f);
            c->gameObject().SetLayer(kEnemy);
            c->gameObject().AddComponent<CrowdHits>();
            crowd.push_back(c);
        }
    }
    // Only transforms change here; callbacks for the move wait for the next step.
    void MoveCrowd(Vector2 by) {
        for (CircleCollider2D* c : crowd) c->transform().Translate(Vector3(by, 0));
    }
    // Steps once and checks that no pair of the crowd reached the filter or made a contact.
    void StepAndCheck(const std::string& when) {
        SCOPED_TRACE(when);
        Step();
        const PhysicsWorld& world = PhysicsWorld::Current();
        // Thirty members against the shield and the bounds make at most 60 pairs. The crowd has
        // 435 pairs within itself, so even a modest share of those reaching the filter would break
        // the limit.
        EXPECT_LE(world.lastStep().filteredPairs + world.lastStep().crowdTests, 2 * kCrowd)
            << "only pairs with the shield or bounds are looked at";
        EXPECT_LE(world.lastStep().movingFollowers, 2) << "the crowd costs the solver nothing";
        // Box2D lists a contact as soon as the bounding boxes of two fixtures overlap, before they
        // touch. This therefore catches pairs that would not yet have produced a callback.
        for (b2Contact* k = PhysicsWorld::Current().box2d()->GetContactList(); k; k = k->GetNext()) {
            // The user data is read back as a Collider2D pointer, so the integer stored there must
            // come from a pointer of that same type, not from one to a derived class.
            auto* ca = reinterpret_cast<Collider2D*>(k->GetFixtureA()->GetUserData().pointer);
            auto* cb = reinterpret_cast<Collider2D*>(k->GetFixtureB()->GetUserData().pointer);
            EXPECT_FALSE(ca->gameObject().layer() == kEnemy && cb->gameObject().layer() == kEnemy)
                << ca->name() << " and " << cb->name() << " have a contact";
        }
        // The log is not cleared here, so lines from earlier steps that the test has left in it
        // are checked again.
        for (const std::string& line : g_log) {
            EXPECT_TRUE(line.find("shield") != std::string::npos || line.find("bounds") != std::string::npos)
                << "a callback between two of the crowd: " << line;
        }
    }
    Collider2D* shield;
    Collider2D* bounds;
    std::vector<CircleCollider2D*> crowd;
};

TEST_F(Crowd, PairsWithinTheCrowdAreNeverMadeWhileShieldBoundsAndQueriesStillMeetIt) {
    // Ten moves of 0.07 take the lowest row from 0 to -0.7. Its circles then reach down to -1.1,
    // still clear of the shield's top at -2.5.
    for (int i = 0; i < 10; ++i) {
        MoveCrowd({0.0f, -0.07f});  // shuffles through the tree without reaching the shield
        StepAndCheck("drifting, step " + std::to_string(i));
    }
    EXPECT_TRUE(g_log.empty());
    // The query reaches centres up to 0.7 + 0.4 = 1.1 away, and the farthest member's centre is
    // about 0.61 from the query point, so all thirty must be returned.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.6f, -0.57f}, 0.7f, LayerMask(1u << kEnemy)).size(),
              static_cast<std::size_t>(kCrowd))
        << "queries find every one of the crowd";
    // A gun below the crowd: its particles stop at the first of the crowd they meet.
    ParticleSystem* gun;
    {
        Runtime::BuildScope build(rt);
        GameObject* g = rt.CreateGameObject("gun");
        g->transform().SetPosition({0.5f, -8, 0});
        g->transform().SetRotation(Euler(-90, 0, 0));  // +z up the screen
        gun = g->AddComponent<ParticleSystem>();
        // With no automatic play and an emission rate of zero, only the Emit call creates
        // particles, so the hit count can be compared with exactly four.
        gun->main.playOnAwake = false;
        gun->main.startLifetime = 10.0f;
        gun->main.startSpeed = 20.0f;
        gun->main.simulationSpace = ParticleSystemSimulationSpace::World;
        gun->emission.rateOverTime = 0.0f;
        gun->shape.enabled = false;
        gun->collision.enabled = true;
        // The shield lies between the gun and the crowd. Leaving its layer out of this mask lets
        // the particles pass through it.
        gun->collision.collidesWith = LayerMask(1u << kEnemy);
    }
    gun->Emit(4);
    // The crowd's lower edge is about 6.9 above the gun, some 0.35 seconds at speed 20, and thirty
    // steps last 0.6. The lifetime is 10 seconds, so a count of zero means the particles ended by
    // collision and not by age.
    Step(30);
    EXPECT_EQ(gun->particleCount(), 0) << "every bullet hit one of the crowd";
    EXPECT_EQ(CrowdHits::count, 4);
    const Vector2 point(0.05f, -0.7f);
    // Counts the members over the point straight from transforms and radii, giving a result to
    // compare with the query that does not go through the physics world.
    const auto under = std::count_if(crowd.begin(), crowd.end(), [&](CircleCollider2D* c) {
        return glm::length(Vector2(c->transform().position()) - point) < c->radius();
    });
    EXPECT_EQ(Physics2D::OverlapPointAll(point, LayerMask(1u << kEnemy)).size(), static_cast<std::size_t>(under));

    MoveCrowd({0.0f, -1.8f});  // every row reaches past the shield's top edge at -2.5
    StepAndCheck("into the shield");
    std::sort(g_log.begin(), g_log.end());
    Strings expected;
    for (int i = 0; i < kCrowd; ++i) {
        expected.push_back("e" + std::to_string(i) + "+shield");
        expected.push_back("shield+e" + std::to_string(i));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(g_log, expected) << "every one of the crowd enters the shield, and the shield hears each";

    g_log.clear();
    // The rows end up at y = 0.5 and above, clear of the shield, and the columns run from x = 5 to
    // 6.17, inside the bounds' 5 to 7.
    MoveCrowd({5.0f, 3.0f});  // out of the shield, into the bounds
    StepAndCheck("into the bounds");
    const auto count = [&](const std::string& part) {
        return std::count_if(g_log.begin(), g_log.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // Each of the three patterns matches only one side's wording: members entering the bounds,
    // members leaving the shield, and the bounds hearing the members.
    EXPECT_EQ(count("+bounds"), kCrowd);
    EXPECT_EQ(count("-shield"), kCrowd);
    EXPECT_EQ(count("bounds+"), kCrowd);
}

// The log is deliberately compared unsorted. Pairs follow the creation order of their objects, not
// the order in which they rejoined the world or were moved, and within a pair the shield comes
// first because it was created before the others.
TEST_F(Crowd, ACallbacksOfOneStepGoInTheCreationOrderOfTheirPairs) {
    // e0 joins the world again after e1, and the probe meets the shield through Box2D itself.
    crowd[0]->gameObject().SetActive(false);
    crowd[0]->gameObject().SetActive(true);
    auto* probe = MakeLogged<CircleCollider2D>("probe", {-4, 5}, true, 0.2f);
    // Nothing touches the shield yet. The log is not cleared afterwards, so the final comparison
    // also shows that switching e0 off and on left no lines.
    Step();
    probe->transform().SetPosition({-4, -3, 0});
    crowd[1]->transform().SetPosition({-2, -3, 0});
    crowd[0]->transform().SetPosition({0, -3, 0});
    Step();
    EXPECT_EQ(g_log, (Strings{"shield+e0", "e0+shield", "shield+e1", "e1+shield", "shield+probe", "probe+shield"}));
}

// A pair of the crowd ends when either side goes, as Box2D ends its own contacts: at once
// for a switch, at the end of the frame for a destroy, and the side that goes hears nothing.
struct CrowdEnd {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; they
    // reach the objects through the fixture passed in.
    void (*act)(Crowd&);
    Strings expected;
};
struct CrowdEnds : Crowd, ::testing::WithParamInterface<CrowdEnd> {};

TEST_P(CrowdEnds, APairEndsWhenEitherSideGoes) {
    crowd[0]->transform().SetPosition({0, -3, 0});
    Step();
    ASSERT_EQ(g_log, (Strings{"shield+e0", "e0+shield"}));
    g_log.clear();
    GetParam().act(*this);
    Step();  // a destroy takes effect at the end of this frame
    std::sort(g_log.begin(), g_log.end());
    EXPECT_EQ(g_log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, CrowdEnds,
    ::testing::Values(
        CrowdEnd{"destroy the member", [](Crowd& t) { t.rt.Destroy(&t.crowd[0]->gameObject()); }, {"shield-e0"}},
        CrowdEnd{"switch the member off", [](Crowd& t) { t.crowd[0]->gameObject().SetActive(false); }, {"shield-e0"}},
        CrowdEnd{"destroy the shield", [](Crowd& t) { t.rt.Destroy(&t.shield->gameObject()); }, {"e0-shield"}},
        CrowdEnd{"switch the shield's collider off", [](Crowd& t) { t.shield->SetEnabled(false); }, {"e0-shield"}}),
    [](const ::testing::TestParamInfo<CrowdEnd>& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "destroy the
        // shield" becomes "destroy_the_shield". The cast to unsigned char matters because isalnum
        // is undefined for negative values other than EOF.
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// The reverse of the crowd's usual setup: once its layer may meet itself, all thirty members count
// as moving followers next to the shield and the bounds, 32 in total.
TEST_F(Crowd, TheCrowdSitsOnMovingBodiesAgainWhenItMeetsItself) {
    Step();
    Physics2D::IgnoreLayerCollision(kEnemy, kEnemy, false);
    Step();
    std::size_t overlapping = 0;
    // Visits ordered pairs, so each overlapping pair is counted twice. That matches the log, where
    // both sides write their own enter line.
    for (CircleCollider2D* a : crowd) {
        for (CircleCollider2D* b : crowd) {
            const float d = glm::length(Vector2(a->transform().position() - b->transform().position()));
            overlapping += a != b && d < a->radius() + b->radius() ? 1 : 0;
        }
    }
    EXPECT_GT(overlapping, 0u);
    EXPECT_EQ(g_log.size(), overlapping) << "every overlapping pair of the crowd enters once the matrix lets it meet";
    EXPECT_EQ(PhysicsWorld::Current().lastStep().movingFollowers, kCrowd + 2);
}

// One of the crowd (a trigger) and a solid follower of the crowd's layer, which Box2D keeps
// on a static body, are moved onto a trigger rock that has fallen asleep.
TEST_F(Crowd, ASleepingBodyStillMeetsWhatIsMovedOntoIt) {
    // Shares the crowd's layer, which ignores itself, so parking e0 on the same spot at (-9, -9)
    // later creates no pair between them.
    auto* wall = MakeLogged<BoxCollider2D>("wall", {-9, -9}, false, Vector2(0.5f, 0.5f));
    wall->gameObject().SetLayer(kEnemy);
    Rigidbody2D* rock;
    {
        Runtime::BuildScope build(rt);
        GameObject* g = rt.CreateGameObject("rock");
        g->transform().SetPosition({-6, 5, 0});
        g->AddComponent<CircleCollider2D>(0.5f)->SetIsTrigger(true);
        g->AddComponent<TriggerLog>();
        rock = g->AddComponent<Rigidbody2D>();
        rock->SetGravityScale(0.0f);
    }
    for (Collider2D* mover : {static_cast<Collider2D*>(crowd[0]), static_cast<Collider2D*>(wall)}) {
        SCOPED_TRACE(mover->name());
        g_log.clear();
        // Sixty steps are 1.2 seconds, longer than the half second of rest Box2D asks for before a
        // body may sleep. The second round needs this wait again, because the first mover has
        // disturbed the rock.
        Step(60);
        ASSERT_FALSE(rock->IsAwake()) << "the rock has fallen asleep";
        mover->transform().SetPosition({-6, 5.2f, 0});
        Step(2);
        // The rock's own line must appear exactly once: none would mean the sleeping body missed
        // the arrival, and two would mean a repeated enter over the two steps.
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "rock+" + mover->name()), 1);
        mover->transform().SetPosition({-9, -9, 0});
        Step(2);
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "rock-" + mover->name()), 1) << "and sees it leave";
    }
}

// Fifty bodies stepped five times would leave some measurable time in the profile if a clock were
// read, so exact zeros are a meaningful check.
TEST(Box2DProfile, StepsAreNotTimed) {
    Runtime rt;
    {
        Runtime::BuildScope build(rt);
        for (int i = 0; i < 50; ++i) {
            GameObject* g = rt.CreateGameObject("rock");
            g->transform().SetPosition({static_cast<float>(i), 0, 0});
            g->AddComponent<CircleCollider2D>();
            g->AddComponent<Rigidbody2D>();
        }
    }
    for (int i = 0; i < 5; ++i) rt.Frame(0.02);
    const b2Profile& profile = PhysicsWorld::Current().box2d()->GetProfile();
    EXPECT_EQ(profile.step, 0.0f) << "Box2D's own timers are replaced by ones that read no clock";
    EXPECT_EQ(profile.solve, 0.0f);
}

// ---------------------------------------------------------------- queries

struct Queries : Physics {
    void SetUp() override {
        Physics::SetUp();
        // The names have to be set after the base SetUp, which resets them; GetMask in the tests
        // depends on them.
        LayerMask::SetLayerName(8, "Enemy");
        LayerMask::SetLayerName(9, "Shield");
        box = Make<BoxCollider2D>("box", {0, 0}, 8, Vector2(2, 1));  // x -1..1, y -0.5..0.5
        circle = Make<CircleCollider2D>("circle", {3, 0}, 9, 0.5f);  // x 2.5..3.5
        triangle = Make<PolygonCollider2D>("triangle", {-3, 0}, 8,
                                           std::vector<Vector2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
        // This and the next box lie at the origin under the first box. The buffer test notices if
        // either is returned, since both were created before its own circles and would take their
        // places in the buffer.
        Make<BoxCollider2D>("inactive", {0, 0}, 8, Vector2(1, 1))->gameObject().SetActive(false);
        Make<BoxCollider2D>("disabled", {0, 0}, 8, Vector2(1, 1))->SetEnabled(false);
    }
    BoxCollider2D* box;
    CircleCollider2D* circle;
    PolygonCollider2D* triangle;
};

TEST_F(Queries, ShapesUseFullSizesMasksAndSkipInactive) {
    const std::uint32_t all = Physics2D::AllLayers;
    const std::uint32_t shield = LayerMask::GetMask("Shield");
    struct Case {
        const char* what;
        std::vector<Collider2D*> hits;
        Strings expected;
    };
    // All queries run while this array is being built, before the first comparison. Names are
    // expected in creation order, so the box comes before the circle. For example, a circle at
    // 1.75 with radius 0.9 spans 0.85 to 2.65 and reaches both the box edge at 1 and the circle
    // edge at 2.5.
    const Case cases[] = {
        {"point inside the box", Physics2D::OverlapPointAll({0.9f, 0.4f}, all), {"box"}},
        {"point just outside the box", Physics2D::OverlapPointAll({1.1f, 0}, all), {}},
        {"point in the triangle", Physics2D::OverlapPointAll({-3, 0.2f}, all), {"triangle"}},
        {"point beside the triangle's tip", Physics2D::OverlapPointAll({-2.6f, 0.3f}, all), {}},
        {"small circle between", Physics2D::OverlapCircleAll({1.5f, 0}, 0.4f, all), {}},
        {"circle reaching the box", Physics2D::OverlapCircleAll({1.5f, 0}, 0.6f, all), {"box"}},
        {"circle reaching both", Physics2D::OverlapCircleAll({1.75f, 0}, 0.9f, all), {"box", "circle"}},
        {"mask of one layer", Physics2D::OverlapCircleAll({1.75f, 0}, 0.9f, shield), {"circle"}},
        {"no layers", Physics2D::OverlapCircleAll({0, 0}, 10.0f, 0u), {}},
        // A 1 x 1 box at x = 1.8 spans 1.3..2.3: between the two (a half-size mix-up would hit both).
        {"box between", Physics2D::OverlapBoxAll({1.8f, 0}, {1, 1}, 0, all), {}},
        {"thin box upright", Physics2D::OverlapBoxAll({1.6f, 0}, {0.2f, 2}, 0, all), {}},
        {"thin box turned flat", Physics2D::OverlapBoxAll({1.6f, 0}, {0.2f, 2}, 90, all), {"box", "circle"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Names(c.hits), c.expected) << c.what;

    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    // The circle at (3, 0) is on the Shield layer, so a mask of Enemy alone must not find it.
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 0.1f, LayerMask::GetMask("Enemy")), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({-3, 0}, {0.5f, 0.5f}, 45.0f), triangle);
}

// The origin is covered by the box and all five new circles, whose offsets of at most 0.3 are
// below their radius of 0.5. A buffer of three must receive the first three in creation order, and
// the return value is the number stored, not the number overlapping.
TEST_F(Queries, BufferKeepsCreationOrderAndReportsWhatItStored) {
    // Five more at the origin, created in an order unrelated to their position in space.
    std::vector<Collider2D*> made;
    // All five share a name, so the checks below compare pointers and not names.
    for (float x : {0.3f, -0.3f, 0.1f, -0.1f, 0.0f}) made.push_back(Make<CircleCollider2D>("c", {x, 0}, 8, 0.5f));
    std::array<Collider2D*, 3> buffer{};
    const int n = Physics2D::OverlapCircle({0, 0}, 0.05f, buffer, LayerMask::GetMask("Enemy"));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(buffer[0], box);
    EXPECT_EQ(buffer[1], made[0]);
    EXPECT_EQ(buffer[2], made[1]);

    std::array<Collider2D*, 16> big{};
    // Six is the box plus the five circles; the inactive and the disabled box at the same spot
    // must not be counted.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.05f, big), 6);
    const std::vector<Collider2D*> all = Physics2D::OverlapCircleAll({0, 0}, 0.05f);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), big.begin()));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, std::span<Collider2D*>()), 0) << "an empty buffer stores nothing";
}

TEST_F(Queries, SeeTransformMovesAndShapeChangesWithoutAStep) {
    // Moving the circle away first matters for the checks further down: at its old place it
    // covered x from 2.5 to 3.5 and would have answered at (2.9, 0) in place of the box.
    circle->transform().SetPosition({10, 10, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 10}), circle);
    circle->transform().SetLocalScale({4, 4, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 10}), circle) << "radius 0.5 scaled by 4";
    // A full width of 6 spans -3 to 3, so 2.9 is just inside. After the quarter turn the long side
    // lies along y and the box covers only -0.5 to 0.5 in x.
    box->SetSize({6, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0}), box);
    box->transform().SetRotation(Euler(0, 0, 90));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2.9f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0}), nullptr);
}

// The setting acts on queries as a whole and is switched back by the fixture's reset of the
// physics settings.
TEST_F(Queries, TriggersAreFoundUnlessSwitchedOff) {
    circle->SetIsTrigger(true);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), circle);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
}

TEST_F(Queries, ConcavePolygonIsExact) {
    // An L: the notch at (0.5, 0.5) is outside.
    auto* l = Make<PolygonCollider2D>("L", {10, 0}, 0,
                                      std::vector<Vector2>{{0, 0}, {1, 0}, {1, 0.4f}, {0.4f, 0.4f}, {0.4f, 1}, {0, 1}});
    EXPECT_EQ(Physics2D::OverlapPoint({10.2f, 0.8f}), l);
    EXPECT_EQ(Physics2D::OverlapPoint({10.8f, 0.2f}), l);
    EXPECT_EQ(Physics2D::OverlapPoint({10.7f, 0.7f}), nullptr);
    // An edge of the convex hull, from (1, 0.4) to (0.4, 1), runs through this very point, so the
    // small circle would hit a shape filled out to its hull. The real L is 0.3 away and is missed.
    EXPECT_EQ(Physics2D::OverlapCircleAll({10.7f, 0.7f}, 0.1f).size(), 0u);
}

TEST_F(Queries, LayerNamesAndBadInput) {
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Shield");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Shield").value, (1u << 8) | (1u << 9));
    // An unknown name adds no bit and logs a warning; the names that are known still count.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Missing").value, 1u << 8);
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "Missing"));
    // A query position that is not a number yields an empty result.
    EXPECT_EQ(Physics2D::OverlapCircleAll({std::nanf(""), 0}, 1.0f).size(), 0u);
    // Layers run from 0 to 31, so 32 is one past the end and is reported as an error.
    Physics2D::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "0 to 31"));
    // A degenerate shape is left out with a warning, never handed to Box2D.
    auto* flat = Make<BoxCollider2D>("flat", {20, 0}, 0, Vector2(1, 1));
    // A zero x scale flattens the box to no width. The query is made without a step, so the
    // warning must already be logged by the time it returns.
    flat->transform().SetLocalScale({0, 1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), nullptr);
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "degenerate"));
}

}  // namespace
