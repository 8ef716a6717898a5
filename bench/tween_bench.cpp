// The tween pass with 10,000 running tweens (target: well under 1 ms per pass).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

constexpr float kStep = 1.0f / 60.0f;

// Moves on separate transforms, endless yoyo so that the pass stays in its steady state.
void BM_TweenPassMoves(benchmark::State& state) {
    Runtime rt;
    TweenManager& manager = TweenManager::Install(rt);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Transform& t = rt.CreateGameObject("mover")->transform();
        // The remainders spread the work: i = 109 moves to x = 9 over 0.9 s (109 % 7 = 4) with
        // ease value 16 (109 % 31). Durations run from 0.5 to 1.1 s, so the yoyos do not all turn
        // in the same pass.
        Tweens::Move(t, Vector3(static_cast<float>(i % 100), 5, 0), 0.5f + static_cast<float>(i % 7) * 0.1f)
            .SetEase(static_cast<Ease>(i % 31))
            .SetLoops(-1, LoopType::Yoyo);
    }
    rt.Frame(kStep);  // starts them all
    // Calls the manager directly instead of rt.Frame, so the rest of the frame stays out of the
    // timing. Each iteration still moves the tweens on by one step.
    for (auto _ : state) manager.Run(FramePhase::Tweens, kStep);
    state.counters["tweens"] = manager.ActiveCount();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenPassMoves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Plain float properties through To(): the manager's own cost.
void BM_TweenPassFloats(benchmark::State& state) {
    Runtime rt;
    TweenManager& manager = TweenManager::Install(rt);
    const int n = static_cast<int>(state.range(0));
    // Sized in full before the loop because the lambdas below keep raw pointers into it; growing
    // it later would move the floats and leave those pointers dangling.
    std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
    GameObject* owner = rt.CreateGameObject("owner");
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
            .SetTarget(owner)
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Restart);
    }
    rt.Frame(kStep);
    for (auto _ : state) manager.Run(FramePhase::Tweens, kStep);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenPassFloats)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 2,500 looping sequences of four moves each: 10,000 tweens inside sequences.
void BM_TweenPassSequences(benchmark::State& state) {
    Runtime rt;
    TweenManager& manager = TweenManager::Install(rt);
    const int n = static_cast<int>(state.range(0));
    // n is best a multiple of 4: the division drops a remainder, while the item count below uses n
    // itself.
    for (int i = 0; i < n / 4; ++i) {
        Transform& t = rt.CreateGameObject("dancer")->transform();
        // The scale is joined to the x move, so the two share the first 0.3 s; the y move and the
        // rotation follow in turn. One run therefore lasts 0.9 s, not 1.2 s.
        Tweens::NewSequence()
            .Append(Tweens::MoveX(t, 2, 0.3f))
            .Join(Tweens::Scale(t, 1.5f, 0.3f))
            .Append(Tweens::MoveY(t, 2, 0.3f))
            .Append(Tweens::Rotate(t, Vector3(0, 0, 180), 0.3f))
            .SetLoops(-1, LoopType::Yoyo);
    }
    rt.Frame(kStep);
    for (auto _ : state) manager.Run(FramePhase::Tweens, kStep);
    // Counts all four children of each sequence, although only one or two of them are moving at a
    // given moment.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenPassSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating a move and running it to its end: the churn of short effects.
void BM_TweenCreateAndFinish(benchmark::State& state) {
    Runtime rt;
    TweenManager& manager = TweenManager::Install(rt);
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> targets;
    // The objects are made once, outside the timed loop, so that only the tweens' own creation and
    // end are measured.
    for (int i = 0; i < n; ++i) targets.push_back(&rt.CreateGameObject("shot")->transform());
    for (auto _ : state) {
        // With a duration of 0 the single pass below is enough to finish these moves, so they do
        // not pile up from one iteration to the next.
        for (Transform* t : targets) Tweens::Move(*t, Vector3(1, 1, 0), 0.0f);
        manager.Run(FramePhase::Tweens, kStep);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenCreateAndFinish)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
