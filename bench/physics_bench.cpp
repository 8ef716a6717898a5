// A battle frame without rendering: 300 moving enemy triggers, about 3,000 live bullet
// particles colliding with them, 8 circle queries into a 128-entry buffer, and the physics
// step. Also counts heap allocations per frame (operator new is replaced in this file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/Kept.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
// Counts heap requests from the whole program, whichever thread makes them, so it is atomic.
// Relaxed order is enough because only the total matters. BattleFrame reads it before and after
// its loop and reports the difference.
std::atomic<std::size_t> g_allocations{0};
}  // namespace

// g++ cannot see that these deletes pair with the malloc-based new below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of zero, which would look like a failure here, so a zero
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted exactly once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 300;
constexpr int kGuns = 10;
// Used both as the fixed physics step and as the time passed to Frame, so that simulated time
// advances by one physics step per frame.
constexpr float kStep = 0.02f;

// Sways around its home spot, moved by its transform each frame.
class Sway : public Component {
public:
    Vector2 home{0, 0};
    float phase = 0;
    Rigidbody2D* body = nullptr;  // set: moved by velocity instead
    void Update() override {
        // The phase differs per enemy (0.37 times its index), so the enemies do not move in
        // lockstep.
        const float t = static_cast<float>(Runtime::Current().time()) + phase;
        if (body) {
            // Integrating these velocities gives swings of about 0.6 / 1.3 = 0.46 and 0.3 / 0.9 =
            // 0.33, close to the 0.45 and 0.3 of the transform branch, so the setups move enemies
            // over similar distances. This branch does not read home.
            body->SetVelocity({std::cos(t * 1.3f) * 0.6f, std::cos(t * 0.9f) * 0.3f});
        } else {
            transform().SetPosition({home.x + std::sin(t * 1.3f) * 0.45f, home.y + std::sin(t * 0.9f) * 0.3f, 0});
        }
    }
};

class Target : public Component {
public:
    void OnParticleCollision(GameObject&) override { ++hits; }
    // Shared by all targets, so it outlives a Battle; BattleFrame sets it to zero before timing.
    static inline long hits = 0;
};

// Eight searches a frame, as the guns, bombs and lasers do.
class Searches : public Component {
public:
    std::array<Collider2D*, 128> buffer{};
    LayerMask enemies;
    double ms = 0;
    long found = 0;
    void Update() override {
        const auto t0 = Clock::now();
        for (int i = 0; i < 8; ++i) {
            // The centres run from x = -3.5 to 3.5 while y cycles through -2, -1 and 0. With a
            // radius of 6 the circles overlap heavily, so many enemies are found by several
            // searches.
            const Vector2 at(-3.5f + static_cast<float>(i), -2.0f + static_cast<float>(i % 3));
            found += Physics2D::OverlapCircle(at, 6.0f, buffer, enemies);
        }
        ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
};

// Members are built in this order and destroyed in reverse: fresh exists before the runtime and
// outlives it. The raw pointers refer to components created through rt.
struct Battle {
    bench::FreshCase fresh;
    Runtime rt;
    Searches* searches = nullptr;
    std::vector<ParticleSystem*> guns;

