// The battle frame of the ship: 300 moving enemy colliders, about 3,000 live bullets from the
// built player ship and hired guns colliding with them, the ship's search and aim, and the
// physics step; no rendering. Allocations are counted at malloc, since another bench file
// already replaces operator new. BattleSweep grows the enemies from 100 to 1,000 and the
// bullets from 1,000 to 10,000, so the growth of a frame can be read off one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

#include "content/BattleParts.h"
#include "content/Layers.h"
#include "content/player/PlayerShip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Systems/HiredGun.h"
#include "game/Player_Systems/PlayerController.h"

extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);

namespace {
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_mallocs{0};
}  // namespace

// Every heap allocation of the program passes here while counting is on; glibc's free,
// realloc and calloc take these blocks as their own.
extern "C" void* malloc(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignof(std::max_align_t), size ? size : 1);
}

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 300;
constexpr int kBullets = 3000;  // about the live count of the guns' standard rates
constexpr int kHiredGuns = 6;
constexpr float kStep = 0.02f;  // one physics step per frame

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Drifts around its home spot, moved by its transform.
class Drift : public Component {
public:
    Vector2 home{0, 0};
    float phase = 0;
    void Update() override {
        const float t = Time::time() + phase;
        transform().SetPosition({home.x + std::sin(t * 1.1f) * 0.5f, home.y + std::sin(t * 0.7f) * 0.4f, 0});
    }
};

class Hull : public Component {
public:
    void OnParticleCollision(GameObject&) override { ++hits; }
    static inline long hits = 0;
};

struct ShipBattle {
    Runtime rt;
    Player_Systems::PlayerController* guns = nullptr;

    explicit ShipBattle(int enemies = kEnemies, int bullets = kBullets) {
        // More bullets: every gun fires faster and keeps more in flight.
        const float more = static_cast<float>(bullets) / static_cast<float>(kBullets);
        Log::SetMinimumLevel(LogLevel::Error);  // the bare sound managers warn about their empty slots
        rt.fixedDeltaTime = kStep;
        content::SetUpLayers();
        content::RegisterPlayerTemplates();
        {
            Runtime::BuildScope build(rt);
            rt.CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
            rt.CreateGameObject("GameManager")->AddComponent<Management_Systems::GameManager>();
            rt.CreateGameObject("AudioManager")->AddComponent<Audio_Systems::AudioManager>();
            rt.CreateGameObject("BgMusicManager")->AddComponent<Audio_Systems::BgMusicManager>();
            auto* up = rt.CreateGameObject("Upgrades")->AddComponent<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>();
            up->currentAimSpeed = 5.0f;
            up->currentDamageRate = 1;
            up->currentFireRate = 1.0f;
            GameObject* parent = rt.CreateGameObject("ShipParent");
            parent->transform().SetPosition({0, -6, 0});
            content::BuildPlayerShip(rt, &parent->transform());
            // Rows of 15 over the upper half of the screen, packed closer as they grow.
            const int rows = (enemies + 14) / 15;
            const float rowStep = std::min(0.4f, 8.0f / static_cast<float>(std::max(1, rows)));
            for (int i = 0; i < enemies; ++i) {
                GameObject* g = rt.CreateGameObject("Enemy");
                g->SetLayer(content::Layers::Enemy);
                const Vector2 home(-4.2f + 0.6f * static_cast<float>(i % 15), 0.5f + rowStep * static_cast<float>(i / 15));
                g->transform().SetPosition(Vector3(home, 0));
                g->AddComponent<BoxCollider2D>(Vector2(0.3f, 0.22f))->SetIsTrigger(true);
                g->AddComponent<Hull>();
                auto* d = g->AddComponent<Drift>();
                d->home = home;
                d->phase = 0.41f * static_cast<float>(i);
            }
        }
        guns = Management_Systems::References::PlayerController.Get();
        // The battle's bullet storm: the ship's three guns turned up, and a row of hired guns.
        for (const auto& ps : guns->allFiringParticles) {
            ps->emission.rateOverTime = 700.0f * more;
            ps->main.maxParticles = static_cast<int>(1500 * more);
        }
        for (int i = 0; i < kHiredGuns; ++i) {
            GameObject* g = rt.Instantiate(content::kHiredGunTemplate, Vector3(-4.0f + 1.6f * static_cast<float>(i), -7.5f, 0),
                                           Identity());
            g->GetComponent<HiredGun>()->lifetime = 1e9f;  // they stay for the whole run:
            g->SetActive(false);                             // a new enable restarts the countdown
            g->SetActive(true);
            std::vector<ParticleSystem*> emitters;
            g->GetComponentsInChildren(emitters);
            for (ParticleSystem* ps : emitters) {
                ps->emission.rateOverTime = 150.0f * more;
                ps->main.maxParticles = static_cast<int>(400 * more);
            }
        }
        for (int i = 0; i < 300; ++i) rt.Frame(kStep);  // to the steady state
    }
};

void RunBattle(benchmark::State& state, ShipBattle& battle) {
    PhysicsWorld& world = PhysicsWorld::Current();
    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    double sync = 0, step = 0, particles = 0, dispatch = 0, search = 0, aim = 0;
    long frames = 0, live = 0;
    Hull::hits = 0;
    g_mallocs = 0;
    g_counting = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        battle.rt.Frame(kStep);
        const auto t1 = Clock::now();
        const double ms = Ms(t0, t1);
        if (frameMs.size() < frameMs.capacity()) frameMs.push_back(ms);
        const PhysicsWorld::Stats& s = world.lastStep();
        sync += s.syncMs;
        step += s.stepMs;
        particles += s.particlesMs;
        dispatch += s.dispatchMs;
        for (const ParticleSystem* ps : world.particleSystems()) live += ps->particleCount();
        ++frames;
        // The guns' share, timed outside the frame: one search (due every 5th frame at 0.1 s)
        // and one aim of the three mounts.
        state.PauseTiming();
        const auto a0 = Clock::now();
        battle.guns->FindNearestEnemy();
        const auto a1 = Clock::now();
        battle.guns->AimAtTarget();
        const auto a2 = Clock::now();
        search += Ms(a0, a1);
        aim += Ms(a1, a2);
        state.ResumeTiming();
    }
    g_counting = false;
    std::sort(frameMs.begin(), frameMs.end());
    const double f = static_cast<double>(std::max(1L, frames));
    state.counters["median_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() * 99 / 100];
    state.counters["sync_ms"] = sync / f;
    state.counters["b2step_ms"] = step / f;
    state.counters["particles_ms"] = particles / f;
    state.counters["dispatch_ms"] = dispatch / f;
    state.counters["search_ms_each"] = search / f;
    state.counters["aim_ms_each"] = aim / f;
    state.counters["live"] = static_cast<double>(live) / f;
    state.counters["hits_per_frame"] = static_cast<double>(Hull::hits) / f;
    state.counters["allocs_per_frame"] = static_cast<double>(g_mallocs.load()) / f;
}
void ShipBattleFrame(benchmark::State& state) {
    ShipBattle battle;
    RunBattle(state, battle);
}
BENCHMARK(ShipBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Enemies by bullets asked for; "live" says how many bullets were in flight.
void BattleSweep(benchmark::State& state) {
    ShipBattle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RunBattle(state, battle);
}
BENCHMARK(BattleSweep)
    ->ArgsProduct({{100, 550, 1000}, {1000, 5500, 10000}})
    ->ArgNames({"enemies", "bullets"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
