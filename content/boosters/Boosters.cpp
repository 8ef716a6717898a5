/*
 * Draws the booster art from vector shapes and puts together the battle's booster objects:
 * resident slots, selection popup, jumping icons and the effects a scheduler switches on. Sprites
 * are registered by name first, because the builders below look them up by that name while they
 * run. The builders then create objects, set their tuning values and wire references between them;
 * the behaviour itself lives in the components they add. The resident slots are built before the
 * popup, since the booster manager created with the popup takes them over. The effects hang under
 * different parents, and the implementer's fields are what ties them together.
 */
#include "content/boosters/Boosters.h"

#include <string>
#include <utility>
#include <vector>

#include "content/DrawOrders.h"
#include "content/Layers.h"
#include "content/player/PlayerShip.h"
#include "content/ui/UiKit.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/Effects_Systems/FlareOnEnable.h"
#include "game/Helpers/Removal.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterImplementer.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSpritesManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/ResidentBoosterSlot.h"
#include "game/Player_Booster_Systems/Mechanics/Bomb.h"
#include "game/Player_Booster_Systems/Mechanics/BomberShip.h"
#include "game/Player_Booster_Systems/Mechanics/LaserStrike.h"
#include "game/Player_Booster_Systems/Mechanics/LightningStrike.h"
#include "game/Player_Booster_Systems/Mechanics/RestoreShields.h"
#include "game/Player_Systems/HiredGunSquad.h"

