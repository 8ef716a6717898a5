// The battle screen as a window draws it: the real scene at day 45, ten seconds in. Reports
// how many screens of pixels its layers cover when all are blended each frame, and how many
// a window fills once the still backdrop is kept (a software GL driver pays per pixel), and
// times both ways of drawing with SDL's software renderer.
// KD_FILL_DETAIL=1 prints the cover per sorting order.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/App.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"

using namespace engine;

namespace {

struct BattleScreen {
    std::unique_ptr<Runtime> rt;
    kd::EngineParts parts;
    BattleScreen() {
        Log::SetMinimumLevel(LogLevel::Error);
        Prefs::UseMemoryStore();
        Prefs::SetInt("Key-Level-01-KESTREL DRIFT", 44);
        Random::InitState(7);
        content::Register("");
        rt = std::make_unique<Runtime>();
        parts = kd::InstallEngine(*rt, kd::EngineSetup{false});
        rt->LoadSceneNow("Main Gameplay");
        for (int i = 0; i < 600; ++i) rt->Frame(1.0 / 60);
    }
};

BattleScreen& Battle() {
    static BattleScreen s;
    return s;
}

// Pixels a layer covers, its corners clamped to the screen (close enough for quads and fans).
double Cover(const DrawList& list, const DrawItem& item, float w, float h) {
    auto cx = [w](float x) { return std::clamp(x, 0.0f, w); };
    auto cy = [h](float y) { return std::clamp(y, 0.0f, h); };
    double area = 0;
    for (std::uint32_t i = item.firstIndex; i + 3 <= item.firstIndex + item.indexCount; i += 3) {
        const DrawVertex& a = list.vertices[list.indices[i]];
        const DrawVertex& b = list.vertices[list.indices[i + 1]];
        const DrawVertex& c = list.vertices[list.indices[i + 2]];
        area += std::fabs((cx(b.x) - cx(a.x)) * (cy(c.y) - cy(a.y)) - (cx(c.x) - cx(a.x)) * (cy(b.y) - cy(a.y))) * 0.5;
    }
    return area;
}

// An SDL software renderer on a surface, drawing the way a window does.
struct SurfaceDrawer {
    SurfaceDrawer(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<SdlDrawer>(renderer);
        viewport = {0, 0, w, h};
    }
    ~SurfaceDrawer() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Draw(const DrawList& list) {
        drawer->DrawOverBackground(list, viewport.w, viewport.h, Palette::Void, viewport, true);
        SDL_RenderPresent(renderer);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<SdlDrawer> drawer;
    SDL_Rect viewport;
};

void BattleScreenFill(benchmark::State& state) {
    BattleScreen& s = Battle();
    const int w = s.parts.renderer->context().width, h = s.parts.renderer->context().height;
    const double screen = static_cast<double>(w) * h;
    SurfaceDrawer window(w, h);
    // The battle goes on for a few frames, so what moves is not kept.
    for (int i = 0; i < 10; ++i) {
        s.rt->Frame(1.0 / 60);
        window.Draw(s.parts.renderer->drawList());
    }
    const DrawList& list = s.parts.renderer->drawList();
    const std::size_t kept = static_cast<std::size_t>(window.drawer->backdropLayers());
    double all = 0, drawn = kept > 0 ? screen : 0;  // the kept backdrop is one copy of the screen
    std::map<std::pair<int, int>, double> byOrder;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const double a = Cover(list, list.items[i], static_cast<float>(w), static_cast<float>(h));
        all += a;
        if (i >= kept) drawn += a;
        byOrder[{static_cast<int>(list.items[i].pass), list.items[i].sortingOrder}] += a;
    }
    if (std::getenv("KD_FILL_DETAIL")) {
        for (const auto& [k, a] : byOrder)
            std::printf("pass %d order %d: %.3f screens\n", k.first, k.second, a / screen);
    }
    const bool keep = state.range(0) != 0;
    SoftwareTarget plain(w, h);
    for (auto _ : state) {
        if (keep) {
            window.Draw(list);
        } else {
            plain.Draw(list, Palette::Void);
        }
    }
    state.counters["layers_screens"] = all / screen;
    state.counters["window_fill_screens"] = drawn / screen;
    state.counters["kept_layers"] = static_cast<double>(kept);
}
BENCHMARK(BattleScreenFill)->Arg(0)->Arg(1)->ArgName("keep_backdrop")->Unit(benchmark::kMillisecond);

}  // namespace
