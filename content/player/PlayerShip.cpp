/*
 * Draws the player's ship, its bullets and two booster gun ships from code, and assembles their
 * game objects. The sprite functions return shape lists that are registered under the names below;
 * the builders then fetch them by name, so registration has to come first, and each build path
 * calls RegisterPlayerSprites itself. BuildPlayerShip makes a carrier, a tilting model under it
 * and three gun mounts on the model, then gives the mounts and their emitters to the
 * PlayerController. The boosters are registered as templates and share BoosterRoot. Every gun, on
 * ship or booster, fires through AddBulletEmitter.
 */
#include "content/player/PlayerShip.h"

#include "content/BattleParts.h"
#include "content/DrawOrders.h"
#include "content/Layers.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Player_Systems/HelperShip.h"
#include "game/Player_Systems/HiredGun.h"
#include "game/Player_Systems/PlayerController.h"
#include "game/Player_Systems/TouchController.h"

namespace content {

using engine::Color;
using engine::Paint;
using engine::ShapeOp;
using engine::SpriteDef;
using engine::Vector2;
using engine::Vector3;
namespace Palette = engine::Palette;

namespace {

// These names are the only link between a registered sprite and the code that fetches it, so both
// sides use the constants.
constexpr const char* kHalo = "player_ship_halo";
constexpr const char* kHull = "player_ship_hull";
constexpr const char* kMount = "player_gun_mount";
constexpr const char* kBullet = "player_bullet";
constexpr const char* kHiredGun = "hired_gun";
constexpr const char* kHelper = "helper_ship";

SpriteDef Sized(int width, int height) {
    SpriteDef d;
    d.width = width;
    d.height = height;
    return d;
}

SpriteDef HaloDef() {
    SpriteDef d = Sized(104, 48);  // the ship's width: the drag keeps this inside the screen
    // Soft discs along the wings fading to nothing well inside the sprite: no hard edge.
    for (float x : {30.0f, 52.0f, 74.0f}) {
        // The spacing of 22 equals the radius, so each disc fades out at its neighbour's centre.
        // Together they span x from 8 to 96 of 104 and y from 2 to 46 of 48.
        const Vector2 c{x, 24};
        d.shapes.push_back(
            ShapeOp::Circle(c, 22, Paint::Radial(Palette::Cyan.WithAlpha(0.16f), Palette::Cyan.WithAlpha(0.0f), c, 22))
                .Additive());
    }
    return d;
}

SpriteDef HullDef() {
    SpriteDef d = Sized(104, 112);
    const Paint body = Paint::Linear(Palette::Nebula, {52, 6}, Palette::Space, {52, 100});
    // The outline is symmetric about x = 52: each point on the right has a partner at 104 - x,
    // such as 64 and 40 or 100 and 4. Move points in pairs to keep the ship even. Sprite y grows
    // downward, so the nose is at y = 6 and the tail at y = 100.
    d.shapes.push_back(ShapeOp::Polygon({{52, 6},
                                         {64, 40},
                                         {100, 80},
                                         {98, 92},
                                         {66, 84},
                                         {60, 100},
                                         {44, 100},
                                         {38, 84},
                                         {6, 92},
                                         {4, 80},
                                         {40, 40}},
                                        body)
                           .WithOutline(Palette::Cyan, 3)
                           .WithGlow(Palette::Cyan.WithAlpha(0.6f), 5));
    // Wing stripes and the cockpit.
    d.shapes.push_back(ShapeOp::Line({{40, 52}, {14, 82}}, 2, Paint::Solid(Palette::Blue)));
    d.shapes.push_back(ShapeOp::Line({{64, 52}, {90, 82}}, 2, Paint::Solid(Palette::Blue)));
    d.shapes.push_back(ShapeOp::Polygon({{52, 22}, {58, 44}, {52, 54}, {46, 44}},
                                        Paint::Linear(Palette::White, {52, 22}, Palette::Cyan, {52, 54}))
                           .WithGlow(Palette::Cyan.WithAlpha(0.5f), 3));
    // Engine flame.
    d.shapes.push_back(ShapeOp::Circle({52, 103}, 5, Paint::Radial(Palette::White, Palette::Amber, {52, 103}, 5))
                           .WithGlow(Palette::Amber.WithAlpha(0.7f), 5)
                           .Additive());
    return d;
}

SpriteDef MountDef() {
    SpriteDef d = Sized(32, 40);
    // The pivot counts from the bottom while shapes count from the top: 0.35 of 40 is 14 up, which
    // is y = 26, the centre of the base drawn below. If the base moves, the pivot has to follow or
    // the turret will swing off its axis.
    d.pivot = {0.5f, 0.35f};  // the turret's pivot, in the round base
    d.shapes.push_back(
        ShapeOp::Box({16, 13}, {6, 22}, 2, Paint::Linear(Palette::White, {16, 2}, Palette::Cyan, {16, 24})));
    // Drawn after the barrel, which ends at y = 24, so the base covers its lower end from y = 18
    // on.
    d.shapes.push_back(ShapeOp::Circle({16, 26}, 8, Paint::Solid(Palette::Nebula)).WithOutline(Palette::Cyan, 2.5f));
    d.shapes.push_back(ShapeOp::Circle({16, 26}, 3, Paint::Solid(Palette::White)));
    return d;
}

SpriteDef BulletDef() {
    // A white-hot core in a glow that fills the particle, so a bullet reads at phone size.
    SpriteDef d = Sized(16, 16);
    // With radius 7.5 around the centre at 8, the glow runs from 0.5 to 15.5 and is never cut by
    // the sprite's edge. The core's 3.5 is close to half of that, in line with the emitter's
    // collision radiusScale of 0.5.
    d.shapes.push_back(
        ShapeOp::Circle(d.centre(), 7.5f,
                        Paint::Radial(Palette::Cyan.WithAlpha(0.9f), Palette::Cyan.WithAlpha(0.0f), d.centre(), 7.5f)));
    d.shapes.push_back(
        ShapeOp::Circle(d.centre(), 3.5f, Paint::Radial(Palette::White, Palette::Cyan, d.centre(), 3.5f)));
    return d;
}

SpriteDef HiredGunDef() {
    SpriteDef d = Sized(48, 48);
    // The barrels stand 5 pixels either side of x = 24. They come first so that the body, added
    // next, hides their lower ends.
    d.shapes.push_back(ShapeOp::Box({19, 12}, {4, 20}, 1, Paint::Solid(Palette::White)));
    d.shapes.push_back(ShapeOp::Box({29, 12}, {4, 20}, 1, Paint::Solid(Palette::White)));
    d.shapes.push_back(ShapeOp::RegularPolygon({24, 28}, 12, 6, 90, Paint::Solid(Palette::Nebula))
                           .WithOutline(Palette::Violet, 2.5f)
                           .WithGlow(Palette::Violet.WithAlpha(0.6f), 4));
    d.shapes.push_back(ShapeOp::Circle({24, 28}, 4, Paint::Solid(Palette::Violet)));
    return d;
}

SpriteDef HelperDef() {
    SpriteDef d = Sized(56, 56);
    d.shapes.push_back(ShapeOp::Polygon({{28, 4}, {50, 46}, {28, 38}, {6, 46}}, Paint::Solid(Palette::Nebula))
                           .WithOutline(Palette::Lime, 2.5f)
                           .WithGlow(Palette::Lime.WithAlpha(0.5f), 4));
    d.shapes.push_back(ShapeOp::Circle({28, 26}, 4, Paint::Solid(Palette::White)));
    return d;
}

// `sprite` must already be registered, and the object is expected to have no renderer of its own
// yet.
engine::SpriteRenderer* AddSprite(engine::GameObject* g, const char* sprite, int order) {
    auto* r = g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get(sprite));
    r->sortingOrder = order;
    return r;
}

// What differs from gun to gun; all other bullet settings are shared in AddBulletEmitter. Callers
// fill it by position, so the field order matters.
struct Bullets {
    float rate;  // per second, before the fire-rate upgrade's simulation speed
    Color tint;
    bool playOnAwake;
};

// A muzzle at `local` under `parent` that shoots along the parent's up, its bullets dying
// on the enemy colliders they hit (which then get OnParticleCollision).
engine::ParticleSystem* AddBulletEmitter(engine::Runtime& rt, engine::Transform* parent, Vector3 local,
                                         const Bullets& look) {
    engine::GameObject* g = rt.CreateGameObject("Muzzle", parent);
    g->SetLayer(Layers::Bullet);
    g->transform().SetLocalPosition(local);
    g->transform().SetLocalRotation(engine::Euler(-90, 0, 0));  // emits along +z: turn it onto the mount's up
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->main.looping = true;
    ps->main.duration = 1.0f;
    // Lifetime times speed gives the reach: 1.3 s at 14 units a second is 18.2 units, beyond the
    // ship's targeting radius of 14. Shortening either one can leave targets that the guns aim at
    // but cannot hit.
    ps->main.startLifetime = 1.3f;
    ps->main.startSpeed = 14.0f;
    // Drawn at twice the size they hit with: the glow around the core is only looks.
    ps->main.startSize = 0.4f;
    ps->main.startColor = engine::MinMaxColor(look.tint, Palette::White);
    // In world space, bullets already in flight keep their course when the mount turns or the ship
    // is dragged.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // Ample for these rates: 9 bullets a second living 1.3 s means about 12 alive at once.
    ps->main.maxParticles = 64;
    ps->main.playOnAwake = look.playOnAwake;
    ps->emission.rateOverTime = look.rate;
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    ps->shape.angle = 1.5f;
    ps->shape.radius = 0.02f;
    ps->collision.enabled = true;
    // The same two layers as PlayerController::enemyLayer in BuildPlayerShip. Keep them equal, or
    // the guns will aim at things their bullets pass through.
    ps->collision.collidesWith = Layers::Mask(Layers::Enemy) | Layers::Mask(Layers::Debris);
    // A hit costs the whole lifetime, so one bullet strikes once and does not fly on.
    ps->collision.lifetimeLoss = 1.0f;
    ps->collision.radiusScale = 0.5f;
    // The emitter takes the bare texture from the sprite, so kBullet must be registered before any
    // gun is built.
    ps->renderer.texture = engine::Sprites::Get(kBullet)->texture;
    ps->renderer.blend = engine::BlendMode::Additive;
    ps->renderer.sortingOrder = DrawOrder::ShipBullet;
    return ps;
}

// The root of a booster's small gun ship: on the player's layer, a little smaller than the ship.
engine::GameObject* BoosterRoot(engine::Runtime& rt, const char* name, const char* sprite) {
    RegisterPlayerSprites();
    engine::GameObject* g = rt.CreateGameObject(name);
    g->SetLayer(Layers::Player);
    // The scale also shrinks child offsets: a muzzle at 0.35 ends up 0.28 from the root.
    g->transform().SetLocalScale({0.8f, 0.8f, 1});
    AddSprite(g, sprite, DrawOrder::ShipMount);
    return g;
}

engine::GameObject* BuildHiredGun(engine::Runtime& rt) {
    engine::GameObject* g = BoosterRoot(rt, kHiredGunTemplate, kHiredGun);
    g->AddComponent<HiredGun>();
    // Two barrels; the gun's snaps sweep them round.
    AddBulletEmitter(rt, &g->transform(), {-0.08f, 0.35f, 0}, {5.0f, Palette::Violet, true});
    AddBulletEmitter(rt, &g->transform(), {0.08f, 0.35f, 0}, {5.0f, Palette::Violet, true});
    return g;
}

engine::GameObject* BuildHelperShip(engine::Runtime& rt) {
    engine::GameObject* g = BoosterRoot(rt, kHelperShipTemplate, kHelper);
    auto* helper = g->AddComponent<Player_Systems::HelperShip>();
    helper->rotationSpeed = 30.0f;  // a readable sweep; the code default takes 3 minutes
    helper->minAngle = -60.0f;
    helper->maxAngle = 60.0f;
    AddBulletEmitter(rt, &g->transform(), {0, 0.4f, 0}, {6.0f, Palette::Lime, true});
    return g;
}

void RegisterSprites() {
    engine::Sprites::Register(kHalo, HaloDef());
    engine::Sprites::Register(kHull, HullDef());
    engine::Sprites::Register(kMount, MountDef());
    engine::Sprites::Register(kHiredGun, HiredGunDef());
    engine::Sprites::Register(kHelper, HelperDef());
    engine::Sprites::Register(kBullet, BulletDef());
}

}  // namespace

