// The snake, the mothership with its small ships, the shape holders and the arc wave: their
// sprites and templates. Each kind has its own colour and outline so it reads at a glance:
// lime cubes, a red hull with red darts, violet and blue hexes, magenta squares, amber
// triangles, small magenta-ringed orbs.
#include <cmath>
#include <vector>

#include "content/DrawOrders.h"
#include "content/Layers.h"
#include "content/enemies/EnemyParts.h"
#include "content/enemies/EnemyTuning.h"
#include "content/enemies/Enemies.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/ArcEnemy.h"
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/EnemyArcWave.h"
#include "game/Enemy_Systems/Mothership_Systems/Mothership.h"
#include "game/Enemy_Systems/Mothership_Systems/SmallSpaceship.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeEnemy.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeHolder.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeCubeSystem.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeParentTag.h"
#include "game/Enemy_Systems/Snake_Systems/SnakePart.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Paint;
using engine::ShapeOp;
using engine::Vector2;
using engine::Vector3;
using namespace EnemyTuning;
namespace P = engine::Palette;
namespace T = EnemyTemplates;
namespace ES = Enemy_Systems;

constexpr float PixelsPerUnit = 80;

engine::SpriteDef Canvas(int width, int height) {
    engine::SpriteDef d;
    d.width = width;
    d.height = height;
    d.pixelsPerUnit = PixelsPerUnit;
    return d;
}

