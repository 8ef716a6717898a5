// The battle frame of the ship: 300 moving enemy colliders, about 3,000 live bullets from the
// built player ship and hired guns colliding with them, the ship's search and aim, and the
// physics step; no rendering. Allocations are counted at malloc, since another bench file
// already replaces operator new. The mixed case puts the real enemy groups in their place:
// two snakes of 30 segments, two motherships with 40 small ships each, three shape holders
// of 20 shapes and an arc wave, all too tough to die during the run. The booster case adds the
// five boosters to the ship's case, all on: the beam on a target, the lightning striking, about
// twenty bombs in flight, six hired guns and the shield booster. BattleSweep grows the
// drifters from 100 to 1,000 and the bullets from 1,000 to 10,000, so the growth of a frame
// can be read off one run; packed drifters overlap their neighbours and move together, as a
// formation of the real waves does, so the physics must not pair enemies that ignore each
// other ("pairs" counts the pairs it looked at per frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

#include "bench/Kept.h"
#include "content/BattleParts.h"
#include "content/boosters/Boosters.h"
#include "content/Layers.h"
#include "content/enemies/EnemyParts.h"
#include "content/enemies/Enemies.h"
#include "content/player/PlayerShip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/ArcEnemy.h"
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/EnemyArcWave.h"
#include "game/Enemy_Systems/Mothership_Systems/Mothership.h"
#include "game/Enemy_Systems/Mothership_Systems/SmallSpaceship.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeEnemy.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeHolder.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeCubeSystem.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeParentTag.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterImplementer.h"
#include "game/Player_Booster_Systems/Mechanics/Bomb.h"
#include "game/Player_Booster_Systems/Mechanics/BomberShip.h"
#include "game/Player_Booster_Systems/Mechanics/LaserStrike.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Systems/HiredGunSquad.h"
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
constexpr float kMixedStorm = 2.7f;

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

// Takes every hit and never dies, so the frame stays the same from start to end.
class Hull : public Component, public Enemy_Systems::Enemy_Structural_Classes::IDamageable {
public:
    void OnParticleCollision(GameObject&) override { ++hits; }
    void TakeDamage(float) override { ++boosterHits; }
    static inline long hits = 0;
    static inline long boosterHits = 0;
};

enum class Case { Ship, Mixed, Boosters };

constexpr float Tough = 1e9f;

// A copy of one of the game's templates whose damageable parts cannot die during the run.
template <class Part, class Health>
void RegisterTough(const char* name, const char* from, Health health) {
    const ObjectBuilder base = *Templates::Find(from);
    Templates::Register(name, [base, health](Runtime& rt) {
        GameObject* g = base(rt);
        health(*g->GetComponent<Part>()) = Tough;
        return g;
    });
}

