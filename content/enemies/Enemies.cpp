/*
 * Draws the sprites for grid ships, asteroids and effects, registers the templates that build
 * these objects by name, and sets up the battle's effect and boundary objects.
 * RegisterEnemyTemplates is the entry point and registers sprites first, because the template
 * builders look them up by name or through the shared GridSprites table. Objects refer to what
 * they spawn by template name, not by pointer, so a formation or an asteroid needs its member's
 * template registered too. The kChecks table repeats those links with health and spawn interval,
 * and CheckEnemyEntry tests a row for values that would make a battle unplayable.
 * BuildBattleEffects then hands the effect template names to the EffectsManager.
 */
#include "content/enemies/Enemies.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "content/BattleParts.h"
#include "content/DrawOrders.h"
#include "content/Layers.h"
#include "content/enemies/EnemyParts.h"
#include "content/enemies/EnemyTuning.h"
#include "content/enemies/GridShipLook.h"
#include "engine/core/Format.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Asteroid_Systems/Asteroid.h"
#include "game/Enemy_Systems/Asteroid_Systems/AsteroidManager.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/GridSpaceship.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "game/Helpers/OuterBounds.h"
#include "game/Management_Systems/References.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Paint;
using engine::ShapeOp;
using engine::Vector2;
using engine::Vector3;
namespace P = engine::Palette;
namespace T = EnemyTemplates;

// ---------------------------------------------------------------- what the check reads

using namespace EnemyTuning;

// Marks a row that has no spawn interval to test. CheckEnemyEntry compares against it exactly, so
// rows must use this constant and not a number of their own.
constexpr float NoInterval = EnemyCheck::NoInterval;
// Each row gives a template, the member it makes (nullptr if the row is about the template
// itself), the health to test and the spawn interval. A template may have several rows: the
// mothership has one for itself and two for its small ships, so that both ends of their random
// interval are tested. A new enemy template is tested only if it gets a row here.
constexpr EnemyCheck kChecks[] = {
    {T::GridFormation, T::GridSpaceship, GridShipHealth, GridShipSpawnInterval},
    {T::Asteroid, nullptr, AsteroidHealth, NoInterval},
    {T::AsteroidDebris, nullptr, DebrisHealth, NoInterval},
    {T::Snake, T::SnakeSegment, SnakeSegmentHealth, NoInterval},
    {T::Mothership, nullptr, MothershipHealth, NoInterval},
    {T::Mothership, T::SmallShip, SmallShipHealth, SmallShipIntervalMin},
    {T::Mothership, T::SmallShip, SmallShipHealth, SmallShipIntervalMax},
    {T::ShapeRing, nullptr, ShapeHealth, NoInterval},
    {T::ShapeCross, nullptr, ShapeHealth, NoInterval},
    {T::ShapeDiamond, nullptr, ShapeHealth, NoInterval},
    {T::ArcWave, T::ArcEnemy, ArcEnemyHealth, ArcVolleyInterval},
};

// ---------------------------------------------------------------- sprites

// Points of a polygon around a centre with a radius per corner, first corner at the top.
std::vector<Vector2> Lumpy(Vector2 c, const std::vector<float>& radii) {
    // Corner i sits at 90 degrees plus i / n of a turn. The sine is subtracted because canvas y
    // grows downwards, which puts corner 0 at the top and runs the rest anticlockwise. With five
    // radii the step is 72 degrees: around (20, 20), a first radius of 16 gives (20, 4), and a
    // second of 11 gives about (9.5, 16.6).
    std::vector<Vector2> pts;
    const float n = static_cast<float>(radii.size());
    for (std::size_t i = 0; i < radii.size(); ++i) {
        const float a = engine::Mathf::PI * 0.5f + 2.0f * engine::Mathf::PI * static_cast<float>(i) / n;
        pts.push_back({c.x + radii[i] * std::cos(a), c.y - radii[i] * std::sin(a)});
    }
    return pts;
}

