#include <string>

#include "content/BattleParts.h"
#include "content/DrawOrders.h"
#include "content/Layers.h"
#include "content/defense/Defense.h"
#include "content/ui/UiKit.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Systems/Shield.h"

namespace content {

namespace {

using engine::Paint;
using engine::ShapeOp;
using engine::Vector2;
namespace P = engine::Palette;

// The row: five segments across the camera's 10 units, in front of the city. The lead's
// intro brings the row's parent to the origin, so these are the battle positions.
constexpr int kSegments = 5;
constexpr float kRowY = -4.5f;
constexpr float kSpacing = 1.95f;
// Sprite size in pixels and world units.
constexpr int kSpriteW = 120, kSpriteH = 40;
constexpr float kPixelsPerUnit = 64.0f;
constexpr const char* kIds[kSegments] = {"L2", "L1", "C0", "R1", "R2"};

engine::SpriteDef SegmentBase(const engine::Color& edge, float fillAlpha, float glow) {
    engine::SpriteDef d;
    d.width = kSpriteW;
    d.height = kSpriteH;
    d.pixelsPerUnit = kPixelsPerUnit;
    const Vector2 c = d.centre();
    // A dark face inside the bright rim, so the white health text reads on it.
    const engine::Color face = (edge * 0.3f).WithAlpha(0.6f + fillAlpha);
    ShapeOp body = ShapeOp::Box(c, {112, 28}, 10,
                                Paint::Linear(face, {0, 6}, (edge * 0.18f).WithAlpha(0.6f + fillAlpha), {0, 34}));
    body.WithOutline(edge, 2.5f);
    if (glow > 0) body.WithGlow(edge.WithAlpha(0.45f), glow);
    d.shapes.push_back(body);
    return d;
}

void AddCells(engine::SpriteDef& d, const engine::Color& color) {
    // Hexagon cells along the bar: the vector look of an energy screen.
    for (int i = 0; i < 6; ++i) {
        ShapeOp cell = ShapeOp::RegularPolygon({15.0f + 18.0f * i, 20.0f}, 7.5f, 6, 90, Paint::None());
        cell.WithOutline(color, 1.2f);
        d.shapes.push_back(cell);
    }
}

void RegisterSprites() {
    {
        engine::SpriteDef d = SegmentBase(P::Cyan, 0.45f, 4);
        AddCells(d, P::White.WithAlpha(0.35f));
        engine::Sprites::Register("shield_intact", d);
    }
    {
        // Only the broken frame stays: enemies fly through.
        engine::SpriteDef d;
        d.width = kSpriteW;
        d.height = kSpriteH;
        d.pixelsPerUnit = kPixelsPerUnit;
        const engine::Color edge = P::Red.WithAlpha(0.55f);
        for (float x : {14.0f, 44.0f, 76.0f, 104.0f}) {
            d.shapes.push_back(ShapeOp::Line({{x - 10, 8}, {x + 8, 8}}, 2, Paint::Solid(edge)));
            d.shapes.push_back(ShapeOp::Line({{x - 6, 32}, {x + 10, 32}}, 2, Paint::Solid(edge)));
        }
        d.shapes.push_back(ShapeOp::Box(d.centre(), {112, 28}, 10, Paint::Solid(P::Grid.WithAlpha(0.18f))));
        engine::Sprites::Register("shield_destroyed", d);
    }
}

}  // namespace

void RegisterShieldSprites() {
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
}

namespace {

Player_Systems::Shield* BuildSegment(engine::Runtime& rt, engine::Transform* row, int index) {
    engine::GameObject* g = rt.CreateGameObject(std::string("Shield_") + kIds[index], row);
    g->SetLayer(Layers::Shield);
    g->transform().SetLocalPosition({(index - (kSegments - 1) * 0.5f) * kSpacing, kRowY, 0});
    auto* renderer = g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("shield_intact"));
    renderer->sortingOrder = DrawOrder::Shield;
    auto* collider =
        g->AddComponent<engine::BoxCollider2D>(engine::Vector2(kSpriteW / kPixelsPerUnit, kSpriteH / kPixelsPerUnit));
    collider->SetIsTrigger(true);
    g->AddComponent<Effects_Systems::HitEffect>();

    engine::GameObject* label = rt.CreateGameObject("HealthText", &g->transform());
    label->transform().SetLocalPosition({0, 0, -0.1f});
    auto* text = label->AddComponent<engine::TextMesh>();
    text->fontSize = 0.26f;
    text->bold = true;
    text->SetColor(P::White);
    text->sortingOrder = DrawOrder::ShieldHealth;

    auto* shield = g->AddComponent<Player_Systems::Shield>();
    shield->uniqueShieldId = kIds[index];
    shield->maxHealth = 100;
    shield->shieldHealthTm = text;
    shield->healthyShield = engine::Sprites::Get("shield_intact");
    shield->damagedShield = engine::Sprites::Get("shield_destroyed");
    return shield;
}

}  // namespace

void BuildShields(engine::Runtime& rt, engine::Transform* parent) {
    RegisterShieldSprites();
    engine::GameObject* row = rt.CreateGameObject("Shields", parent);
    auto* manager = row->AddComponent<Player_Booster_Systems::Mechanics::ShieldsManager>();
    for (int i = 0; i < kSegments; ++i) BuildSegment(rt, &row->transform(), i);

    // The total sits on its own canvas under the battle interface, so popups cover it. Blank
    // until the shields load: a 0% at the start would read as a lost battle.
    engine::GameObject* hud = rt.CreateGameObjectWith<engine::RectTransform>("ShieldsHud");
    auto* canvas = hud->AddComponent<engine::Canvas>();
    canvas->sortingOrder = CanvasOrder::ShieldsHud;
    engine::Text* total =
        ui::Label(rt, "ShieldsTotal", &hud->transform(), {1, 0}, {-ui::kEdge - 280, 170}, {560, 70}, "",
                  {.size = 40, .color = P::Cyan, .bold = true, .alignment = engine::TextAnchor::MiddleRight});
    total->raycastTarget = false;
    manager->shieldsHealthPercentageText = total;
}

}  // namespace content
