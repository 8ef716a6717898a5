// One battle-sized frame: 500 sprites, 5,000 particle quads from a draw source, 200
// interface quads and 50 glyph quads. Building the draw list (collect + sort) must stay
// well inside a frame; the software renderer's cost at 540 x 960 is reported beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/Kept.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Quads placed like particles (world points) or like interface panels (screen rectangles).
class QuadSource : public DrawSource {
public:
    // The points are drawn once here, in the range 0 to 1, and Collect only maps them, so each
    // build of the draw list gets the same quads.
    QuadSource(int count, DrawPass pass, TextureId texture, BlendMode blend, float size, unsigned seed)
        : pass_(pass), texture_(texture), blend_(blend), size_(size) {
        unsigned s = seed;
        // A linear congruential generator that wraps at 32 bits. Dropping the low 8 bits discards
        // the least random ones and leaves 24, which a float holds exactly, so the result is at
        // least 0 and below 1. Seed 1 first gives 3967065 / 16777216, about 0.236.
        auto next = [&s] {
            s = s * 1664525u + 1013904223u;
            return (s >> 8) / static_cast<float>(1u << 24);
        };
        // Braces evaluate their elements from left to right, so x, y and z take successive values
        // in a fixed order; function call arguments would not guarantee that.
        for (int i = 0; i < count; ++i) points_.push_back({next(), next(), next()});
    }
    void Collect(DrawList& list, const RenderContext& ctx) override {
        DrawItem item;
        item.pass = pass_;
        item.texture = texture_;
        item.blend = blend_;
        // World quads get 20, above the 0 to 3 that the enemy sprites use, so the two groups stay
        // apart in sorting order.
        item.sortingOrder = pass_ == DrawPass::World ? 20 : 0;
        for (const Vector3& p : points_) {
            float x, y, half;
            if (pass_ == DrawPass::World) {
                // Maps the point to x from -5 to 5 and y from -9 to 9, the same area the enemy
                // sprites are scattered over.
                Vector3 world{(p.x - 0.5f) * 10.0f, (p.y - 0.5f) * 18.0f, 0};
                Vector3 s = ctx.Project(world);
                x = s.x;
                y = s.y;
                // World sizes are in units and are scaled to pixels; interface sizes below are
                // already pixels. The third coordinate varies the half size from 0.5 to 1.5 times:
                // 0.08 gives 0.04 to 0.12 units, and 24 gives 12 to 36 pixels.
                half = size_ * ctx.pixelsPerUnit * (0.5f + p.z);
                // Set for each quad because the item is reused; interface quads keep the item's
                // default depth.
                item.depth = ctx.Depth(world);
            } else {
                x = p.x * ctx.width;
                y = p.y * ctx.height;
                half = size_ * (0.5f + p.z);
            }
            const DrawVertex q[4] = {{x - half, y - half, 0, 0, 0xFFFFFFC0u},
                                     {x + half, y - half, 1, 0, 0xFFFFFFC0u},
                                     {x + half, y + half, 1, 1, 0xFFFFFFC0u},
                                     {x - half, y + half, 0, 1, 0xFFFFFFC0u}};
            list.AddQuad(item, q);
        }
    }

private:
    DrawPass pass_;
    TextureId texture_;
    BlendMode blend_;
    float size_;
    std::vector<Vector3> points_;
};

// The order of the members matters: the renderer is constructed from rt, so rt comes first. The
// sources come last and would be destroyed before the renderer, which is why the destructor
// unregisters them.
struct BattleFrame {
    Runtime rt;
    Renderer renderer{rt, {RenderMode::None}};
    std::unique_ptr<QuadSource> particles, panels, glyphs;