// The grid ships' looks. Each city flies its own pair of colours; within a formation each row
// has its own hull and the rows take the two colours in turn, so a late wave reads as rows of
// different ships and not as one mass of identical arrows. The hulls are drawn smaller than
// their 72-pixel canvas (which the formation's spacing is measured from), leaving gaps between
// neighbours. The day's boss formation flies a look of its own.
struct GridShipScheme {
    // Body and trim colours; a ship of the second colour swaps the two.
    Color a, b;
};
constexpr GridShipScheme kGridSchemes[] = {
    {P::Magenta, P::Violet}, {P::Amber, P::Magenta}, {P::Blue, P::Amber}, {P::Violet, P::Blue}};
// Counted from the table, so adding a scheme changes it and trips the static_assert below until
// GridShipSprites is resized to match.
constexpr int kGridSchemeCount = static_cast<int>(std::extent_v<decltype(kGridSchemes)>);
// Corners in the 72 x 72 canvas, nose up (the ship's course).
const std::vector<Vector2> kGridHulls[] = {
    {{36, 6}, {64, 58}, {36, 46}, {8, 58}},                                           // arrow
    {{36, 8}, {68, 54}, {50, 60}, {36, 50}, {22, 60}, {4, 54}},                       // delta
    {{36, 2}, {50, 40}, {60, 64}, {36, 52}, {12, 64}, {22, 40}},                      // dart
    {{36, 10}, {48, 30}, {70, 40}, {46, 58}, {36, 50}, {26, 58}, {2, 40}, {24, 30}},  // wing
};
constexpr int kGridHullCount = static_cast<int>(std::extent_v<decltype(kGridHulls)>);
// How much of the canvas a hull spans: the rest is the gap to the next ship.
constexpr float kGridHullScale = 0.82f;

// Moves each point toward the given centre by the factor k. The arrow's nose at (36, 6), scaled by
// 0.82 about (36, 36), lands at 36 - 30 x 0.82 = 11.4, so (36, 11.4).
std::vector<Vector2> Scaled(const std::vector<Vector2>& pts, Vector2 about, float k) {
    std::vector<Vector2> out;
    for (const Vector2& p : pts) out.push_back(about + (p - about) * k);
    return out;
}

// Draws one grid ship: a translucent hull with a bright outline, two trim lines at the tail and a
// white cockpit dot. The canvas stays 72 pixels whatever the hull scale, since the formation's
// spacing depends on it.
engine::SpriteDef GridShipDef(const std::vector<Vector2>& hull, Color body, Color trim) {
    engine::SpriteDef d;
    d.width = d.height = 72;
    d.pixelsPerUnit = 80;
    const Vector2 c = d.centre();
    d.shapes.push_back(ShapeOp::Polygon(Scaled(hull, c, kGridHullScale), Paint::Solid(body.WithAlpha(0.3f)))
                           .WithOutline(body, 3)
                           .WithGlow(body.WithAlpha(0.55f), 5));
    // The trim lines go through the same scaling as the hull; drawn at full size they would stand
    // off its shrunken tail.
    d.shapes.push_back(ShapeOp::Line(Scaled({{18, 50}, {10, 62}}, c, kGridHullScale), 2.5f, Paint::Solid(trim)));
    d.shapes.push_back(ShapeOp::Line(Scaled({{54, 50}, {62, 62}}, c, kGridHullScale), 2.5f, Paint::Solid(trim)));
    // Not scaled: the dot is 4 pixels above the centre, and scaling would move it by less than
    // one.
    d.shapes.push_back(ShapeOp::Circle({36, 32}, 4.5f, Paint::Solid(P::White)).WithGlow(trim.WithAlpha(0.7f), 4));
    return d;
}

// The loops below write look[scheme][hull][colour] with these counts as limits, so a mismatch with
// the array's size must stop the build.
static_assert(kGridSchemeCount == GridShipSprites::Schemes && kGridHullCount == GridShipSprites::Hulls);