// The enemy groups of the mixed case, made from the game's own templates.
void BuildGroups(Runtime& rt) {
    namespace ES = Enemy_Systems;
    RegisterTough<ES::Mothership_Systems::SmallSpaceship>("ToughSmallShip", content::EnemyTemplates::SmallShip,
                                                          [](auto& s) -> float& { return s.maxHealth; });
    RegisterTough<ES::Enemy_Grid_Wave_Systems::ArcEnemy>("ToughArcEnemy", content::EnemyTemplates::ArcEnemy,
                                                         [](auto& a) -> float& { return a.health; });
    {
        Runtime::BuildScope build(rt);
        GameObject* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 9.0f;
        rt.CreateGameObject("SnakeParent")->AddComponent<SnakeParentTag>();
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* g = rt.Instantiate(content::EnemyTemplates::Snake, Vector3(-2.0f + 4.0f * i, 4, 0), Identity());
        auto* snake = g->GetComponent<ES::Snake_Systems::SnakeCubeSystem>();
        snake->initialCubeCount = 30;
        snake->maxHealth = Tough;
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* g =
            rt.Instantiate(content::EnemyTemplates::Mothership, Vector3(-2.0f + 4.0f * i, 10, 0), Identity());
        auto* m = g->GetComponent<ES::Mothership_Systems::Mothership>();
        m->maxHealth = Tough;
        m->spawnObject = "ToughSmallShip";
        m->spawnIntervalMin = m->spawnIntervalMax = 0.25f;  // 40 alive over their 10 s
    }
    const char* holders[] = {content::EnemyTemplates::ShapeRing, content::EnemyTemplates::ShapeCross,
                             content::EnemyTemplates::ShapeDiamond};
    for (int i = 0; i < 3; ++i) {
        GameObject* g = rt.Instantiate(holders[i], Vector3(-3.0f + 3.0f * i, 3, 0), Identity());
        auto* holder = g->GetComponent<ES::Shape_Enemies::ShapeHolder>();
        holder->moveSpeed = 0.3f;
        std::vector<ES::Shape_Enemies::ShapeEnemy*> shapes;
        g->GetComponentsInChildren(shapes);
        for (auto* s : shapes) s->health = Tough;
        // Twenty shapes each: the templates' own, then more on the same spinning child.
        for (int n = static_cast<int>(shapes.size()); n < 20; ++n) {
            GameObject* extra = content::SpriteObject(rt, "Shape", "enemy_shape_hex", content::Layers::Enemy, 6,
                                                      &holder->rotatingTransform.Checked());
            extra->transform().SetLocalPosition(
                {0.4f * static_cast<float>(n % 5) - 0.8f, 0.4f * static_cast<float>(n / 5) - 0.8f, 0});
            content::AddHitCircle(extra, 0.26f);
            content::AddHitFlash(extra);
            extra->AddComponent<ES::Shape_Enemies::ShapeEnemy>()->health = Tough;
        }
    }
    GameObject* arc = rt.Instantiate(content::EnemyTemplates::ArcWave, Vector3(0, 10, 0), Identity());
    auto* wave = arc->GetComponent<ES::Enemy_Grid_Wave_Systems::EnemyArcWave>();
    wave->enemyPrefab = "ToughArcEnemy";
    wave->enemiesPerSpawnPoint = 1 << 30;
}

struct ShipBattle {
    bench::FreshCase fresh;
    Runtime rt;
    Player_Systems::PlayerController* guns = nullptr;

    Player_Booster_Systems::Booster_Managers::BoosterImplementer* boosters = nullptr;

