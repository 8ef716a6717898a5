// Scene loads the player makes most: home to the battle and back. One iteration is the two
// loads, each timed from the load request through the frame that builds the scene and the
// next frame, which runs every Start; the counter gives the time per load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/App.h"
#include "bench/Kept.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "game/Morrowgate/MGManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double LoadAndStart(engine::Runtime& rt, const char* scene) {
    const auto start = Clock::now();
    rt.LoadScene(scene);
    rt.Frame(1.0 / 60);
    rt.Frame(1.0 / 60);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void HomeBattleHome(benchmark::State& state) {
    bench::DropKept();
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Prefs::UseMemoryStore();
    static bool registered = false;
    if (!registered) {
        content::Register("");
        registered = true;
    }
    engine::Runtime rt;
    kd::InstallEngine(rt, kd::EngineSetup{false});
    Morrowgate::MGManager::CreateInstance(rt, std::make_shared<Morrowgate::RecordingAnalyticsBackend>());
    rt.LoadSceneNow("Home");
    rt.Frame(1.0 / 60);
    double total = 0;
    for (auto _ : state) {
        total += LoadAndStart(rt, "Main Gameplay");
        total += LoadAndStart(rt, "Home");
    }
    state.counters["ms_per_load"] = total / (2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(HomeBattleHome)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
