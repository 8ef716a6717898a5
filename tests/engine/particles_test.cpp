/*
 * Runs particle systems inside a real runtime, frame by frame, and checks what they emit, how they
 * play and stop, what they hit and what they draw. The Particles fixture owns the runtime and
 * makes systems that stay idle until a test sets a rate, adds bursts or calls Emit; ParticleHits
 * adds a gun and targets on a named layer. A test changes the settings first, then plays or emits,
 * then lets time pass through Seconds and reads the counts or positions. Layer names, physics
 * settings and the random sequence are shared beyond one runtime, so the code sets or resets them
 * where it depends on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Counts the particles that hit its object, and which system they came from.
class HitCounter : public Component {
public:
    // Called once for each hit; from keeps only the latest system.
    void OnParticleCollision(GameObject& system) override {
        ++hits;
        from = &system;
    }
    int hits = 0;
    GameObject* from = nullptr;
};

struct Particles : ::testing::Test {
    void SetUp() override {
        // 1/64 s steps are exact in binary, so emission counts come out exact.
        rt.SetFixedDeltaTime(1.0f / 64.0f);
        Physics2D::ResetSettings();
    }
    // Turns seconds into whole frames, rounding to the nearest: 0.25 gives 16 and 0.1 gives 6 (6.4
    // rounded), so that one is really 0.09375 s. Each frame is as long as the fixed step.
    void Seconds(float s) {
        const int steps = static_cast<int>(s * 64.0f + 0.5f);
        for (int i = 0; i < steps; ++i) rt.Frame(1.0 / 64.0);
    }
    // A system that emits nothing by itself unless told to; particles leave along +z.
    ParticleSystem* MakeSystem(const std::string& name, Transform* parent = nullptr) {
        Runtime::BuildScope build(rt);
        GameObject* g = rt.CreateGameObject(name, parent);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        // Longer than any test here runs, so no particle dies of age unless the test shortens
        // this.
        ps->main.startLifetime = 100.0f;
        ps->main.startSpeed = 0.0f;
        ps->main.maxParticles = 10000;
        ps->emission.rateOverTime = 0.0f;
        ps->shape.enabled = false;
        return ps;
    }
    Runtime rt;
};

TEST_F(Particles, RateAndBurstsEmitExactCounts) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        float seconds;
        int expected;
    };
    // Worked through with a loop of 1 s: after 1.25 s the bursts have given 5 + 3 and then 5 again
    // at the start of the second loop, 13 in all. The repeated burst fires 2 particles three
    // times, at 0.25, 0.375 and 0.5 s, which makes 6.
    const Case cases[] = {
        {"rate only", 32, {}, 1.0f, 32},
        {"rate, half a second", 32, {}, 0.5f, 16},
        {"burst at the start", 0, {{0.0f, 5}}, 0.25f, 5},
        {"two bursts", 0, {{0.0f, 5}, {0.5f, 3}}, 0.75f, 8},
        {"bursts again next loop", 0, {{0.0f, 5}, {0.5f, 3}}, 1.25f, 13},
        {"repeated burst", 0, {{0.25f, 2, 3, 0.125f}}, 1.0f, 6},
        {"rate and burst", 32, {{0.5f, 10}}, 1.0f, 42},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem(c.what);
        ps->main.duration = 1.0f;
        ps->emission.rateOverTime = c.rate;
        ps->emission.bursts = c.bursts;
        ps->Play();
        Seconds(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
        // Every row uses a system of its own, so no count carries over to the next.
        rt.Destroy(&ps->gameObject());
    }
}

TEST_F(Particles, MaxParticlesCapsTheSystem) {
    ParticleSystem* ps = MakeSystem("capped");
    // The burst asks for 20 and gets 7. The cap also holds for a direct Emit, and what does not
    // fit is dropped without an error.
    ps->main.maxParticles = 7;
    ps->emission.bursts = {{0.0f, 20}};
    ps->Play();
    Seconds(0.1f);
    EXPECT_EQ(ps->particleCount(), 7);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = MakeSystem("short");
    ps->main.startLifetime = 0.5f;
    ps->Emit(4);
    // 31 of the 32 steps in half a second. All four must still live here and be gone after one
    // more step, so a particle dies in the step in which its age reaches the lifetime.
    Seconds(0.5f - 1.0f / 64.0f);
    EXPECT_EQ(ps->particleCount(), 4);
    Seconds(1.0f / 64.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, StopEmittingLetsParticlesLiveStopAndClearRemovesThem) {
    ParticleSystem* a = MakeSystem("a");
    ParticleSystem* b = MakeSystem("b");
    for (ParticleSystem* ps : {a, b}) {
        ps->main.startLifetime = 0.5f;
        // One particle per step.
        ps->emission.rateOverTime = 64;
        ps->Play();
        EXPECT_TRUE(ps->IsPlaying());
    }
    Seconds(0.25f);
    const int before = a->particleCount();
    ASSERT_GT(before, 0);
    a->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    b->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->IsAlive());
    EXPECT_EQ(a->particleCount(), before);
    EXPECT_EQ(b->particleCount(), 0);
    EXPECT_FALSE(b->IsAlive());
    // 0.625 s in all: particles from the first 0.125 s have passed their 0.5 s and the later ones
    // have not. Another 0.25 s takes the clock beyond 0.75 s, when the last one dies.
    Seconds(0.375f);
    EXPECT_LT(a->particleCount(), before) << "no new ones, and the oldest died";
    EXPECT_EQ(b->particleCount(), 0);
    Seconds(0.25f);
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_FALSE(a->IsAlive());

    // Playing again starts a new cycle; Clear leaves emission running.
    a->Play();
    // 0.25 s at 64 a second gives 16, with nothing left over from the first run.
    Seconds(0.25f);
    EXPECT_EQ(a->particleCount(), 16);
    a->Clear();
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_TRUE(a->IsPlaying());
    Seconds(0.25f);
    EXPECT_EQ(a->particleCount(), 16);
}

TEST_F(Particles, ChildrenFollowPlayStopAndClear) {
    ParticleSystem* parent = MakeSystem("parent");
    ParticleSystem* child = MakeSystem("child", &parent->transform());
    ParticleSystem* grandchild = MakeSystem("grandchild", &child->transform());
    for (ParticleSystem* ps : {parent, child, grandchild}) ps->emission.rateOverTime = 64;

    // The flag says whether the children are included. It is on by default, and then the call
    // reaches the grandchild too, not just the direct child.
    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    Seconds(0.25f);
    EXPECT_EQ(grandchild->particleCount(), 16);

    parent->Stop(false);
    parent->Clear(false);
    // The parent itself has stopped and is empty by now. IsAlive looks at the children as well
    // unless it is passed false, so code that waits for an effect to end gets a different answer
    // from each form.
    EXPECT_TRUE(parent->IsAlive()) << "its children still emit";
    EXPECT_FALSE(parent->IsAlive(false));
    parent->Stop();
    EXPECT_FALSE(grandchild->IsPlaying());
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_EQ(grandchild->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(Particles, SimulationSpeedScalesEmissionAndMotion) {
    ParticleSystem* normal = MakeSystem("normal");
    ParticleSystem* fast = MakeSystem("fast");
    // Half a second of frames counts as a full second for this system, so it emits 32 instead of
    // 16 and its particle travels 1.0 instead of 0.5.
    fast->main.simulationSpeed = 2.0f;
    for (ParticleSystem* ps : {normal, fast}) {
        ps->main.startSpeed = 1.0f;
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        // Emitted before the rate is set and the system plays, so this particle is the oldest and
        // sits at index 0 when the positions are read below.
        ps->Emit(1);
        ps->emission.rateOverTime = 32;
        ps->Play();
    }
    Seconds(0.5f);
    EXPECT_EQ(normal->particleCount(), 1 + 16);
    EXPECT_EQ(fast->particleCount(), 1 + 32);
    // The emitted-first particle left along +z at speed 1.
    EXPECT_NEAR(normal->particles()[0].position.z, 0.5f, 1e-4f);
    EXPECT_NEAR(fast->particles()[0].position.z, 1.0f, 1e-4f);
}

TEST_F(Particles, FrozenWhileTheTimeScaleIsZeroAndWhilePaused) {
    ParticleSystem* ps = MakeSystem("frozen");
    ps->main.startSpeed = 1.0f;
    ps->emission.rateOverTime = 32;
    ps->Play();
    Seconds(0.25f);
    const int count = ps->particleCount();
    const float z = ps->particles()[0].position.z;
    rt.SetTimeScale(0.0f);
    // The 64 frames do run, but game time stands still. The position can therefore be compared
    // exactly, without a tolerance.
    Seconds(1.0f);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles()[0].position.z, z);
    rt.SetTimeScale(1.0f);
    ps->Pause();
    Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    Seconds(0.25f);
    // 0.25 s at 32 a second adds 8 to the particles kept through the pause. A restart that cleared
    // them would give only 8.
    EXPECT_EQ(ps->particleCount(), count + 8) << "resumed, not restarted";
}

TEST_F(Particles, NonLoopingSystemStopsAfterItsLastParticle) {
    ParticleSystem* ps = MakeSystem("once");
    ps->main.looping = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.25f;
    ps->emission.rateOverTime = 64;
    ps->main.playOnAwake = true;
    // The system was enabled before playOnAwake was set, so it takes a switch off and on again for
    // the flag to act.
    ps->gameObject().SetActive(false);
    ps->gameObject().SetActive(true);  // plays on enable
    EXPECT_TRUE(ps->IsPlaying());
    Seconds(0.5f);
    // Emission ends with the duration at 0.5 s, but the system counts as playing until its last
    // particles, which live 0.25 s more, are gone.
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "still playing out its particles";
    Seconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    ps->gameObject().SetActive(false);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, EffectsDoNotShiftTheGameRandomSequence) {
    // Takes the second number after seed 7 as the reference, then repeats the same two draws with
    // an effect running in between. If particles drew from the game's sequence, the second number
    // would differ.
    Random::InitState(7);
    Random::value();
    const float expected = Random::value();
    Random::InitState(7);
    Random::value();
    ParticleSystem* ps = MakeSystem("sparks");
    // The sphere shape and the speed range both need random numbers; a system with fixed values
    // could pass without drawing any.
    ps->shape.enabled = true;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->main.startSpeed = MinMaxFloat(1.0f, 3.0f);
    ps->Emit(50);
    Seconds(0.25f);
    EXPECT_EQ(Random::value(), expected);
}

// Each runtime's effects start from the same place, whatever an earlier runtime drew.
TEST(ParticleStream, EveryRuntimeStartsItsEffectsFromTheSameDraws) {
    // The argument is how many times 20 particles are emitted. Each call has a runtime of its own,
    // gone again on return, and the speeds are read before any frame has run.
    auto sparks = [](int emitTwice) {
        Runtime rt;
        GameObject* g = nullptr;
        {
            Runtime::BuildScope build(rt);
            g = rt.CreateGameObject("sparks");
        }
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSpeed = MinMaxFloat(1.0f, 3.0f);
        ps->emission.rateOverTime = 0.0f;
        for (int i = 0; i < emitTwice; ++i) ps->Emit(20);
        std::vector<float> speeds;
        // The length of the velocity is the random start speed between 1 and 3, so the list shows
        // which numbers were drawn.
        for (const auto& p : ps->particles()) speeds.push_back(glm::length(p.velocity));
        return speeds;
    };
    const std::vector<float> first = sparks(1);
    // Draws three times as many numbers. If the stream belonged to the process, the next call
    // would start at another place and its speeds would differ from the first.
    sparks(3);  // a busier runtime in between
    EXPECT_EQ(sparks(1), first) << "a runtime's particles do not continue another's random stream";
}

// ---------------------------------------------------------------- collisions

struct ParticleHits : Particles {
    void SetUp() override {
        Particles::SetUp();
        // The name has to exist before GetMask looks it up below. Layer names are static, so
        // TearDown resets them for the other tests.
        LayerMask::SetLayerName(8, "Enemy");
        gun = MakeSystem("gun");
        // Three units below the origin; at speed 10 a particle gets back to y = 0 after 0.3 s.
        gun->transform().SetPosition({0, -3, 0});
        gun->transform().SetRotation(Euler(-90, 0, 0));  // +z now points up the screen
        gun->main.simulationSpace = ParticleSystemSimulationSpace::World;
        gun->main.startSpeed = 10.0f;
        gun->main.startSize = 0.1f;
        gun->collision.enabled = true;
        gun->collision.collidesWith = LayerMask::GetMask("Enemy");
    }
    void TearDown() override { LayerMask::ResetLayerNames(); }
    // A trigger box on layer 8, the one the gun hits, unless the test passes another. The counter
    // goes on the same object as the collider, as that is the object told of the hit.
    HitCounter* Target(const std::string& name, Vector2 at, Vector2 size, int layer = 8) {
        Runtime::BuildScope build(rt);
        GameObject* g = rt.CreateGameObject(name);
        g->SetLayer(layer);
        g->transform().SetPosition(Vector3(at, 0));
        g->AddComponent<BoxCollider2D>(size)->SetIsTrigger(true);
        return g->AddComponent<HitCounter>();
    }
    ParticleSystem* gun;
};

TEST_F(ParticleHits, EachParticleHitsTheFirstColliderOnceAndDies) {
    HitCounter* front = Target("front", {0, 0}, {2, 0.5f});
    HitCounter* back = Target("back", {0, 1}, {2, 0.5f});
    gun->Emit(5);
    // The particles are at y = -0.5, and the front box begins at -0.25.
    Seconds(0.25f);  // 2.5 units: not there yet
    EXPECT_EQ(front->hits, 0);
    EXPECT_EQ(gun->particleCount(), 5);
    // 5 units of travel would take them to y = 2, beyond both boxes, so only dying at the first
    // keeps the back one at zero hits.
    Seconds(0.25f);
    EXPECT_EQ(front->hits, 5);
    EXPECT_EQ(front->from, &gun->gameObject());
    EXPECT_EQ(back->hits, 0) << "killed by the first hit";
    EXPECT_EQ(gun->particleCount(), 0);
    Seconds(0.5f);
    EXPECT_EQ(front->hits, 5);
}

TEST_F(ParticleHits, FastParticlesDoNotTunnelAndOtherLayersAreIgnored) {
    // On layer 0 and in the path before the thin box, so the particles have to go through it to
    // score the hits below.
    HitCounter* other = Target("other", {0, -1}, {2, 0.05f}, 0);
    HitCounter* thin = Target("thin", {0, 0}, {2, 0.05f});
    // 200 / 64 = 3.125 units a step takes a particle from y = -3 to 0.125 in one go, right over
    // both boxes, which are 0.05 thick. Testing only where a step ends would miss them; the whole
    // path has to be tested.
    gun->main.startSpeed = 200.0f;  // about 3 units per step
    gun->Emit(3);
    Seconds(0.1f);
    EXPECT_EQ(other->hits, 0);
    EXPECT_EQ(thin->hits, 3);
}

TEST_F(ParticleHits, MovingTargetsAndSurvivingParticles) {
    // Out of the line of fire at x = 10 while physics runs for a few steps, so a collider left
    // behind at its old place would get no hits later.
    HitCounter* target = Target("moving", {10, 0}, {1, 1});
    Seconds(0.1f);
    target->transform().SetPosition({0, 0, 0});  // moved by its transform into the line of fire
    // Each hit costs a tenth of the lifetime, where the other tests of this fixture lose a
    // particle at its first hit.
    gun->collision.lifetimeLoss = 0.1f;
    gun->emission.rateOverTime = 64;
    gun->Play();
    Seconds(0.5f);
    EXPECT_GT(target->hits, 0);
    EXPECT_GT(gun->particleCount(), 0) << "a lifetime loss below 1 keeps them alive; they bounce";
    // The box ends at y = 0.5, so a particle above 0.6 would have gone through it instead of
    // bouncing.
    for (const ParticleSystem::Particle& p : gun->particles()) EXPECT_LT(p.position.y, 0.6f);
}

TEST_F(ParticleHits, DestroyingTheTargetInTheCallbackIsSafe) {
    // Destroys its own object from inside the callback, while the system is still working through
    // the other particles of that step.
    struct Fragile : Component {
        void OnParticleCollision(GameObject&) override {
            ++hits;
            Destroy(&gameObject());
        }
        int hits = 0;
    };
    {
        Runtime::BuildScope build(rt);
        GameObject* g = rt.CreateGameObject("fragile");
        g->SetLayer(8);
        g->AddComponent<CircleCollider2D>(0.5f);
        g->AddComponent<Fragile>();
    }
    gun->Emit(3);
    Seconds(0.5f);
    EXPECT_EQ(rt.Find("fragile"), nullptr);
    // The three leave together at one speed and arrive in the same step. All of them die, so the
    // object still takes hits for the rest of the step after the first one destroyed it.
    EXPECT_EQ(gun->particleCount(), 0) << "all three hit it within one step";
}

// ---------------------------------------------------------------- drawing

TEST_F(Particles, DrawnAsOneQuadPerParticleThroughTheMainCamera) {
    Renderer renderer(rt, {RenderMode::None, 540, 960});
    {
        Runtime::BuildScope build(rt);
        GameObject* cam = rt.CreateGameObject("camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    ParticleSystem* ps = MakeSystem("glow");
    ps->main.startColor = Color(1, 0, 0, 1);
    ps->main.startSize = 1.0f;
    // Serves as a tag to find this system's item in the draw list below.
    ps->renderer.sortingOrder = 7;
    ps->Emit(3);
    // The draw list is filled by a frame, so one has to run after the particles are emitted.
    rt.Frame(1.0 / 64.0);
    const DrawList& list = renderer.drawList();
    const DrawItem* item = nullptr;
    for (const DrawItem& it : list.items) {
        if (it.sortingOrder == 7) item = &it;
    }
    ASSERT_NE(item, nullptr);
    // Six indices, two triangles, for each of three quads. All of them in one item means the
    // system is drawn in a single batch.
    EXPECT_EQ(item->indexCount, 18u);
    EXPECT_EQ(item->pass, DrawPass::World);
    // At the origin, in the middle of the screen; 1 unit = 960 / 18 pixels.
    const DrawVertex& v0 = list.vertices[list.indices[item->firstIndex]];
    // The first and third index name opposite corners of a quad, so their midpoint is its centre
    // and their distance in x is its width, about 53.3 pixels.
    const DrawVertex& v2 = list.vertices[list.indices[item->firstIndex + 2]];
    EXPECT_NEAR((v0.x + v2.x) * 0.5f, 270.0f, 0.5f);
    EXPECT_NEAR((v0.y + v2.y) * 0.5f, 480.0f, 0.5f);
    EXPECT_NEAR(v2.x - v0.x, 960.0f / 18.0f, 0.5f);
    // Alpha is the highest byte and red the lowest, so opaque red reads ff0000ff.
    EXPECT_EQ(v0.rgba, 0xff0000ffu);
    EXPECT_EQ(ps->DrawSource().lastQuadCount(), 3u);
}

}  // namespace