    BattleFrame() {
        GameObject* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();

        SpriteDef enemy;
        enemy.width = enemy.height = 64;
        enemy.shapes.push_back(
            ShapeOp::RegularPolygon(enemy.centre(), 26, 6, 90, Paint::Solid(Palette::Magenta.WithAlpha(0.4f)))
                .WithOutline(Palette::Magenta, 3)
                .WithGlow(Palette::Magenta.WithAlpha(0.5f), 5));
        SpriteRef sprite = Sprites::Register("bench.enemy", enemy);
        SpriteDef dot;
        dot.width = dot.height = 16;
        dot.shapes.push_back(ShapeOp::Circle(dot.centre(), 5, Paint::Solid(Palette::White)).WithGlow(Palette::Cyan, 3));
        SpriteRef spark = Sprites::Register("bench.dot", dot);
        SpriteDef panel;
        panel.width = 64;
        panel.height = 32;
        panel.shapes.push_back(
            ShapeOp::Box(panel.centre(), {60, 28}, 8, Paint::Solid(Palette::Nebula)).WithOutline(Palette::Cyan, 2));
        SpriteRef box = Sprites::Register("bench.panel", panel);

        // A fixed seed gives the same enemy layout on each run, so timings can be compared.
        Random::InitState(7);
        for (int i = 0; i < 500; ++i) {
            GameObject* g = rt.CreateGameObject("enemy");
            g->transform().SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(-9.0f, 9.0f), 0});
            g->transform().SetRotation(Euler(0, 0, Random::Range(0.0f, 360.0f)));
            g->transform().SetLocalScale(Vector3(Random::Range(0.3f, 0.8f)));
            auto* r = g->AddComponent<SpriteRenderer>(sprite);
            // Spreads the sprites evenly over four sorting orders, 125 in each, interleaved in
            // creation order so that the sort has real work.
            r->sortingOrder = i % 4;
            // One sprite in ten, 50 in all, gets a hit effect value, so the sprites do not all
            // share the same material settings.
            if (i % 10 == 0) r->material().SetFloat("_HitEffectBlend", 0.5f);
        }
        // Each source has its own seed, so their layouts differ. Particles and glyphs share the
        // dot texture but differ in pass and blend mode.
        particles = std::make_unique<QuadSource>(5000, DrawPass::World, spark->texture, BlendMode::Additive, 0.08f, 1);
        panels = std::make_unique<QuadSource>(200, DrawPass::Interface, box->texture, BlendMode::Alpha, 24.0f, 2);
        glyphs = std::make_unique<QuadSource>(50, DrawPass::Interface, spark->texture, BlendMode::Alpha, 8.0f, 3);
        // The renderer is handed raw pointers; ownership stays with the unique_ptr members.
        renderer.AddSource(particles.get());
        renderer.AddSource(panels.get());
        renderer.AddSource(glyphs.get());
        // Runs one full frame so that the work of a first frame is done before either benchmark
        // measures.
        rt.Frame(1.0 / 60);
    }
    ~BattleFrame() {
        renderer.RemoveSource(particles.get());
        renderer.RemoveSource(panels.get());
        renderer.RemoveSource(glyphs.get());
    }
};

BattleFrame& Frame() { return bench::Kept<BattleFrame>(); }

// The runtime is not advanced between iterations, so each one collects and sorts the same
// unchanged scene.
void BM_BuildDrawList(benchmark::State& state) {
    BattleFrame& f = Frame();
    for (auto _ : state) {
        f.renderer.BuildFrame();
        benchmark::DoNotOptimize(f.renderer.drawList().items.data());
    }
    // Read from the last list built, after timing ends. Three indices make a triangle.
    state.counters["items"] = static_cast<double>(f.renderer.drawList().items.size());
    state.counters["triangles"] = static_cast<double>(f.renderer.drawList().indices.size() / 3);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SoftwareRender540x960(benchmark::State& state) {
    BattleFrame& f = Frame();
    // Built once outside the loop, so only the drawing of a finished list is timed.
    f.renderer.BuildFrame();
    SoftwareTarget target(540, 960);
    for (auto _ : state) target.Draw(f.renderer.drawList(), Palette::Space);
}
BENCHMARK(BM_SoftwareRender540x960)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
