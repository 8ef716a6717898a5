// Collecting a busy interface into the draw list: 200 images and 50 texts on one canvas.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

namespace {

struct BusyInterface {
    Runtime rt;
    BusyInterface() {
        Screen::SetSize(540, 960);
        // Holds back the components' callbacks until the constructor ends, so they run on a
        // finished canvas with its fields set rather than on each half-built object.
        Runtime::BuildScope b(rt);
        GameObject* canvas = rt.CreateGameObjectWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 200; ++i) {
            GameObject* g = rt.CreateGameObjectWith<RectTransform>("Image", &canvas->transform());
            // Ten columns and twenty rows, 100 by 90 apart, with 10 left between the 90 by 80
            // images. For i = 37 the column is 7 and the row 3, which gives (700, 270).
            static_cast<RectTransform*>(&g->transform())
                ->Set({0, 0}, {0, 0}, {0, 0}, {static_cast<float>(i % 10) * 100, static_cast<float>(i / 10) * 90},
                      {90, 80});
            auto* img = g->AddComponent<Image>();
            // A quarter of the images, 50 of 200, take the radial fill path, so the cost is not
            // that of plain quads alone.
            if (i % 4 == 0) {
                img->type = ImageType::Filled;
                img->fillMethod = FillMethod::Radial360;
                img->SetFillAmount(0.6f);
            }
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* g = rt.CreateGameObjectWith<RectTransform>("Text", &canvas->transform());
            static_cast<RectTransform*>(&g->transform())
                ->Set({0, 0}, {0, 0}, {0, 0}, {0, static_cast<float>(i) * 38}, {1000, 36});
            auto* t = g->AddComponent<Text>();
            t->fontSize = 30;
            // The number makes each string different, and the colour tag adds a change of colour
            // within the line.
            t->SetText("Level " + std::to_string(i) + "/100  <color=#FFB000>$1,250</color>");
        }
    }
};

void BM_CollectInterface(benchmark::State& state) {
    BusyInterface ui;
    DrawList list;
    RenderContext ctx;
    InterfaceSource().Collect(list, ctx);  // warm the glyph atlas and layouts
    for (auto _ : state) {
        // Without this each pass would add to the last one's output, and the counters after the
        // loop would no longer describe a single collection.
        list.Clear();
        InterfaceSource().Collect(list, ctx);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_CollectInterface)->Unit(benchmark::kMicrosecond);

void BM_RaycastBusyInterface(benchmark::State& state) {
    BusyInterface ui;
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        // The middle of the 540 by 960 screen set in BusyInterface; change the two together.
        EventSystem::RaycastAll({270, 480}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastBusyInterface)->Unit(benchmark::kMicrosecond);

}  // namespace
