#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Sleeper : public Component {
public:
    Routine Sleep(float seconds) {
        while (true) co_await WaitForSeconds(seconds);
    }
};

class Ticker : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// A frame's routine pass with 10,000 suspended routines that are not due yet.
void BM_RoutinePass10k(benchmark::State& state) {
    Runtime rt;
    GameObject* g = rt.CreateGameObject("sleepers");
    auto* s = g->AddComponent<Sleeper>();
    for (int i = 0; i < 10000; ++i) s->StartCoroutine(s->Sleep(1e6f));
    std::uint64_t frame = rt.frameCount();
    for (auto _ : state) {
        rt.routines().Run(++frame, rt.time(), rt.unscaledTime());
    }
}
BENCHMARK(BM_RoutinePass10k)->Unit(benchmark::kMicrosecond);

// The same routines, all resuming every frame.
void BM_RoutineResume10k(benchmark::State& state) {
    Runtime rt;
    GameObject* g = rt.CreateGameObject("sleepers");
    auto* s = g->AddComponent<Sleeper>();
    for (int i = 0; i < 10000; ++i) s->StartCoroutine(s->Sleep(0.0f));
    for (auto _ : state) rt.Frame(1.0 / 60.0);
}
BENCHMARK(BM_RoutineResume10k)->Unit(benchmark::kMicrosecond);

// A whole empty frame with 1,000 objects that each have an updating component.
void BM_Frame1000Objects(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 1000; ++i) rt.CreateGameObject("o")->AddComponent<Ticker>();
    for (auto _ : state) rt.Frame(1.0 / 60.0);
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