void RegisterPlayerSprites() {
    // The static group is made on the first call and shared by all later ones, which lets every
    // builder call this without keeping track of who came first.
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
}

void RegisterPlayerTemplates() {
    RegisterPlayerSprites();
    // Only the builder functions are handed over; no booster object is created here.
    engine::Templates::Register(kHiredGunTemplate, BuildHiredGun);
    engine::Templates::Register(kHelperShipTemplate, BuildHelperShip);
}

engine::GameObject* BuildPlayerShip(engine::Runtime& rt, engine::Transform* parent) {
    RegisterPlayerSprites();
    // The dragged carrier: its halo is the ship's width for the screen-edge clamp.
    engine::GameObject* ship = rt.CreateGameObject("PlayerShip", parent);
    ship->SetLayer(Layers::Player);
    AddSprite(ship, kHalo, DrawOrder::ShipHalo);

    // The model that tilts; the gun mounts ride on it.
    engine::GameObject* model = rt.CreateGameObject("ShipModel", &ship->transform());
    model->SetLayer(Layers::Player);
    AddSprite(model, kHull, DrawOrder::ShipHull);

    // A child of the carrier, not of the model, so the point stays level while the model tilts.
    engine::GameObject* rayPoint = rt.CreateGameObject("RayPoint", &ship->transform());
    rayPoint->transform().SetLocalPosition({0, 0.3f, 0});

    auto* guns = ship->AddComponent<Player_Systems::PlayerController>();
    guns->rayPoint = &rayPoint->transform();
    guns->enemyLayer = Layers::Mask(Layers::Enemy) | Layers::Mask(Layers::Debris);
    guns->targetingRadius = 14.0f;  // from the bottom of the screen to near its top

    struct Mount {
        const char* name;
        Vector3 at;
        float rate;
    };
    // The wing mounts mirror each other and fire slower than the centre one; together the three
    // make 9 + 7 + 7 = 23 bullets a second.
    const Mount mounts[] = {{"GunMount_Centre", {0, 0.28f, 0}, 9.0f},
                            {"GunMount_Left", {-0.44f, -0.3f, 0}, 7.0f},
                            {"GunMount_Right", {0.44f, -0.3f, 0}, 7.0f}};
    for (const Mount& m : mounts) {
        engine::GameObject* mount = rt.CreateGameObject(m.name, &model->transform());
        mount->SetLayer(Layers::Player);
        mount->transform().SetLocalPosition(m.at);
        AddSprite(mount, kMount, DrawOrder::ShipMount);
        // Both lists grow in the same pass, so index i is the same gun in each: 0 centre, 1 left,
        // 2 right. Add to both or to neither.
        guns->shipAnchors.emplace_back(&mount->transform());
        // The muzzle hangs on the mount, 0.42 above its pivot, so it swings with the turret.
        // playOnAwake is false: these guns stay silent until they are started through the list.
        guns->allFiringParticles.emplace_back(
            AddBulletEmitter(rt, &mount->transform(), {0, 0.42f, 0}, {m.rate, Palette::Cyan, false}));
    }

    auto* touch = ship->AddComponent<Player_Systems::TouchController>();
    // Touch control sits on the carrier but is given the model as the ship to turn, so the halo
    // does not tilt.
    touch->spaceships.emplace_back(&model->transform());
    touch->rotationSpeed = 4.0f;
    return ship;
}

}  // namespace content