// Fills the shared GridSprites table with 4 schemes x 4 hulls x 2 colours, 32 looks, plus the boss
// and its halo. The grid ship's template reads this table, so it has to be filled before a ship is
// built.
void RegisterGridShipSprites() {
    GridShipSprites& s = GridSprites();
    for (int scheme = 0; scheme < kGridSchemeCount; ++scheme) {
        for (int hull = 0; hull < kGridHullCount; ++hull) {
            for (int colour = 0; colour < 2; ++colour) {
                const GridShipScheme& k = kGridSchemes[scheme];
                // Colour 0 takes a as the body and b as the trim, colour 1 the reverse. Scheme 1
                // with hull 2 and colour 0 is an amber dart trimmed in magenta, registered as
                // "enemy_gridship_1_2_0".
                s.look[scheme][hull][colour] =
                    engine::Sprites::Register(engine::Format("enemy_gridship_{0}_{1}_{2}", scheme, hull, colour),
                                              GridShipDef(kGridHulls[hull], colour ? k.b : k.a, colour ? k.a : k.b));
            }
        }
    }
    {  // The boss: a red crab with side guns, a white rim and an amber core, on the same canvas.
        engine::SpriteDef d;
        d.width = d.height = 72;
        d.pixelsPerUnit = 80;
        d.shapes.push_back(
            ShapeOp::Polygon(
                {{36, 4}, {50, 18}, {68, 14}, {66, 44}, {52, 64}, {36, 54}, {20, 64}, {6, 44}, {4, 14}, {22, 18}},
                Paint::Radial(P::Red.WithAlpha(0.75f), P::Red.WithAlpha(0.35f), {36, 30}, 34))
                .WithOutline(P::White, 3)
                .WithGlow(P::Red.WithAlpha(0.8f), 6));
        d.shapes.push_back(ShapeOp::Line({{14, 20}, {12, 4}}, 3, Paint::Solid(P::Amber)));
        d.shapes.push_back(ShapeOp::Line({{58, 20}, {60, 4}}, 3, Paint::Solid(P::Amber)));
        d.shapes.push_back(ShapeOp::Circle({36, 32}, 8, Paint::Radial(P::White, P::Amber, {36, 32}, 8))
                               .WithGlow(P::Amber.WithAlpha(0.8f), 5));
        s.boss = engine::Sprites::Register("enemy_gridship_boss", d);
    }
    {  // The boss's halo, drawn under it: a red glow and a ring wider than the ship.
        // At the same 80 pixels per unit this canvas is 1.4 units wide against the ship's 0.9, so
        // the ring, about 1.15 units across, shows around the hull.
        engine::SpriteDef d;
        d.width = d.height = 112;
        d.pixelsPerUnit = 80;
        const Vector2 c = d.centre();
        d.shapes.push_back(
            ShapeOp::Circle(c, 54, Paint::Radial(P::Red.WithAlpha(0.55f), P::Red.WithAlpha(0.0f), c, 54)));
        d.shapes.push_back(
            ShapeOp::Ring(c, 46, 3, Paint::Solid(P::Red.WithAlpha(0.9f))).WithGlow(P::Amber.WithAlpha(0.5f), 4));
        s.bossHalo = engine::Sprites::Register("enemy_gridship_boss_halo", d);
    }
}