// Corners of a regular polygon around a centre, the first at `rotation` degrees.
std::vector<Vector2> Corners(Vector2 c, float radius, int sides, float rotation) {
    std::vector<Vector2> pts;
    for (int i = 0; i < sides; ++i) {
        const float a =
            (rotation + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * engine::Mathf::Deg2Rad;
        pts.push_back({c.x + radius * std::cos(a), c.y - radius * std::sin(a)});
    }
    return pts;
}

struct Tile {
    const char* name;
    int sides;
    float rotation;  // degrees of the first corner
    engine::Color colour;
    bool core;
};
const Tile kTiles[] = {
    {"enemy_shape_hex", 6, 90, P::Violet, false},     {"enemy_shape_hex_alt", 6, 90, P::Blue, false},
    {"enemy_shape_square", 4, 45, P::Magenta, false}, {"enemy_shape_square_core", 4, 45, P::Magenta, true},
    {"enemy_shape_triangle", 3, 90, P::Amber, false}, {"enemy_shape_triangle_core", 3, 90, P::Amber, true},
};

void RegisterSprites() {
    {  // A snake segment: a lime cube with a dark inset and a bright core.
        engine::SpriteDef d = Canvas(48, 48);
        d.shapes.push_back(
            ShapeOp::Box(d.centre(), {38, 38}, 8, Paint::Radial(P::Lime, P::Lime.WithAlpha(0.55f), {20, 18}, 30))
                .WithOutline(P::White.WithAlpha(0.8f), 2)
                .WithGlow(P::Lime.WithAlpha(0.5f), 5));
        d.shapes.push_back(ShapeOp::Box(d.centre(), {20, 20}, 4, Paint::Solid(P::Nebula.WithAlpha(0.85f))));
        d.shapes.push_back(ShapeOp::Circle(d.centre(), 4, Paint::Solid(P::White)));
        engine::Sprites::Register("enemy_snake_cube", d);
    }
    {  // The mothership: a wide red hull in the boss's white rim, a dome, magenta windows, amber engines.
        engine::SpriteDef d = Canvas(232, 120);
        d.shapes.push_back(ShapeOp::Polygon({{8, 62}, {40, 36}, {192, 36}, {224, 62}, {192, 90}, {40, 90}},
                                            Paint::Linear(P::Red.WithAlpha(0.9f), {116, 36}, P::Nebula, {116, 96}))
                               .WithOutline(P::White, 3)
                               .WithGlow(P::Red.WithAlpha(0.5f), 8));
        d.shapes.push_back(
            ShapeOp::Circle({116, 40}, 26, Paint::Radial(P::White, P::Magenta.WithAlpha(0.6f), {108, 32}, 28))
                .WithOutline(P::Magenta, 2));
        for (int i = 0; i < 5; ++i) {
            d.shapes.push_back(ShapeOp::Circle({56.0f + 30.0f * static_cast<float>(i), 66}, 5, Paint::Solid(P::Magenta))
                                   .WithGlow(P::Magenta.WithAlpha(0.7f), 4));
        }
        d.shapes.push_back(
            ShapeOp::Box({60, 98}, {26, 10}, 4, Paint::Solid(P::Amber)).WithGlow(P::Amber.WithAlpha(0.6f), 5));
        d.shapes.push_back(
            ShapeOp::Box({172, 98}, {26, 10}, 4, Paint::Solid(P::Amber)).WithGlow(P::Amber.WithAlpha(0.6f), 5));
        engine::Sprites::Register("enemy_mothership", d);
    }
    {  // A small ship: a red dart pointing up (its course).
        engine::SpriteDef d = Canvas(36, 40);
        d.shapes.push_back(ShapeOp::Polygon({{18, 3}, {33, 36}, {18, 28}, {3, 36}}, Paint::Solid(P::Red))
                               .WithOutline(P::White.WithAlpha(0.7f), 1.5f)
                               .WithGlow(P::Red.WithAlpha(0.6f), 4));
        engine::Sprites::Register("enemy_smallship", d);
    }
    // The shape tiles: dark gems with a bright rim, a colour per holder kind (the ring's hexes
    // take two in turn) and a bigger white-rimmed core at the middle of the cross and the
    // diamond. Drawn smaller than the hit circle's 0.52 units so stacked holders stay apart.
    for (const Tile& t : kTiles) {
        engine::SpriteDef d = Canvas(38, 38);  // no wider than the drawing: every pixel of it is blended
        const Vector2 c = d.centre();
        const float r = t.core ? 15.5f : 13.0f;
        const engine::Color rim = t.core ? P::White : t.colour;
        d.shapes.push_back(ShapeOp::Polygon(Corners(c, r, t.sides, t.rotation),
                                            Paint::Radial(P::Nebula.WithAlpha(0.92f), t.colour.WithAlpha(0.6f), c, r))
                               .WithOutline(rim, 2.5f)
                               .WithGlow(t.colour.WithAlpha(0.65f), 3));
        d.shapes.push_back(
            ShapeOp::Polygon(Corners(c, r * 0.4f, t.sides, t.rotation), Paint::Solid(t.core ? P::White : t.colour)));
        engine::Sprites::Register(t.name, d);
    }
    {  // An arc-wave orb: a small white core in a magenta ring.
        engine::SpriteDef d = Canvas(28, 28);
        d.shapes.push_back(
            ShapeOp::Circle(d.centre(), 6, Paint::Solid(P::White)).WithGlow(P::Magenta.WithAlpha(0.9f), 5));
        d.shapes.push_back(ShapeOp::Ring(d.centre(), 10, 2.5f, Paint::Solid(P::Magenta)));
        engine::Sprites::Register("enemy_arc_orb", d);
    }
}

// ---------------------------------------------------------------- templates

GameObject* SnakeTemplate(engine::Runtime& rt) {
    GameObject* g = rt.CreateGameObject(T::Snake);
    auto* s = g->AddComponent<ES::Snake_Systems::SnakeCubeSystem>();
    s->cubePrefab = T::SnakeSegment;
    s->initialCubeCount = SnakeSegments;
    s->maxHealth = SnakeSegmentHealth;
    s->cubeSpacing = 0.55f;  // about one cube apart along the course
    s->moveSpeed = 3.2f;
    s->minMoveSpeed = 2.2f;
    s->screenPadding = 0.7f;
    s->topOffset = 2.2f;
    s->bottomOffset = 4.0f;  // low enough to graze the shields
    return g;
}

GameObject* SnakeSegmentTemplate(engine::Runtime& rt) {
    GameObject* g = SpriteObject(rt, T::SnakeSegment, "enemy_snake_cube", Layers::Enemy, DrawOrder::Enemy);
    AddHitCircle(g, 0.28f);
    AddHitFlash(g);
    g->AddComponent<ES::Snake_Systems::SnakePart>();
    return g;
}

GameObject* MothershipTemplate(engine::Runtime& rt) {
    // Over the other enemies (6), so the boss reads in a crowd; its ships leave from under it.
    GameObject* g = SpriteObject(rt, T::Mothership, "enemy_mothership", Layers::Enemy, DrawOrder::Mothership);
    g->AddComponent<engine::BoxCollider2D>(Vector2(2.6f, 0.9f))->SetIsTrigger(true);
    AddHitFlash(g);
    auto* m = g->AddComponent<ES::Mothership_Systems::Mothership>();
    m->maxHealth = MothershipHealth;
    m->spawnObject = T::SmallShip;
    m->spawnIntervalMin = SmallShipIntervalMin;
    m->spawnIntervalMax = SmallShipIntervalMax;
    return g;
}

GameObject* SmallShipTemplate(engine::Runtime& rt) {
    GameObject* g = SpriteObject(rt, T::SmallShip, "enemy_smallship", Layers::Enemy, DrawOrder::SmallShip);
    AddHitCircle(g, 0.22f);
    AddHitFlash(g);
    g->AddComponent<ES::Mothership_Systems::SmallSpaceship>()->maxHealth = SmallShipHealth;
    return g;
}

// Where a holder's shape sits (world units around its centre) and how it is drawn.
struct Spot {
    Vector2 at;
    const char* sprite;
};

// A holder whose shapes sit at `spots` on a spinning child.
GameObject* HolderTemplate(engine::Runtime& rt, const char* name, const std::vector<Spot>& spots, float spin) {
    GameObject* g = rt.CreateGameObject(name);
    auto* holder = g->AddComponent<ES::Shape_Enemies::ShapeHolder>();
    holder->moveSpeed = 0.9f;  // slow enough to be shot before it reaches the shields
    holder->rotationSpeed = spin;
    GameObject* spinner = rt.CreateGameObject("Spin", &g->transform());
    holder->rotatingTransform = &spinner->transform();
    for (const Spot& spot : spots) {
        GameObject* s = SpriteObject(rt, "Shape", spot.sprite, Layers::Enemy, DrawOrder::Enemy, &spinner->transform());
        s->transform().SetLocalPosition({spot.at.x, spot.at.y, 0});
        AddHitCircle(s, 0.26f);
        AddHitFlash(s);
        s->AddComponent<ES::Shape_Enemies::ShapeEnemy>()->health = ShapeHealth;
    }
    return g;
}

std::vector<Spot> RingSpots() {
    std::vector<Spot> out;
    for (int i = 0; i < 10; ++i) {
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / 10.0f;
        out.push_back({{1.5f * std::cos(a), 1.5f * std::sin(a)}, i % 2 ? "enemy_shape_hex_alt" : "enemy_shape_hex"});
    }
    return out;
}

std::vector<Spot> CrossSpots() {
    std::vector<Spot> out{{{0, 0}, "enemy_shape_square_core"}};
    for (float r : {0.62f, 1.24f, 1.86f}) {
        for (Vector2 arm : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
            out.push_back({arm * r, "enemy_shape_square"});
        }
    }
    return out;
}

std::vector<Spot> DiamondSpots() {
    std::vector<Spot> out;
    const Vector2 tips[] = {{0, 1.8f}, {1.8f, 0}, {0, -1.8f}, {-1.8f, 0}};
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < 3; ++k) {
            const Vector2 at = engine::Lerp(tips[side], tips[(side + 1) % 4], static_cast<float>(k) / 3.0f);
            out.push_back({at, "enemy_shape_triangle"});
        }
    }
    out.push_back({{0, 0}, "enemy_shape_triangle_core"});
    return out;
}