    explicit ShipBattle(Case c = Case::Ship, int enemies = kEnemies, int bullets = kBullets, bool packed = false) {
        const bool groups = c == Case::Mixed;
        const bool withBoosters = c == Case::Boosters;
        Log::SetMinimumLevel(LogLevel::Error);  // the bare sound managers warn about their empty slots
        rt.SetFixedDeltaTime(kStep);
        content::SetUpLayers();
        content::RegisterPlayerTemplates();
        if (groups || withBoosters) content::RegisterEnemyTemplates();
        if (withBoosters) content::RegisterBoosterTemplates();
        {
            Runtime::BuildScope build(rt);
            rt.CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
            rt.CreateGameObject("GameManager")->AddComponent<Management_Systems::GameManager>();
            rt.CreateGameObject("AudioManager")->AddComponent<Audio_Systems::AudioManager>();
            rt.CreateGameObject("BgMusicManager")->AddComponent<Audio_Systems::BgMusicManager>();
            auto* up = rt.CreateGameObject("Upgrades")
                           ->AddComponent<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>();
            up->currentAimSpeed = 5.0f;
            up->currentDamageRate = 1;
            up->currentFireRate = 1.0f;
            GameObject* parent = rt.CreateGameObject("ShipParent");
            parent->transform().SetPosition({0, -6, 0});
            GameObject* ship = content::BuildPlayerShip(rt, &parent->transform());
            if (withBoosters) BuildBoosters(ship);
            // Rows of 15 over the upper half of the screen, packed closer as they grow; packed,
            // rows of 25 a fifth of a unit apart, each box over its neighbours.
            const int perRow = packed ? 25 : 15;
            const int rows = (enemies + perRow - 1) / perRow;
            const float rowStep = packed ? 0.2f : std::min(0.4f, 8.0f / static_cast<float>(std::max(1, rows)));
            const float colStep = packed ? 0.2f : 0.6f;
            for (int i = 0; i < (groups ? 0 : enemies); ++i) {
                GameObject* g = rt.CreateGameObject("Enemy");
                g->SetLayer(content::Layers::Enemy);
                const Vector2 home(
                    -colStep * static_cast<float>(perRow - 1) * 0.5f + colStep * static_cast<float>(i % perRow),
                    0.5f + rowStep * static_cast<float>(i / perRow));
                g->transform().SetPosition(Vector3(home, 0));
                g->AddComponent<BoxCollider2D>(Vector2(0.3f, 0.22f))->SetIsTrigger(true);
                g->AddComponent<Hull>();
                auto* d = g->AddComponent<Drift>();
                d->home = home;
                d->phase = packed ? 0.0f : 0.41f * static_cast<float>(i);
            }
        }
        guns = Management_Systems::References::PlayerController.Get();
        if (groups) BuildGroups(rt);
        // The battle's bullet storm: the ship's three guns turned up, and a row of hired guns.
        // The groups sit closer to the guns than the drifters, so bullets live shorter: more of
        // them keep about 3,000 in flight.
        // More bullets asked for: every gun fires faster and keeps more in flight.
        const float storm = (groups ? kMixedStorm : 1.0f) * static_cast<float>(bullets) / static_cast<float>(kBullets);
        for (const auto& ps : guns->allFiringParticles) {
            ps->emission.rateOverTime = 700.0f * storm;
            ps->main.maxParticles = static_cast<int>(1500 * storm);
        }
        for (int i = 0; i < kHiredGuns; ++i) {
            GameObject* g = rt.Instantiate(content::kHiredGunTemplate,
                                           Vector3(-4.0f + 1.6f * static_cast<float>(i), -7.5f, 0), Identity());
            g->GetComponent<HiredGun>()->lifetime = 1e9f;  // they stay for the whole run:
            g->SetActive(false);                           // a new enable restarts the countdown
            g->SetActive(true);
            std::vector<ParticleSystem*> emitters;
            g->GetComponentsInChildren(emitters);
            for (ParticleSystem* ps : emitters) {
                ps->emission.rateOverTime = 150.0f * storm;
                ps->main.maxParticles = static_cast<int>(400 * storm);
            }
        }
        if (withBoosters) SwitchBoostersOn();
        // To the steady state: the small ships need their 10 s to reach their number.
        for (int i = 0; i < (groups ? 600 : 300); ++i) rt.Frame(kStep);
    }

    void BuildBoosters(GameObject* ship) {
        content::BuildBattleEffects(rt, nullptr);
        rt.CreateGameObject("Shields")->AddComponent<Player_Booster_Systems::Mechanics::ShieldsManager>();
        auto* spawner = rt.CreateGameObject("WaveSpawner")->AddComponent<Level_Systems::WaveSpawner>();
        auto wave = std::make_shared<Level_Systems::WaveData>();
        wave->waveDuration = 1e6f;
        spawner->waveLevels = {wave};
        spawner->SetEnabled(false);
        GameObject* canvas = rt.CreateGameObjectWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* managers = rt.CreateGameObject("Managers");
        GameObject* shieldRow = rt.CreateGameObject("ShieldRow");
        shieldRow->transform().SetPosition({0, -3, 0});
        content::BuildBoosters(rt, {.managers = &managers->transform(),
                                    .canvas = &canvas->transform(),
                                    .ship = &ship->transform(),
                                    .shieldRow = &shieldRow->transform()});
    }