// The names given here are the ones the templates and AddBurst ask for, so a renamed sprite must
// be renamed in both places.
void RegisterSprites() {
    RegisterGridShipSprites();
    {  // The asteroid: a lumpy slate rock with an amber rim and craters.
        engine::SpriteDef d;
        d.width = d.height = 96;
        d.pixelsPerUnit = 80;
        // The largest radius is 42 on a canvas that reaches 48 from its centre, which leaves 6
        // pixels for the rim and its glow. Larger radii would be cut off at the edge.
        d.shapes.push_back(ShapeOp::Polygon(Lumpy(d.centre(), {40, 34, 41, 30, 38, 42, 33, 39, 36}),
                                            Paint::Radial(P::Slate, P::Nebula, {40, 38}, 44))
                               .WithOutline(P::Amber, 3)
                               .WithGlow(P::Amber.WithAlpha(0.35f), 5));
        d.shapes.push_back(ShapeOp::Ring({34, 40}, 8, 2, Paint::Solid(P::Amber.WithAlpha(0.6f))));
        d.shapes.push_back(ShapeOp::Ring({60, 58}, 6, 2, Paint::Solid(P::Amber.WithAlpha(0.5f))));
        d.shapes.push_back(ShapeOp::Ring({52, 28}, 4, 1.5f, Paint::Solid(P::Amber.WithAlpha(0.4f))));
        engine::Sprites::Register("enemy_asteroid", d);
    }
    {  // A debris piece: a small shard of the same rock.
        engine::SpriteDef d;
        d.width = d.height = 40;
        d.pixelsPerUnit = 80;
        // The longest corner is 16 pixels, or 0.2 units at 80 per unit, the same as the collider
        // radius the debris template uses.
        d.shapes.push_back(ShapeOp::Polygon(Lumpy(d.centre(), {16, 11, 15, 9, 14}), Paint::Solid(P::Slate))
                               .WithOutline(P::Amber, 2)
                               .WithGlow(P::Amber.WithAlpha(0.3f), 3));
        engine::Sprites::Register("enemy_debris", d);
    }
    {  // Sparks: short electric zigzags along +x.
        engine::SpriteDef d;
        d.width = 48;
        d.height = 16;
        d.pixelsPerUnit = 64;
        d.shapes.push_back(
            ShapeOp::Line({{2, 8}, {12, 3}, {20, 12}, {30, 4}, {38, 11}, {46, 8}}, 2, Paint::Solid(P::White))
                .WithGlow(P::Cyan.WithAlpha(0.8f), 4)
                .Additive());
        engine::Sprites::Register("fx_spark", d);
        // The bolt reuses the spark's canvas and scale, so both variants come out the same size,
        // 0.75 x 0.25 units; the copied shapes are cleared before its own zigzag is added.
        engine::SpriteDef b = d;
        b.shapes.clear();
        b.shapes.push_back(ShapeOp::Line({{2, 8}, {16, 13}, {24, 3}, {46, 8}}, 2.5f, Paint::Solid(P::White))
                               .WithGlow(P::Magenta.WithAlpha(0.8f), 4)
                               .Additive());
        engine::Sprites::Register("fx_spark_bolt", b);
    }
    {  // The explosion flash: a hot core in an amber halo.
        engine::SpriteDef d;
        d.width = d.height = 128;
        d.pixelsPerUnit = 64;
        d.shapes.push_back(
            ShapeOp::Circle(d.centre(), 60, Paint::Radial(P::White, P::Amber.WithAlpha(0.0f), d.centre(), 60))
                .Additive());
        d.shapes.push_back(ShapeOp::Ring(d.centre(), 46, 4, Paint::Solid(P::Red.WithAlpha(0.8f))).Additive());
        engine::Sprites::Register("fx_explosion", d);
    }
    {  // A soft round glow: the particles of the kill bursts and the kill flash.
        engine::SpriteDef d;
        d.width = d.height = 32;
        d.pixelsPerUnit = 32;
        d.shapes.push_back(
            ShapeOp::Circle(d.centre(), 15, Paint::Radial(P::White, P::White.WithAlpha(0.0f), d.centre(), 15))
                .Additive());
        d.shapes.push_back(ShapeOp::Circle(d.centre(), 5, Paint::Solid(P::White)).Additive());
        engine::Sprites::Register("fx_glow", d);
    }
    {  // The interface burst: a star in a ring.
        engine::SpriteDef d;
        d.width = d.height = 128;
        d.pixelsPerUnit = 100;
        d.shapes.push_back(
            ShapeOp::Ring(d.centre(), 54, 5, Paint::Solid(P::Amber)).WithGlow(P::Amber.WithAlpha(0.6f), 6));
        d.shapes.push_back(
            ShapeOp::Star(d.centre(), 40, 14, 8, 90, Paint::Solid(P::White)).WithGlow(P::Cyan.WithAlpha(0.6f), 6));
        engine::Sprites::Register("fx_ui_burst", d);
    }
}