namespace content {

namespace {

using engine::Color;
using engine::Paint;
using engine::ShapeOp;
using engine::SpriteDef;
using engine::Vector2;
using engine::Vector3;
using Player_Booster_Systems::Booster_Managers::BoosterType;
namespace BM = Player_Booster_Systems::Booster_Managers;
namespace Mech = Player_Booster_Systems::Mechanics;
namespace P = engine::Palette;

// Indexed by the numeric value of BoosterType, so the order here must follow the enum, and the
// loops up to BoosterTypeCount need a name for each type. RegisterSprites pairs the drawings with
// these names by the same index; swapping two entries in one place only would show the wrong icon.
constexpr const char* kIconNames[] = {"booster_lightning", "booster_hired_guns", "booster_laser", "booster_bombs",
                                      "booster_restore"};
constexpr const char* kStar = "booster_star";
constexpr const char* kBomb = "neutron_bomb";
constexpr const char* kBomber = "bomber_ship";
constexpr const char* kLaserHead = "laser_head";
constexpr const char* kHealGlow = "heal_glow";
constexpr const char* kSpark = "booster_spark";

// Sets the pixel size alone. The other SpriteDef fields keep their defaults, pixels per unit among
// them, so the size in the world is tuned by the local scale where a sprite is used.
SpriteDef Square(int size) {
    SpriteDef d;
    d.width = d.height = size;
    return d;
}

// Every icon sits on the same round badge, in its booster's colour.
SpriteDef Badge(Color accent) {
    // A radius of 56 around the centre at 64 leaves 8 pixels on each side for the outline and the
    // glow. The icon functions append their own shapes after this circle, which puts them on top
    // of it.
    SpriteDef d = Square(128);
    d.shapes.push_back(ShapeOp::Circle(d.centre(), 56, Paint::Radial(P::Nebula, P::Space, d.centre(), 56))
                           .WithOutline(accent, 5)
                           .WithGlow(accent.WithAlpha(0.55f), 6));
    return d;
}

SpriteDef LightningIcon() {
    SpriteDef d = Badge(P::Amber);
    d.shapes.push_back(ShapeOp::Polygon({{74, 18}, {40, 70}, {62, 70}, {50, 112}, {90, 54}, {67, 54}, {82, 18}},
                                        Paint::Linear(P::White, {64, 18}, P::Amber, {64, 112}))
                           .WithGlow(P::Amber.WithAlpha(0.8f), 5));
    return d;
}

SpriteDef HiredGunsIcon() {
    SpriteDef d = Badge(P::Violet);
    // One gun on each side of the middle, 20 pixels from x = 64. The barrel box is 34 high around
    // y = 48 and so ends at y = 65, while the six-sided hull of radius 16 around y = 76 begins at
    // y = 60: the two overlap and no gap shows.
    for (float x : {44.0f, 84.0f}) {
        d.shapes.push_back(ShapeOp::Box({x, 48}, {8, 34}, 2, Paint::Solid(P::White)));
        d.shapes.push_back(
            ShapeOp::RegularPolygon({x, 76}, 16, 6, 90, Paint::Solid(P::Violet)).WithOutline(P::White, 2.5f));
    }
    return d;
}

SpriteDef LaserIcon() {
    SpriteDef d = Badge(P::Red);
    // The beam is the same line twice: a wide, half-clear red one that adds light, then a thin
    // white core over it. Both must keep the same end points, which are also the centres of the
    // two end circles below.
    d.shapes.push_back(ShapeOp::Line({{30, 98}, {98, 30}}, 14, Paint::Solid(P::Red.WithAlpha(0.7f))).Additive());
    d.shapes.push_back(ShapeOp::Line({{30, 98}, {98, 30}}, 5, Paint::Solid(P::White)));
    d.shapes.push_back(
        ShapeOp::Circle({98, 30}, 10, Paint::Radial(P::White, P::Red, {98, 30}, 10)).WithGlow(P::Red, 6));
    d.shapes.push_back(ShapeOp::Circle({30, 98}, 9, Paint::Solid(P::Slate)).WithOutline(P::White, 2));
    return d;
}

SpriteDef BombsIcon() {
    SpriteDef d = Badge(P::Lime);
    d.shapes.push_back(ShapeOp::Polygon({{64, 22}, {80, 44}, {80, 86}, {64, 100}, {48, 86}, {48, 44}},
                                        Paint::Linear(P::White, {64, 22}, P::Lime, {64, 100}))
                           .WithOutline(P::Lime, 2));
    // The two fins mirror each other about x = 64, so a point at x has its twin at 128 - x: 36
    // pairs with 92 and 52 with 76. Change both together to keep the bomb even.
    d.shapes.push_back(ShapeOp::Polygon({{48, 86}, {36, 106}, {52, 98}}, Paint::Solid(P::Lime)));
    d.shapes.push_back(ShapeOp::Polygon({{80, 86}, {92, 106}, {76, 98}}, Paint::Solid(P::Lime)));
    d.shapes.push_back(ShapeOp::Circle({64, 58}, 7, Paint::Solid(P::Nebula)));
    return d;
}

SpriteDef RestoreIcon() {
    SpriteDef d = Badge(P::Cyan);
    d.shapes.push_back(ShapeOp::Polygon({{64, 20}, {100, 34}, {96, 74}, {64, 108}, {32, 74}, {28, 34}},
                                        Paint::Linear(P::Cyan.WithAlpha(0.9f), {64, 20}, P::Blue, {64, 108}))
                           .WithOutline(P::White, 3));
    // Two boxes with swapped sides around the same centre make the plus sign. Each arm is 44 long,
    // so it covers x from 42 to 86 and stays inside the shield outline, which runs from 28 to 100.
    d.shapes.push_back(ShapeOp::Box({64, 62}, {12, 44}, 3, Paint::Solid(P::Lime)));
    d.shapes.push_back(ShapeOp::Box({64, 62}, {44, 12}, 3, Paint::Solid(P::Lime)));
    return d;
}

SpriteDef StarDef() {
    SpriteDef d = Square(48);
    // Five points with an outer radius of 21 and an inner one of 9. The gradient runs from 3 to
    // 45, which is the centre at 24 minus and plus the outer radius, so it spans the star from end
    // to end.
    d.shapes.push_back(ShapeOp::Star(d.centre(), 21, 9, 5, 90, Paint::Linear(P::White, {24, 3}, P::Amber, {24, 45}))
                           .WithGlow(P::Amber.WithAlpha(0.6f), 3));
    return d;
}

SpriteDef BombDef() {
    // Taller than wide, so the size is set by hand and not through Square. The body spans x from 7
    // to 25 and the fins reach 2 and 30, which keeps the shapes inside the 32 pixels.
    SpriteDef d;
    d.width = 32;
    d.height = 48;
    d.shapes.push_back(ShapeOp::Polygon({{16, 3}, {25, 14}, {25, 34}, {16, 42}, {7, 34}, {7, 14}},
                                        Paint::Linear(P::White, {16, 3}, P::Lime, {16, 42}))
                           .WithOutline(P::Lime, 2)
                           .WithGlow(P::Lime.WithAlpha(0.8f), 5));
    d.shapes.push_back(ShapeOp::Polygon({{7, 34}, {2, 46}, {11, 40}}, Paint::Solid(P::Lime)));
    d.shapes.push_back(ShapeOp::Polygon({{25, 34}, {30, 46}, {21, 40}}, Paint::Solid(P::Lime)));
    return d;
}

SpriteDef BomberDef() {
    SpriteDef d = Square(64);
    d.shapes.push_back(
        ShapeOp::Polygon({{32, 6}, {58, 44}, {44, 40}, {32, 58}, {20, 40}, {6, 44}}, Paint::Solid(P::Nebula))
            .WithOutline(P::Lime, 3)
            .WithGlow(P::Lime.WithAlpha(0.5f), 4));
    d.shapes.push_back(ShapeOp::Circle({32, 30}, 6, Paint::Solid(P::Lime)));
    return d;
}

SpriteDef LaserHeadDef() {
    SpriteDef d = Square(48);
    d.shapes.push_back(ShapeOp::Circle(d.centre(), 14, Paint::Solid(P::Nebula)).WithOutline(P::Red, 3));
    d.shapes.push_back(ShapeOp::Box({24, 12}, {8, 18}, 2, Paint::Solid(P::White)));
    d.shapes.push_back(
        ShapeOp::Circle(d.centre(), 6, Paint::Radial(P::White, P::Red, d.centre(), 6)).WithGlow(P::Red, 5));
    return d;
}

// A soft round glow, stretched over the shield row where it is used.
SpriteDef HealGlowDef() {
    SpriteDef d = Square(128);
    // The colour fades to zero alpha at radius 62, just inside the sprite's half width of 64. The
    // edge therefore stays invisible when the sprite is stretched unevenly; a visible rim would
    // show up as a hard oval.
    d.shapes.push_back(
        ShapeOp::Circle(d.centre(), 62, Paint::Radial(P::Lime.WithAlpha(0.8f), P::Lime.WithAlpha(0.0f), d.centre(), 62))
            .Additive());
    return d;
}

SpriteDef SparkDef() {
    SpriteDef d = Square(32);
    // Drawn in plain white so that the particle colours given in AddSpray decide the tint.
    d.shapes.push_back(
        ShapeOp::Circle(d.centre(), 10, Paint::Radial(P::White, P::White.WithAlpha(0.0f), d.centre(), 10)).Additive());
    return d;
}

// Looks the sprite up by name at once, so it must be registered before this runs. The renderer is
// returned so that callers can go on to scale the object; that scale then applies to children
// added to the object as well.
engine::SpriteRenderer* AddSprite(engine::GameObject* g, const char* sprite, int order) {
    auto* r = g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get(sprite));
    r->sortingOrder = order;
    return r;
}

// A glowing spray for an effect, in world space so it stays where it was let out.
engine::ParticleSystem* AddSpray(engine::GameObject* g, Color tint, float rate, float speed, float size, float life) {
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->main.looping = true;
    ps->main.duration = 1.0f;
    // The given life, speed and size are upper limits, and each particle gets a random value below
    // them. The bomb trail's life of 0.35, for example, gives 0.21 to 0.35 seconds.
    ps->main.startLifetime = engine::MinMaxFloat(life * 0.6f, life);
    ps->main.startSpeed = engine::MinMaxFloat(speed * 0.5f, speed);
    ps->main.startSize = engine::MinMaxFloat(size * 0.6f, size);
    ps->main.startColor = engine::MinMaxColor(tint, P::White);
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // Room for the sprays built here: the laser impact emits 70 a second for at most 0.3 seconds,
    // about 21 alive at once, and the healing burst lets out 70 in one go. A larger burst needs a
    // higher cap, or part of it is lost.
    ps->main.maxParticles = 96;
    ps->emission.rateOverTime = rate;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = engine::Gradient(Color::White(), Color::White().WithAlpha(0.0f));
    // Reads the texture through the sprite pointer, so the spark sprite has to be registered
    // before any spray is built.
    ps->renderer.texture = engine::Sprites::Get(kSpark)->texture;
    ps->renderer.blend = engine::BlendMode::Additive;
    ps->renderer.sortingOrder = DrawOrder::BoosterParticles;
    return ps;
}

engine::GameObject* BuildBomb(engine::Runtime& rt) {
    // Makes sure the bomb and spark sprites are there before the lines below look them up, whoever
    // asks for the bomb first. It also hands this same builder to the template registry again
    // under the same name.
    RegisterBoosterTemplates();
    engine::GameObject* g = rt.CreateGameObject(kNeutronBombTemplate);
    g->SetLayer(Layers::Bomb);
    AddSprite(g, kBomb, DrawOrder::BoosterEffect)->transform().SetLocalScale({0.7f, 0.7f, 1});
    auto* bomb = g->AddComponent<Mech::Bomb>();
    // The components take a bit mask of layers to search, while SetLayer above takes a plain layer
    // number. Mixing the two up still compiles if both are integers, but then picks out other
    // layers.
    bomb->enemyLayer = Layers::Mask(Layers::Enemy);
    // The ship sits low on the screen: bombs climb a little above it before they home.
    bomb->minHeight = -1.6f;
    bomb->maxHeight = -0.8f;
    // A bomb that never reaches its height or its target leaves through the outer bounds.
    auto* body = g->AddComponent<engine::CircleCollider2D>();
    body->SetRadius(0.12f);
    body->SetIsTrigger(true);
    engine::GameObject* trail = rt.CreateGameObject("Trail", &g->transform());
    // Local to the bomb, whose scale is 0.7, so the trail starts 0.14 units behind the centre. The
    // particles live in world space and are left behind as the bomb moves on.
    trail->transform().SetLocalPosition({0, -0.2f, 0});
    auto* ps = AddSpray(trail, P::Lime, 40, 0.4f, 0.16f, 0.35f);
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.04f;
    return g;
}

// Named "BoosterButton1" and on, top to bottom, so scripts can tap a given one.
BM::BoosterSelectionButton* BuildSelectionButton(engine::Runtime& rt, engine::Transform* parent, float y, int number) {
    engine::Image* frame = ui::Panel(rt, "BoosterButton" + std::to_string(number), parent, {0.5f, 0.5f}, {0, y},
                                     {760, 190}, "ui_button", P::Blue.WithAlpha(0.3f));
    auto* button = frame->gameObject().AddComponent<engine::Button>();
    auto* select = frame->gameObject().AddComponent<BM::BoosterSelectionButton>();
    // The icon has no sprite and the name label no text yet, because the booster on offer is not
    // known at build time. The component gets references to both to fill them in.
    engine::Image* icon = ui::Panel(rt, "Icon", &frame->transform(), {0, 0.5f}, {110, 0}, {160, 160}, "");
    // The icon and the flash below lie over the frame that holds the Button. Without this they
    // would catch the taps meant for it.
    icon->raycastTarget = false;
    select->boosterIcon = icon;
    // The label begins where the icon ends. Measured from the frame's middle, the icon's right
    // edge is at -380 + 110 + 80 = -190, and the label's left edge is at 84 - 274 = -190. Widening
    // either one means moving the other.
    select->boosterName = ui::Label(rt, "Name", &frame->transform(), {0.5f, 0.5f}, {84, 0}, {548, 120}, "",
                                    ui::kBold.WithAlignment(engine::TextAnchor::MiddleLeft));
    // Covers the whole frame and starts fully clear, so nothing shows until its alpha is raised.
    engine::Image* flash = ui::Panel(rt, "Flash", &frame->transform(), {0.5f, 0.5f}, {0, 0}, {760, 190}, "ui_button",
                                     P::White.WithAlpha(0.0f));
    flash->raycastTarget = false;
    select->flashImage = flash;
    button->onClick.AddPersistentListener(engine::WhileAlive(select, &BM::BoosterSelectionButton::OnClick));
    return select;
}

BM::ResidentBoosterSlot* BuildSlot(engine::Runtime& rt, engine::Transform* parent, BoosterType type, float x) {
    engine::RectTransform* root =
        ui::Rect(rt, std::string(BM::ToString(type)), parent, {0.5f, 1}, {x, -230}, {170, 210});
    auto* slot = root->gameObject().AddComponent<BM::ResidentBoosterSlot>();
    slot->boosterType = type;
    slot->slotGroup = root->gameObject().AddComponent<engine::CanvasGroup>();
    // The slots only display progress; touches pass through them to whatever lies below.
    slot->slotGroup->blocksRaycasts = false;
    // Hidden until the booster record is read: a row of "LV 1" with five stars would be a lie.
    slot->slotGroup->SetAlpha(0);
    engine::Image* icon =
        ui::Panel(rt, "Icon", root, {0.5f, 1}, {0, -62}, {124, 124}, kIconNames[static_cast<int>(type)]);
    icon->raycastTarget = false;
    slot->boosterIcon = icon;
    slot->levelText = ui::Label(rt, "Level", root, {0.5f, 0}, {0, 58}, {170, 44}, "LV 1", ui::kBold.WithSize(34));
    for (int i = 0; i < BM::BoosterProgress::MaxStars; ++i) {
        // With five stars the offsets run -56, -28, 0, 28, 56, which centres the row under the
        // icon. Another MaxStars needs another start value. The objects are stored from left to
        // right, so the index in starObjects matches the place on screen.
        engine::Image* star = ui::Panel(rt, "Star", root, {0.5f, 0}, {-56.0f + 28.0f * i, 18}, {28, 28}, kStar);
        star->raycastTarget = false;
        slot->starObjects.emplace_back(&star->gameObject());
    }
    return slot;
}

engine::GameObject* BuildHiredGuns(engine::Runtime& rt, engine::Transform* ship) {
    engine::GameObject* g = rt.CreateGameObject("HiredGuns", ship);
    g->SetLayer(Layers::Player);
    auto* squad = g->AddComponent<Player_Systems::HiredGunSquad>();
    // The guns are not created here. The squad only receives the template's name and four posts,
    // mirrored left and right of the ship, with the outer pair set a little further back.
    squad->gunPrefab = kHiredGunTemplate;
    for (Vector3 at :
         {Vector3(-1.5f, -0.2f, 0), Vector3(-0.9f, 0.1f, 0), Vector3(0.9f, 0.1f, 0), Vector3(1.5f, -0.2f, 0)}) {
        Player_Systems::HiredGunSquad::Post post;
        post.localPosition = at;
        squad->posts.push_back(post);
    }
    // The helper ships come with the hired guns and sweep, they do not leave.
    for (float x : {-2.3f, 2.3f}) {
        // Unlike the guns, the helpers are created right away as children of this object, so they
        // switch on and off with it. Their template must be registered by now; a null result is
        // skipped and the squad is built without that helper.
        engine::GameObject* helper = engine::Instantiate(kHelperShipTemplate, &g->transform());
        if (helper) helper->transform().SetLocalPosition({x, -0.3f, 0});
    }
    return g;
}

engine::GameObject* BuildLaser(engine::Runtime& rt, engine::Transform* ship) {
    engine::GameObject* g = rt.CreateGameObject("LaserStrike", ship);
    g->SetLayer(Layers::Player);
    g->transform().SetLocalPosition({0, 0.75f, 0});
    AddSprite(g, kLaserHead, DrawOrder::BoosterEffect)->transform().SetLocalScale({0.8f, 0.8f, 1});
    auto* laser = g->AddComponent<Mech::LaserStrike>();
    laser->enemyLayer = Layers::Mask(Layers::Enemy);
    laser->targetingRadius = 12.0f;  // from low on the screen up to where the groups fly

    auto* line = g->AddComponent<engine::LineRenderer>();
    // The two points are world positions, so the beam can reach from the moving ship to a target
    // without being shifted or scaled by the laser head's own transform.
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    line->startWidth = 0.12f;
    line->endWidth = 0.08f;
    line->startColor = P::White;
    line->endColor = P::White;
    line->glowWidth = 4.0f;
    line->glowColor = P::Red.WithAlpha(0.55f);
    line->sortingOrder = DrawOrder::BoosterEffect;
    line->SetSharedMaterial(engine::Materials::Register("Laser-Beam", "Line-Additive"));
    // Off until the laser has a beam to show. The two points have not been given positions yet, so
    // an enabled line would have nothing sensible to draw.
    line->SetEnabled(false);
    laser->laserLine = line;

    engine::GameObject* impact = rt.CreateGameObject("LaserImpact", &g->transform());
    auto* ps = AddSpray(impact, P::Red, 70, 3.0f, 0.28f, 0.3f);
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.1f;
    laser->impactParticles = ps;
    return g;
}

engine::GameObject* BuildLightning(engine::Runtime& rt) {
    // Created without a parent, unlike the effects that ride the ship, so the strike area stays in
    // place while the ship moves.
    engine::GameObject* g = rt.CreateGameObject("LightningStrike");
    g->transform().SetPosition({0, 3.5f, 0});
    auto* strike = g->AddComponent<Mech::LightningStrike>();
    strike->enemyLayer = Layers::Mask(Layers::Enemy);
    strike->detectionSize = {10, 13};
    // Never zero: a zero delay would strike every frame.
    strike->minTimeBetweenStrikes = 0.35f;
    strike->maxTimeBetweenStrikes = 0.8f;
    const float starts[] = {-3.0f, 0.0f, 3.0f};
    for (float x : starts) {
        engine::GameObject* b = rt.CreateGameObject("Bolt", &g->transform());
        // A world position, not a local one: with the parent at y = 3.5 the bolt sits 6.1 above
        // it. The three bolts share this height and spread over x = -3, 0 and 3.
        b->transform().SetPosition({x, 9.6f, 0});
        auto* bolt = b->AddComponent<engine::LightningBolt>();
        bolt->sortingOrder = DrawOrder::BoosterBolt;
        // The same as the shortest time between strikes set above, so a bolt has run its course by
        // the earliest next strike. Keep the two in step when tuning either.
        bolt->duration = 0.35f;
        strike->lightningBolts.emplace_back(bolt);
    }
    return g;
}

engine::GameObject* BuildBomber(engine::Runtime& rt, engine::Transform* ship) {
    engine::GameObject* g = rt.CreateGameObject("NeutronBombs", ship);
    g->SetLayer(Layers::Player);
    g->transform().SetLocalPosition({-0.9f, 0.55f, 0});
    AddSprite(g, kBomber, DrawOrder::BoosterEffect)->transform().SetLocalScale({0.7f, 0.7f, 1});
    auto* bomber = g->AddComponent<Mech::BomberShip>();
    bomber->bombPrefab = kNeutronBombTemplate;
    bomber->enemyLayer = Layers::Mask(Layers::Enemy);
    bomber->detectionRadius = 12.0f;
    engine::GameObject* point = rt.CreateGameObject("BombSpawnPoint", &g->transform());
    // Scaled by the bomber's 0.7, so bombs start 0.21 units ahead of its centre in the ship's
    // space.
    point->transform().SetLocalPosition({0, 0.3f, 0});
    bomber->bombSpawnPoint = &point->transform();
    return g;
}

engine::GameObject* BuildRestore(engine::Runtime& rt, engine::Transform* shieldRow) {
    engine::GameObject* g = rt.CreateGameObject("RestoreShields", shieldRow);
    // The shield segments are placed at y = -4.5 in their own row, so this puts the glow and the
    // sparks just under their middle, provided that the given parent shares the row's origin.
    g->transform().SetLocalPosition({0, -4.6f, 0});
    g->AddComponent<Mech::RestoreShields>()->restoreAmount = 10;
    // The healing glow over the row, with sparks rising from it while the booster is on.
    engine::GameObject* glow = rt.CreateGameObject("HealGlow", &g->transform());
    glow->transform().SetLocalScale({9.0f, 1.6f, 1});
    AddSprite(glow, kHealGlow, DrawOrder::BoosterEffect);
    glow->AddComponent<Effects_Systems::FlareOnEnable>();
    engine::GameObject* sparks = rt.CreateGameObject("HealSparks", &g->transform());
    // The rate is zero, so no steady stream comes out; the burst added below is the sole source of
    // sparks.
    auto* ps = AddSpray(sparks, P::Lime, 0, 1.6f, 0.22f, 1.0f);
    // One rising burst per switch-on.
    ps->main.looping = false;
    ps->main.duration = 0.5f;
    ps->emission.bursts.push_back({0.0f, 70, 1, 0.01f});
    ps->shape.shapeType = engine::ParticleSystemShapeType::Edge;
    // For an edge this is half the length, so the sparks rise along 9 units, nearly the full width
    // of the shield row.
    ps->shape.radius = 4.5f;
    return g;
}

// Resident slots: a row under the wave bar, one slot per type in type order.
std::vector<engine::Ref<BM::ResidentBoosterSlot>> BuildResidentSlots(engine::Runtime& rt, engine::Transform* canvas) {
    engine::RectTransform* row = ui::Fill(rt, "ResidentBoosters", canvas);
    std::vector<engine::Ref<BM::ResidentBoosterSlot>> slots;
    for (int i = 0; i < BM::BoosterTypeCount; ++i) {
        // The centres go from -360 to 360 in steps of 180. Each slot is 170 wide, which leaves a
        // gap of 10 between neighbours. The cast relies on the enum values running from 0 without
        // holes.
        slots.emplace_back(BuildSlot(rt, row, static_cast<BoosterType>(i), -360.0f + 180.0f * i));
    }
    return slots;
}

// The selection popup with its three buttons, and the booster manager that shows it (inactive
// when built).
void BuildSelectionPopup(engine::Runtime& rt, engine::Transform* managers, engine::Transform* popupLayer,
                         std::vector<engine::Ref<BM::ResidentBoosterSlot>> slots) {
    engine::RectTransform* popup = ui::Fill(rt, "BoosterSelectionPanel", popupLayer);
    popup->gameObject().AddComponent<engine::Image>()->SetColor(P::Void.WithAlpha(0.7f));
    engine::Image* panel = ui::Panel(rt, "Panel", popup, {0.5f, 0.5f}, {0, 40}, {880, 1080}, "ui_panel");
    ui::Label(rt, "Title", &panel->transform(), {0.5f, 1}, {0, -110}, {840, 110}, "CHOOSE A BOOSTER",
              ui::kPopupTitle.WithSize(60));
    engine::Text* counter =
        ui::Label(rt, "WaveInfo", &panel->transform(), {0.5f, 1}, {0, -200}, {820, 60}, "", ui::kSubtitle);
    engine::RectTransform* buttons = ui::Rect(rt, "Buttons", &panel->transform(), {0.5f, 0.5f}, {0, -90}, {780, 700});
    // One group around all three buttons, so the manager can fade or block them together without
    // touching the rest of the popup.
    auto* group = buttons->gameObject().AddComponent<engine::CanvasGroup>();
    // Flies in from below and pauses the battle while it shows.
    ui::AddFlyIn(popup->gameObject(), {{panel->rectTransform(), {0, -1800}}});

    // Goes under the managers and not under the popup. The popup is switched off at the end of
    // this function, and a manager inside it would be switched off too and could not open it
    // again.
    auto* managerObject = rt.CreateGameObject("BoosterManager", managers);
    auto* manager = managerObject->AddComponent<BM::BoosterManager>();
    for (int i = 0; i < 3; ++i) {
        // The buttons sit at y = 220, 0 and -220. At 190 high they leave 30 between them, and the
        // top edge at 315 stays inside the 700 high area, which reaches 350. The numbers in the
        // names start at 1, the list index at 0.
        manager->selectionButtons.emplace_back(BuildSelectionButton(rt, buttons, 220.0f - 220.0f * i, i + 1));
    }
    manager->residentSlots = std::move(slots);
    manager->boosterSelectionPanel = &popup->gameObject();
    manager->buttonsGroup = group;
    manager->waveInfoText = counter;
    popup->gameObject().SetActive(false);
}

// The jumping icon flies above everything, the popup included.
void BuildJumpingIcons(engine::Runtime& rt, engine::Transform* managers, engine::Transform* popupLayer) {
    engine::RectTransform* container = ui::Fill(rt, "BoosterIcons", popupLayer);
    auto* sprites = rt.CreateGameObject("BoosterSpritesManager", managers)->AddComponent<BM::BoosterSpritesManager>();
    for (int i = 0; i < BM::BoosterTypeCount; ++i) {
        // Uses the same names as the resident slots, so the flying icon and the one in its slot
        // are the same picture.
        sprites->boosterSprites.push_back({static_cast<BoosterType>(i), engine::Sprites::Get(kIconNames[i])});
    }
    sprites->spriteContainer = container;
}

// The scheduler and its effects, all stored off.
void BuildScheduler(engine::Runtime& rt, const BoosterScene& scene) {
    auto* implementer =
        rt.CreateGameObject("BoosterImplementer", scene.managers)->AddComponent<BM::BoosterImplementer>();
    implementer->hiredGuns = BuildHiredGuns(rt, scene.ship);
    implementer->laserStrike = BuildLaser(rt, scene.ship);
    implementer->lightningStrike = BuildLightning(rt);
    implementer->neutronBombs = BuildBomber(rt, scene.ship);
    implementer->restoreShields = BuildRestore(rt, scene.shieldRow);
    // The list holds the addresses of the implementer's own fields, so the loop works on the
    // objects just stored there. A new effect has to be added here as well, or it would be running
    // from the start of the battle.
    for (auto* effect : {&implementer->hiredGuns, &implementer->laserStrike, &implementer->lightningStrike,
                         &implementer->neutronBombs, &implementer->restoreShields}) {
        (*effect)->SetActive(false);
    }
}

void RegisterSprites() {
    engine::Sprites::Register(kIconNames[0], LightningIcon());
    engine::Sprites::Register(kIconNames[1], HiredGunsIcon());
    engine::Sprites::Register(kIconNames[2], LaserIcon());
    engine::Sprites::Register(kIconNames[3], BombsIcon());
    engine::Sprites::Register(kIconNames[4], RestoreIcon());
    engine::Sprites::Register(kStar, StarDef());
    engine::Sprites::Register(kBomb, BombDef());
    engine::Sprites::Register(kBomber, BomberDef());
    engine::Sprites::Register(kLaserHead, LaserHeadDef());
    engine::Sprites::Register(kHealGlow, HealGlowDef());
    engine::Sprites::Register(kSpark, SparkDef());
}

void RegisterBoosterSprites() {
    // A function-local static is created on the first call and kept afterwards, so the start-up
    // registration, the scene build and the bomb builder all go through the same group.
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
}

}  // namespace

void RegisterBoosterTemplates() {
    RegisterBoosterSprites();
    // Hands over the builder function under the template name. The bomber refers to its bombs by
    // this name alone, so both must use the same constant.
    engine::Templates::Register(kNeutronBombTemplate, BuildBomb);
}

void BuildBoosters(engine::Runtime& rt, const BoosterScene& scene) {
    // Repeated here so that a scene can be built even if the start-up registration has not run;
    // the slots on the next line already need the icons and stars.
    RegisterBoosterSprites();
    std::vector<engine::Ref<BM::ResidentBoosterSlot>> slots = BuildResidentSlots(rt, scene.canvas);
    engine::Transform* popupLayer = scene.popups ? scene.popups : scene.canvas;
    // The slots are moved into the booster manager, so the vector must not be used after this
    // line.
    BuildSelectionPopup(rt, scene.managers, popupLayer, std::move(slots));
    // Must follow the popup: both fill the same layer, and the later child is drawn over the
    // earlier one. With the two calls swapped, the icon would fly behind the panel.
    BuildJumpingIcons(rt, scene.managers, popupLayer);
    BuildScheduler(rt, scene);
}

}  // namespace content