    // At a high power every effect is on nearly all the time; here they simply stay on.
    void SwitchBoostersOn() {
        namespace Mech = Player_Booster_Systems::Mechanics;
        boosters = Management_Systems::References::BoosterImplementer.Get();
        rt.Frame(kStep);
        boosters->StopAllCoroutines();
        auto* squad = boosters->hiredGuns->GetComponent<Player_Systems::HiredGunSquad>();
        squad->posts.resize(kHiredGuns);
        for (int i = 0; i < kHiredGuns; ++i)
            squad->posts[static_cast<std::size_t>(i)].localPosition = {-2.0f + 0.8f * static_cast<float>(i), -0.4f, 0};
        // An endless beam, and bombs often enough that about twenty are always in flight.
        boosters->laserStrike->GetComponent<Mech::LaserStrike>()->laserActiveTime = 1e9f;
        auto* bomber = boosters->neutronBombs->GetComponent<Mech::BomberShip>();
        bomber->minSpawnDelay = 0.12f;
        bomber->maxSpawnDelay = 0.18f;
        for (auto* effect : {&boosters->hiredGuns, &boosters->laserStrike, &boosters->lightningStrike,
                             &boosters->neutronBombs, &boosters->restoreShields}) {
            (*effect)->SetActive(true);
        }
        for (auto* gun : squad->gameObject().GetComponentsInChildren<HiredGun>()) gun->lifetime = 1e9f;
    }
};

void RunBattleFrames(benchmark::State& state, Case c, int enemies = kEnemies, int bullets = kBullets,
                     bool packed = false) {
    const bool groups = c == Case::Mixed;
    ShipBattle battle(c, enemies, bullets, packed);
    PhysicsWorld& world = PhysicsWorld::Current();
    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    double sync = 0, step = 0, particles = 0, dispatch = 0, search = 0, aim = 0;
    long frames = 0, live = 0, bombs = 0, pairs = 0;
    Hull::hits = 0;
    Hull::boosterHits = 0;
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
        pairs += s.filteredPairs + s.crowdTests;
        for (const ParticleSystem* ps : world.particleSystems()) live += ps->particleCount();
        if (c == Case::Boosters) {
            for (const auto& o : battle.rt.objects())
                bombs += o->GetComponent<Player_Booster_Systems::Mechanics::Bomb>() ? 1 : 0;
        }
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
    state.counters["pairs"] = static_cast<double>(pairs) / f;
    if (!groups) state.counters["hits_per_frame"] = static_cast<double>(Hull::hits) / f;
    state.counters["allocs_per_frame"] = static_cast<double>(g_mallocs.load()) / f;
    if (groups) {
        state.counters["small_ships"] = static_cast<double>(
            battle.rt.FindObjectsByType<Enemy_Systems::Mothership_Systems::SmallSpaceship>().size());
        state.counters["enemies"] = static_cast<double>(
            battle.rt.FindObjectsByType<Enemy_Systems::Enemy_Structural_Classes::IDamageable>().size());
    }
    if (c == Case::Boosters) {
        state.counters["bombs_in_flight"] = static_cast<double>(bombs) / f;
        state.counters["booster_hits_per_frame"] = static_cast<double>(Hull::boosterHits) / f;
    }
}

void ShipBattleFrame(benchmark::State& state) { RunBattleFrames(state, Case::Ship); }
BENCHMARK(ShipBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void MixedBattleFrame(benchmark::State& state) { RunBattleFrames(state, Case::Mixed); }
BENCHMARK(MixedBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BoosterBattleFrame(benchmark::State& state) { RunBattleFrames(state, Case::Boosters); }
BENCHMARK(BoosterBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Drifters by bullets asked for, spread or packed; "live" says how many bullets were in flight.
void BattleSweep(benchmark::State& state) {
    RunBattleFrames(state, Case::Ship, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    state.range(2) != 0);
}
BENCHMARK(BattleSweep)
    ->ArgsProduct({{100, 550, 1000}, {1000, 5500, 10000}, {0, 1}})
    ->ArgNames({"enemies", "bullets", "packed"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