// ---------------------------------------------------------------- effect parts

struct BurstLook {
    // Filled by position in the AddBurst calls, so reordering the fields would silently change the
    // effects. Equal minimum and maximum give a fixed value, and a and b are the two ends of the
    // start colour.
    int count;
    float minSpeed, maxSpeed;
    float minSize, maxSize;
    float minLife, maxLife;
    Color a, b;
};

// A one-shot burst that plays each time its object is switched on (pooled effects too).
engine::ParticleSystem* AddBurst(GameObject* g, const BurstLook& look) {
    // Needs "fx_glow" to be registered already, as its texture is read straight away.
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->main.looping = false;
    // The longest life a particle can have, so the one-shot system does not end before its last
    // particle fades.
    ps->main.duration = look.maxLife;
    ps->main.startLifetime = {look.minLife, look.maxLife};
    ps->main.startSpeed = {look.minSpeed, look.maxSpeed};
    ps->main.startSize = {look.minSize, look.maxSize};
    ps->main.startColor = {look.a, look.b};
    // Particles stay where they were thrown even if the object moves on or is carried by a parent.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // The cap equals the size of the single burst, so no particle of it is dropped.
    ps->main.maxParticles = look.count;
    ps->main.playOnAwake = true;
    // Nothing is emitted over time: all particles come from the one burst at time 0.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back({0.0f, look.count, 1, 0.01f});
    ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
    ps->shape.radius = 0.1f;
    ps->colorOverLifetime.enabled = true;
    // White leaves the start colour unchanged, so just the alpha runs down over a particle's life.
    ps->colorOverLifetime.color = engine::Gradient(Color::White(), Color::White().WithAlpha(0.0f));
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.from = 1.0f;
    ps->sizeOverLifetime.to = 0.2f;
    ps->renderer.texture = engine::Sprites::Get("fx_glow")->texture;  // round, glowing sparks
    ps->renderer.blend = engine::BlendMode::Additive;
    ps->renderer.sortingOrder = DrawOrder::Burst;
    return ps;
}

// Shared by the whole asteroid and its debris, which differ in sprite, layer, health, size,
// gravity range and whether they break. The radius is the collider's, in world units, and does not
// scale the sprite.
GameObject* MakeAsteroid(engine::Runtime& rt, const char* name, const char* sprite, int layer, float health,
                         float radius, float minGravity, float maxGravity, bool breaks) {
    GameObject* g = SpriteObject(rt, name, sprite, layer, DrawOrder::Asteroid);
    auto* rb = g->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
    rb->SetAngularDrag(0.0f);
    auto* col = g->AddComponent<engine::CircleCollider2D>(radius);
    col->SetIsTrigger(true);
    AddHitFlash(g);
    auto* a = g->AddComponent<Enemy_Systems::Asteroid_Systems::Asteroid>();
    a->maxHealth = health;
    a->minGravity = minGravity;
    a->maxGravity = maxGravity;
    // The three debris fields are set together from one flag. Debris is made with breaks false, so
    // an asteroid splits into four pieces and those do not split again.
    a->spawnOnDeath = breaks;
    a->debrisCount = breaks ? 4 : 0;
    a->debrisPrefab = breaks ? T::AsteroidDebris : "";
    return g;
}

