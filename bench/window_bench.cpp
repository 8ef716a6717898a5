// The battle screen as a window draws it: the real scene at day 45, ten seconds in. Reports
// how many screens of pixels its layers cover when all are blended each frame, and how many
// a window fills once the still backdrop is kept (a software GL driver pays per pixel), and
// times both ways of drawing with SDL's software renderer.
// KD_FILL_DETAIL=1 prints the cover per sorting order. LateDayFrame times a whole window frame
// (the game's update, the draw list, the software drawing) on day 50 mid-wave, the densest
// screen, with a ship upgraded as a player who got there, picking each offered booster.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/App.h"
#include "bench/Kept.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "game/Ui_Systems/UiManager.h"

using namespace engine;

namespace {

struct BattleScreen {
    std::unique_ptr<Runtime> rt;
    kd::EngineParts parts;
    BattleScreen() {
        Log::SetMinimumLevel(LogLevel::Error);
        Prefs::UseMemoryStore();
        Prefs::SetInt("Key-Level-01-KESTREL DRIFT", 44);
        content::Register("");
        rt = std::make_unique<Runtime>();
        Random::InitState(7);
        parts = kd::InstallEngine(*rt, kd::EngineSetup{false});
        rt->LoadSceneNow("Main Gameplay");
        for (int i = 0; i < 600; ++i) rt->Frame(1.0 / 60);
    }
};

// Shared by the fill cases.
BattleScreen& Battle() { return bench::Kept<BattleScreen>(); }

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

// Taps the first offered booster, as a player must before the battle goes on.
void PickBooster() {
    auto* boosters = Management_Systems::References::BoosterManager.Get();
    if (!boosters || !boosters->isShowingPanel) return;
    for (auto& ref : boosters->selectionButtons) {
        auto* b = ref.Get();
        if (b && b->gameObject().activeInHierarchy()) {
            b->OnClick();
            return;
        }
    }
}

struct LateDay {
    std::unique_ptr<Runtime> rt;
    kd::EngineParts parts;
    explicit LateDay(double seconds) {
        bench::DropKept();
        Log::SetMinimumLevel(LogLevel::Error);
        Prefs::UseMemoryStore();
        Prefs::SetInt("Key-Level-01-KESTREL DRIFT", 49);
        for (const char* u : {"AimSpeed", "PdcCount", "DamageRate", "FireRate", "CriticalChance", "HealFactor"})
            Prefs::SetInt(std::string("ShipUpgrade_") + u, 20);
        content::Register("");
        rt = std::make_unique<Runtime>();
        Random::InitState(7);
        parts = kd::InstallEngine(*rt, kd::EngineSetup{false});
        rt->LoadSceneNow("Main Gameplay");
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Step();
    }
    void Step() {
        rt->Frame(1.0 / 60);
        PickBooster();
    }
};

void LateDayFrame(benchmark::State& state) {
    LateDay day(40.0);
    const int w = day.parts.renderer->context().width, h = day.parts.renderer->context().height;
    SurfaceDrawer window(w, h);
    using Clock = std::chrono::steady_clock;
    double update = 0, build = 0, draw = 0;
    std::size_t enemies = 0, items = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        day.Step();
        const auto t1 = Clock::now();
        day.parts.renderer->BuildFrame();
        const auto t2 = Clock::now();
        window.Draw(day.parts.renderer->drawList());
        const auto t3 = Clock::now();
        update += std::chrono::duration<double, std::milli>(t1 - t0).count();
        build += std::chrono::duration<double, std::milli>(t2 - t1).count();
        draw += std::chrono::duration<double, std::milli>(t3 - t2).count();
        items += day.parts.renderer->drawList().items.size();
    }
    if (std::getenv("KD_FILL_DETAIL")) {
        const DrawList& list = day.parts.renderer->drawList();
        std::map<std::pair<int, int>, std::pair<double, int>> byOrder;
        for (const DrawItem& item : list.items) {
            auto& e = byOrder[{static_cast<int>(item.pass), item.sortingOrder}];
            e.first += Cover(list, item, static_cast<float>(w), static_cast<float>(h)) / (static_cast<double>(w) * h);
            e.second += 1;
        }
        for (const auto& [k, e] : byOrder)
            std::printf("pass %d order %d: %d items, %.3f screens\n", k.first, k.second, e.second, e.first);
    }
    enemies = day.rt->FindObjectsByType<Enemy_Systems::Enemy_Structural_Classes::IDamageable>().size();
    const double n = static_cast<double>(state.iterations());
    state.counters["update_ms"] = update / n;
    state.counters["draw_list_ms"] = build / n;
    state.counters["software_draw_ms"] = draw / n;
    state.counters["draw_items"] = static_cast<double>(items) / n;
    state.counters["damageables_at_end"] = static_cast<double>(enemies);
    auto* ui = Management_Systems::References::UiManager.Get();
    state.counters["lost"] = ui && ui->gameOverPopup->activeSelf() ? 1 : 0;
}
BENCHMARK(LateDayFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