    Battle(bool kinematic, bool enemiesIgnoreEachOther) {
        rt.SetFixedDeltaTime(kStep);
        LayerMask::SetLayerName(8, "Enemy");
        // Called with the flag in every setup, not only when it is true, so each run states the
        // pair's setting explicitly.
        Physics2D::IgnoreLayerCollision(8, 8, enemiesIgnoreEachOther);
        {
            // The scope closes before the warm-up frames below, so the whole scene is built before
            // the first Frame call.
            Runtime::BuildScope build(rt);
            for (int i = 0; i < kEnemies; ++i) {
                GameObject* g = rt.CreateGameObject("enemy");
                g->SetLayer(8);
                // A grid of 15 columns and 20 rows. Enemy 17 is in column 2, row 1, so its home is
                // (-3.3, 1.85).
                const Vector2 home(-4.5f + 0.6f * static_cast<float>(i % 15),
                                   1.5f + 0.35f * static_cast<float>(i / 15));
                g->transform().SetPosition(Vector3(home, 0));
                g->AddComponent<BoxCollider2D>(Vector2(0.35f, 0.25f))->SetIsTrigger(true);
                g->AddComponent<Target>();
                auto* sway = g->AddComponent<Sway>();
                sway->home = home;
                sway->phase = 0.37f * static_cast<float>(i);
                if (kinematic) sway->body = g->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
            }
            for (int i = 0; i < kGuns; ++i) {
                GameObject* g = rt.CreateGameObject("gun");
                g->transform().SetPosition({-4.5f + static_cast<float>(i), -8.0f, 0});
                g->transform().SetRotation(Euler(-90, 0, 0));
                auto* ps = g->AddComponent<ParticleSystem>();
                // A particle lives 1.6 s at speed 9, so it can travel 14.4 units, enough to get
                // from the guns at y = -8 in among the enemy rows, which start at y = 1.5.
                ps->main.startLifetime = 1.6f;
                ps->main.startSpeed = 9.0f;
                ps->main.startSize = 0.12f;
                ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
                ps->main.maxParticles = 1000;
                // At 330 a second for 1.6 s a gun holds at most about 528 live particles, so the
                // limit of 1000 is not what bounds the count.
                ps->emission.rateOverTime = 330.0f;
                ps->shape.shapeType = ParticleSystemShapeType::Cone;
                ps->shape.angle = 12.0f;
                ps->shape.radius = 0.05f;
                ps->collision.enabled = true;
                // The mask is looked up by name, so layer 8 must have been named before this
                // point.
                ps->collision.collidesWith = LayerMask::GetMask("Enemy");
                guns.push_back(ps);
            }
            GameObject* s = rt.CreateGameObject("searches");
            searches = s->AddComponent<Searches>();
            searches->enemies = LayerMask::GetMask("Enemy");
        }
        // 200 frames of 0.02 s are 4 s, more than two particle lifetimes, so emission and expiry
        // have balanced before anything is timed.
        for (int i = 0; i < 200; ++i) rt.Frame(kStep);  // to the steady state
    }
};

void BattleFrame(benchmark::State& state) {
    // 0: moved by their transforms; 1: kinematic bodies moved by velocity; 2: as 0, with the
    // Enemy-Enemy pair off in the layer matrix (enemy triggers then never meet each other).
    Battle battle(state.range(0) == 1, state.range(0) == 2);
    PhysicsWorld& world = PhysicsWorld::Current();
    double sync = 0, step = 0, particles = 0, dispatch = 0;
    long frames = 0, live = 0, contacts = 0;
    // The warm-up frames have already added to the search time and the hit count, so both restart
    // here.
    battle.searches->ms = 0;
    Target::hits = 0;
    std::vector<double> frameMs;
    // Reserved up front, and before the allocation count is read, so that storing samples does not
    // show up in the allocations per frame.
    frameMs.reserve(1 << 16);
    const std::size_t allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        battle.rt.Frame(kStep);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        // Stops recording once the reserved space is full instead of growing, since growth would
        // allocate inside the loop. The median then covers only the first frames, while the
        // averages still cover all of them.
        if (frameMs.size() < frameMs.capacity()) frameMs.push_back(ms);
        const PhysicsWorld::Stats& s = world.lastStep();
        sync += s.syncMs;
        step += s.stepMs;
        particles += s.particlesMs;
        dispatch += s.dispatchMs;
        live += s.liveParticles;
        contacts += s.contacts;
        ++frames;
    }
    // Read before the sort and the counters, whose own allocations would otherwise be included.
    const std::size_t allocations = g_allocations.load() - allocationsBefore;
    std::sort(frameMs.begin(), frameMs.end());
    // At least 1, so the divisions below are defined even if no frame ran.
    const double f = static_cast<double>(std::max(1L, frames));
    // For an even number of samples this is the upper of the two middle ones: with 10 samples it
    // takes index 5.
    state.counters["median_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
    state.counters["sync_ms"] = sync / f;
    state.counters["b2step_ms"] = step / f;
    state.counters["particles_ms"] = particles / f;
    state.counters["dispatch_ms"] = dispatch / f;
    state.counters["queries_ms"] = battle.searches->ms / f;
    state.counters["live"] = static_cast<double>(live) / f;
    state.counters["contacts"] = static_cast<double>(contacts) / f;
    state.counters["hits_per_frame"] = static_cast<double>(Target::hits) / f;
    state.counters["found_per_frame"] = static_cast<double>(battle.searches->found) / f;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / f;
}
BENCHMARK(BattleFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("setup")->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