// Each builder creates one complete object and returns it. The builders capture nothing and take
// their values from the tuning constants, and the sprites they look up must be registered by the
// time they run.
void RegisterTemplates() {
    using engine::Runtime;
    engine::Templates::Register(T::GridFormation, [](Runtime& rt) {
        GameObject* g = rt.CreateGameObject(T::GridFormation);
        auto* f = g->AddComponent<Enemy_Systems::Enemy_Grid_Formation_Systems::SpaceshipFormationSystem>();
        // A template name, not an object: the formation depends on the grid ship template
        // registered next.
        f->spaceshipPrefab = T::GridSpaceship;
        f->spawnInterval = GridShipSpawnInterval;
        return g;
    });
    engine::Templates::Register(T::GridSpaceship, [](Runtime& rt) {
        // The city's first look; GridShipLook gives the row's once the formation has counted the ship.
        const int city = CurrentCity();
        // The remainder wraps the city number round the four schemes and four hulls: city 3 takes
        // scheme 3 and hull 3, city 4 starts again at 0, city 5 takes 1 and 1.
        const engine::SpriteRef look = GridSprites().look[city % kGridSchemeCount][city % kGridHullCount][0];
        GameObject* g = SpriteObject(rt, T::GridSpaceship, look, Layers::Enemy, DrawOrder::Enemy);
        // The canvas is 72 / 80 = 0.9 units and the hull fills 0.82 of it, about 0.74. A radius of
        // 0.38 spans 0.76, so the hit area follows the drawn ship and not the gap around it.
        auto* col = g->AddComponent<engine::CircleCollider2D>(0.38f);
        col->SetIsTrigger(true);
        AddHitFlash(g);
        g->AddComponent<Enemy_Systems::Enemy_Grid_Formation_Systems::GridSpaceship>()->health = GridShipHealth;
        g->AddComponent<GridShipLook>();
        return g;
    });
    engine::Templates::Register(T::Asteroid, [](Runtime& rt) {
        // The rock's corners reach 30 to 42 pixels, 0.375 to 0.525 units, so a circle of 0.5
        // covers nearly the whole outline.
        return MakeAsteroid(rt, T::Asteroid, "enemy_asteroid", Layers::Enemy, AsteroidHealth, 0.5f, 0.05f, 0.2f, true);
    });
    engine::Templates::Register(T::AsteroidDebris, [](Runtime& rt) {
        return MakeAsteroid(rt, T::AsteroidDebris, "enemy_debris", Layers::Debris, DebrisHealth, 0.2f, 0.02f, 0.08f,
                            false);
    });
    engine::Templates::Register(T::DeathEffect, [](Runtime& rt) {
        GameObject* g = rt.CreateGameObject(T::DeathEffect);
        // A white flash in a magenta glow, then the sparks and the embers.
        GameObject* glow = rt.CreateGameObject("Glow", &g->transform());
        // A single particle with no speed, so it stays in place and acts as a fading sprite: 2.4
        // units wide for 0.35 s. The white flash over it lasts 0.16 s, which leaves the magenta
        // glow to linger.
        AddBurst(glow,
                 {1, 0.0f, 0.0f, 2.4f, 2.4f, 0.35f, 0.35f, P::Magenta.WithAlpha(0.55f), P::Magenta.WithAlpha(0.55f)});
        GameObject* flash = rt.CreateGameObject("Flash", &g->transform());
        AddBurst(flash, {1, 0.0f, 0.0f, 1.3f, 1.3f, 0.16f, 0.16f, P::White, P::White});
        AddBurst(g, {28, 1.5f, 4.5f, 0.1f, 0.24f, 0.3f, 0.7f, P::Magenta, P::White});
        GameObject* embers = rt.CreateGameObject("Embers", &g->transform());
        // The slowest and longest-lived part: embers can last 1 s, against 0.7 s at most for the
        // sparks, so the effect needs a full second to play out.
        AddBurst(embers, {12, 0.5f, 2.0f, 0.12f, 0.25f, 0.5f, 1.0f, P::Amber, P::Red});
        return g;
    });
    engine::Templates::Register(T::Spark, [](Runtime& rt) {
        return SpriteObject(rt, T::Spark, "fx_spark", Layers::Default, DrawOrder::Spark);
    });
    engine::Templates::Register(T::SparkBolt, [](Runtime& rt) {
        return SpriteObject(rt, T::SparkBolt, "fx_spark_bolt", Layers::Default, DrawOrder::Spark);
    });
    engine::Templates::Register(T::HugeExplosion, [](Runtime& rt) {
        GameObject* g = SpriteObject(rt, T::HugeExplosion, "fx_explosion", Layers::Default, DrawOrder::HugeExplosion);
        auto* sr = g->GetComponent<engine::SpriteRenderer>();
        // Starts small and grows to 2.5 in 0.45 s while the alpha falls to zero over 0.6 s, so
        // full size is reached before the flash is gone. The burst's particles live up to 0.9 s
        // and outlast the sprite.
        g->transform().SetLocalScale({0.3f, 0.3f, 1});
        engine::Tweens::Scale(g->transform(), 2.5f, 0.45f).SetEase(engine::Ease::OutCubic);
        engine::Tweens::Float(*sr, 1.0f, 0.0f, 0.6f, [sr](float a) { sr->color.a = a; }).SetEase(engine::Ease::InQuad);
        AddBurst(g, {60, 3.0f, 8.0f, 0.15f, 0.35f, 0.4f, 0.9f, P::Amber, P::White});
        return g;
    });
    engine::Templates::Register(T::UIFx, [](Runtime& rt) {
        // Created with a RectTransform because it is drawn as an interface image, not as a sprite
        // in the world.
        GameObject* g = rt.CreateGameObjectWith<engine::RectTransform>(T::UIFx);
        g->SetLayer(Layers::UI);
        auto* rect = g->GetComponent<engine::RectTransform>();
        rect->SetSizeDelta({220, 220});
        auto* image = g->AddComponent<engine::Image>();
        image->SetSprite(engine::Sprites::Get("fx_ui_burst"));
        image->raycastTarget = false;
        g->transform().SetLocalScale({0.4f, 0.4f, 1});
        // Real time: the icon lands while a popup may hold the game paused.
        engine::Tweens::Scale(g->transform(), 1.4f, 0.6f).SetEase(engine::Ease::OutBack).SetUpdate(true);
        // The fade starts at 0.5 s, just before the growth ends at 0.6 s, and finishes at 1.1 s.
        // OutBack overshoots 1.4 a little before settling, which is still seen at nearly full
        // strength.
        engine::Tweens::Fade(*image, 0.0f, 0.6f).SetDelay(0.5f).SetUpdate(true);
        return g;
    });
}

}  // namespace

