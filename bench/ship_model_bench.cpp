// The ship model scene's frame: all ten wireframe parts under the perspective camera. Building
// the draw list must stay within 1 ms; the whole scene (interface included) is reported beside it.
#include <benchmark/benchmark.h>

#include "bench/Kept.h"
#include "content/Content.h"
#include "content/ship_model/ShipModel.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/Management_Systems/GameDataKeys.h"

using namespace engine;

namespace {

// Register forgets all sprites and loads the tables again on each call, so the flag holds it to
// one run for both fixtures; whichever is built first pays for it.
void RegisterContent() {
    static bool done = false;
    if (!done) content::Register("");
    done = true;
}

// The renderer is constructed from `rt`, so `rt` has to stay declared before it: members are
// initialised in declaration order and destroyed in reverse.
struct ShipFrame {
    Runtime rt;
    Renderer renderer{rt, {RenderMode::None}};
    ShipFrame() {
        RegisterContent();
        GameObject* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 9.5f, -20});
        // The camera sits 9.5 above and 20.3 behind this point, so it looks down by atan(9.5 /
        // 20.3), about 25 degrees.
        cam->transform().LookAt({0, 0, 0.3f});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic = false;
        camera->fieldOfView = 50;
        content::BuildShipModel(rt);
        // Past every part's entry: the normal wireframe look.
        for (int i = 0; i < 240; ++i) rt.Frame(1.0 / 60);
    }
};

// No runtime frame runs inside the loop, so scene time stands still and each pass builds the list
// from the same state.
void BuildDrawLists(benchmark::State& state, Renderer& renderer) {
    for (auto _ : state) {
        renderer.BuildFrame();
        benchmark::DoNotOptimize(renderer.drawList().items.data());
    }
    state.counters["triangles"] = static_cast<double>(renderer.drawList().indices.size() / 3);
}

void BM_ShipModelDrawList(benchmark::State& state) { BuildDrawLists(state, bench::Kept<ShipFrame>().renderer); }
BENCHMARK(BM_ShipModelDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

struct SceneFrame {
    Runtime rt;
    Renderer renderer{rt, {RenderMode::None}};
    SceneFrame() {
        RegisterContent();
        Prefs::UseMemoryStore();
        // Written after the switch to the memory store and before the scene loads, so level 10 is
        // already there for the scene's start-up.
        Prefs::SetInt(Management_Systems::GameDataKeys::ShipModelPowerLevelKey, 10);
        rt.LoadSceneNow("Ship Model Upgrades");
        // 360 steps of 1/60 s take the scene six seconds in before anything is timed.
        for (int i = 0; i < 360; ++i) rt.Frame(1.0 / 60);
    }
};

void BM_ShipModelSceneDrawList(benchmark::State& state) { BuildDrawLists(state, bench::Kept<SceneFrame>().renderer); }
BENCHMARK(BM_ShipModelSceneDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
