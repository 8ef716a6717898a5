// The cost of one shield hit: health, display, sound lookup, the two key writes with the save,
// and the aggregate's recomputation. The game saves after every hit, so this runs on the frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Systems/Shield.h"

namespace {

namespace fs = std::filesystem;
using Management_Systems::References;

// A row of five joined segments with their texts; returns the first.
Player_Systems::Shield* BuildRow(engine::Runtime& rt, Player_Booster_Systems::Mechanics::ShieldsManager*& manager) {
    Player_Systems::Shield* first = nullptr;
    {
        engine::Runtime::BuildScope build(rt);
        rt.CreateGameObject("Registry")->AddComponent<References>();
        manager = rt.CreateGameObject("Shields")->AddComponent<Player_Booster_Systems::Mechanics::ShieldsManager>();
        manager->shieldsHealthPercentageText =
            rt.CreateGameObjectWith<engine::RectTransform>("Total")->AddComponent<engine::Text>();
        rt.CreateGameObject("Ship")
            ->AddComponent<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>()
            ->currentHealFactor = 1.0f;
        for (int i = 0; i < 5; ++i) {
            auto* g = rt.CreateGameObject("Shield");
            auto* s = g->AddComponent<Player_Systems::Shield>();
            s->uniqueShieldId = "bench" + std::to_string(i);
            s->shieldHealthTm = rt.CreateGameObject("Text", &g->transform())->AddComponent<engine::TextMesh>();
            if (!first) first = s;
        }
    }
    for (int i = 0; i < 40; ++i) rt.Frame(1.0 / 60);  // the segments join after 0.5 s
    return first;
}

void ShieldHit(benchmark::State& state, bool fileStore) {
    fs::path dir = fs::temp_directory_path() / ("kd-shield-bench-" + std::to_string(::getpid()));
    if (fileStore) {
        engine::Prefs::UseFileStore(dir.string());
    } else {
        engine::Prefs::UseMemoryStore();
    }
    // A store the size of a played game's.
    for (int i = 0; i < 150; ++i) engine::Prefs::SetInt("filler_key_" + std::to_string(i), i);
    {
        engine::Runtime rt;
        kd::InstallEngine(rt, kd::EngineSetup{false});
        Player_Booster_Systems::Mechanics::ShieldsManager* manager = nullptr;
        Player_Systems::Shield* shield = BuildRow(rt, manager);
        for (auto _ : state) {
            shield->TakeDamage(1);
            // Kept alive without a heal in the loop: the hit is what is measured.
            if (shield->currHealth <= 10) {
                state.PauseTiming();
                shield->QuickRestore(100);
                state.ResumeTiming();
            }
        }
        benchmark::DoNotOptimize(manager->GetTotalHealthPercentage());
    }
    engine::Prefs::UseMemoryStore();  // flushes and stops the writer, after the timed loop
    if (fileStore) fs::remove_all(dir);
}

void BM_ShieldHitMemoryStore(benchmark::State& state) { ShieldHit(state, false); }
void BM_ShieldHitFileStore(benchmark::State& state) { ShieldHit(state, true); }
BENCHMARK(BM_ShieldHitMemoryStore);
BENCHMARK(BM_ShieldHitFileStore);

}  // namespace