// The common start of the sprite-based objects here: name, parent, layer and a renderer with its
// draw order. Colliders and behaviour are added by the caller.
GameObject* SpriteObject(engine::Runtime& rt, const char* name, engine::SpriteRef sprite, int layer, int order,
                         engine::Transform* parent) {
    GameObject* g = rt.CreateGameObject(name, parent);
    g->SetLayer(layer);
    g->AddComponent<engine::SpriteRenderer>(sprite)->sortingOrder = order;
    return g;
}

// Looks the sprite up by name and passes it on, so the name must be registered first. Callers that
// already hold a reference, such as the grid ship, use the overload above.
GameObject* SpriteObject(engine::Runtime& rt, const char* name, const char* sprite, int layer, int order,
                         engine::Transform* parent) {
    return SpriteObject(rt, name, engine::Sprites::Get(sprite), layer, order, parent);
}

// The code default fades in 0.02 s, about one frame.
void AddHitFlash(GameObject* g) {
    auto* fx = g->AddComponent<Effects_Systems::HitEffect>();
    fx->decreaseRate = 6.0f;
}

void AddHitCircle(GameObject* g, float radius) {
    // A trigger reports overlaps without pushing bodies apart.
    g->AddComponent<engine::CircleCollider2D>(radius)->SetIsTrigger(true);
}

// Call this before building anything from these templates. Sprites come first, then the single
// enemies and effects, then the group templates.
void RegisterEnemyTemplates() {
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
    RegisterTemplates();
    RegisterGroupTemplates();
}

// A view of the constant table, not a copy; it stays valid for the whole run.
std::span<const EnemyCheck> EnemyChecks() { return kChecks; }