GameObject* ArcWaveTemplate(engine::Runtime& rt) {
    GameObject* g = rt.CreateGameObject(T::ArcWave);
    auto* a = g->AddComponent<ES::Enemy_Grid_Wave_Systems::EnemyArcWave>();
    // The arc sits just above the view and inside the outer bounds.
    a->arcWidth = 4.0f;
    a->arcHeight = 2.4f;
    a->startY = 9.8f;
    a->spawnPointCount = 7;
    a->enemiesPerSpawnPoint = 3;
    a->timeBetweenWaves = ArcVolleyInterval;
    a->moveSpeed = 2.6f;
    a->enemyPrefab = T::ArcEnemy;
    return g;
}

GameObject* ArcEnemyTemplate(engine::Runtime& rt) {
    GameObject* g = SpriteObject(rt, T::ArcEnemy, "enemy_arc_orb", Layers::Enemy, DrawOrder::Enemy);
    AddHitCircle(g, 0.17f);
    g->AddComponent<ES::Enemy_Grid_Wave_Systems::ArcEnemy>()->health = ArcEnemyHealth;
    return g;
}

}  // namespace

void RegisterGroupTemplates() {
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
    engine::Templates::Register(T::Snake, SnakeTemplate);
    engine::Templates::Register(T::SnakeSegment, SnakeSegmentTemplate);
    engine::Templates::Register(T::Mothership, MothershipTemplate);
    engine::Templates::Register(T::SmallShip, SmallShipTemplate);
    engine::Templates::Register(
        T::ShapeRing, [](engine::Runtime& rt) { return HolderTemplate(rt, T::ShapeRing, RingSpots(), 45.0f); });
    engine::Templates::Register(
        T::ShapeCross, [](engine::Runtime& rt) { return HolderTemplate(rt, T::ShapeCross, CrossSpots(), 30.0f); });
    engine::Templates::Register(T::ShapeDiamond, [](engine::Runtime& rt) {
        return HolderTemplate(rt, T::ShapeDiamond, DiamondSpots(), 60.0f);
    });
    engine::Templates::Register(T::ArcWave, ArcWaveTemplate);
    engine::Templates::Register(T::ArcEnemy, ArcEnemyTemplate);
}

void BuildSnakeParent(engine::Runtime& rt) { rt.CreateGameObject("SnakeParent")->AddComponent<SnakeParentTag>(); }

}  // namespace content