// Tests one row and writes why only when it returns false, so the caller's text is untouched on
// success. Run it after RegisterEnemyTemplates: a member that is not registered yet counts as
// missing. The tests stop at the first problem.
bool CheckEnemyEntry(const EnemyCheck& c, std::string& why) {
    const char* what = c.member ? c.member : c.templ;
    if (c.member && !engine::Templates::Has(c.member)) {
        why = engine::Format("'{0}' makes '{1}', which is not a registered template", c.templ, c.member);
        return false;
    }
    // Written as "not greater than zero" so that a NaN is turned down along with zero and negative
    // values.
    if (!(c.health > 0)) {
        why = c.member
                  ? engine::Format("'{0}' makes '{1}', which has no health and can never be destroyed", c.templ, what)
                  : engine::Format("'{0}' has no health and can never be destroyed", c.templ);
        return false;
    }
    // Rows without an interval skip this test; for the others zero, negative and NaN are refused.
    if (c.interval != NoInterval && !(c.interval > 0)) {
        why = engine::Format("'{0}' makes '{1}' with no time between two, which floods the screen", c.templ, what);
        return false;
    }
    return true;
}

// Goes through all rows of the template, since one may have several, and stops at the first that
// fails, with its reason in why. "Mothership" rows, for instance, cover its own health and then
// both small-ship intervals. A name with no row gives true, which means nothing was tested, not
// that the template exists.
bool TemplateMembersDamageable(const std::string& templateName, std::string& why) {
    for (const EnemyCheck& c : kChecks) {
        if (templateName == c.templ && !CheckEnemyEntry(c, why)) return false;
    }
    return true;
}

void BuildBattleEffects(engine::Runtime& rt, engine::Transform* parent) {
    GameObject* effectsObject = rt.CreateGameObject("EffectsManager", parent);
    auto* effects = effectsObject->AddComponent<Effects_Systems::EffectsManager>();
    effects->minCount = 3;
    effects->maxCount = 5;
    effects->circleRadius = 1.2f;
    effects->minScale = 0.5f;
    effects->maxScale = 1.0f;
    effects->moveSpeed = 4.0f;
    // Template names again, so these effects depend on RegisterTemplates having registered them.
    effects->electricEffect = {T::Spark, T::SparkBolt};
    effects->deathEffectPrefab = T::DeathEffect;
    effects->hugeExplosionFx = T::HugeExplosion;
    effects->uiFx = T::UIFx;

    rt.CreateGameObject("AsteroidManager", parent)->AddComponent<Enemy_Systems::Asteroid_Systems::AsteroidManager>();
    BuildSnakeParent(rt);

    // A frame of four trigger boxes well outside the view (x in [-5, 5], y in [-9, 9]), above
    // the spawn points (y 10 to 11) and below the ship and shields' start (y -12).
    GameObject* bounds = rt.CreateGameObject("OuterBounds", parent);
    bounds->SetLayer(Layers::Bounds);
    // At the world's origin whatever the parent's position, so the box offsets below can be read
    // as world positions.
    bounds->transform().SetPosition({0, 0, 0});
    struct Box {
        Vector2 centre, size;
    };
    // The top box spans y 13 to 18, the bottom one -20 to -15, and the sides start at x = -7 and
    // 7. That leaves an opening of 14 x 28 units: spawns at y 11 are 2 below the top box, and the
    // start at -12 is 3 above the bottom one. The side boxes run from y -20 to 18 and out to x =
    // 12, the same outer limits as the other two, so the corners have no gap to slip through. Keep
    // this when resizing one.
    const Box boxes[] = {{{0, 15.5f}, {24, 5}}, {{0, -17.5f}, {24, 5}}, {{-9.5f, -1}, {5, 38}}, {{9.5f, -1}, {5, 38}}};
    for (const Box& b : boxes) {
        auto* col = bounds->AddComponent<engine::BoxCollider2D>(b.size);
        col->SetOffset(b.centre);
        col->SetIsTrigger(true);
    }
    bounds->AddComponent<Helpers::OuterBounds>();
}

}  // namespace content
