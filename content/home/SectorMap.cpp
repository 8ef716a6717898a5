/*
 * Builds the home scene's sector map as world objects and the menu panel that goes with it.
 * BuildSectorMap makes the manager, one cell per sector and the marker, then returns the map's
 * root, which the caller hands to BuildWorldPanel. The map starts at a place beside the view, and
 * the panel's PlaceWhileShown component is given both the map and that same place. The browse
 * buttons don't hold the manager but reach it through the shared References entry.
 */
#include <string>

#include "content/DrawOrders.h"
#include "content/home/HomeParts.h"
#include "content/ui/UiKit.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Management_Systems/References.h"
#include "game/Sectors_System/PlaceWhileShown.h"
#include "game/Sectors_System/SectorManager.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Vector3;

constexpr int kSectors = Sectors_System::SectorManager::SectorCount;
constexpr int kColumns = 5;
// A cell sprite is 1.7 by 1 units, so these steps leave gaps of 0.15 across and 0.08 down. Change
// them together with the sprite's size.
constexpr float kSpacingX = 1.85f;  // world units
constexpr float kSpacingY = 1.08f;
constexpr float kTopRowY = 5.0f;
// Where the map waits while its panel is closed: well beside the camera's view.
const Vector3 kHiddenPlace{60, 0, 0};

// A made-up head count per sector, the same on every run.
std::string PopulationOf(int number) { return "POP " + std::to_string(40 + (number * 37) % 900) + "K"; }

// The label is returned without text: the caller, or whoever holds the pointer, sets it later. It
// shares its sorting order with the skull, above the cell.
engine::TextMesh* WorldLabel(engine::Runtime& rt, const std::string& name, engine::Transform* parent, Vector3 at,
                             float size, engine::Color color) {
    engine::GameObject* g = rt.CreateGameObject(name, parent);
    g->transform().SetLocalPosition(at);
    auto* t = g->AddComponent<engine::TextMesh>();
    t->fontSize = size;
    t->bold = true;
    t->SetColor(color);
    t->sortingOrder = DrawOrder::SectorLabel;
    return t;
}

// Makes one cell with its skull and two labels as children, and stores pointers to these parts in
// the Sector component. The number fixes both the place in the grid and the population figure, so
// the same number gives the same cell on each run.
Sectors_System::Sector* BuildSector(engine::Runtime& rt, engine::Transform* map, int number) {
    engine::GameObject* g = rt.CreateGameObject("Sector_" + std::to_string(number), map);
    const int column = number % kColumns;
    const int row = number / kColumns;
    // Sectors fill rows from the left, top row first, with the columns centred on the map's root.
    // Sector 7 is column 2, row 1, so it sits at x 0 and y 5 - 1.08 = 3.92; sector 0 sits at x
    // -3.7.
    g->transform().SetLocalPosition({(column - (kColumns - 1) * 0.5f) * kSpacingX, kTopRowY - row * kSpacingY, 0});
    auto* area = g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("sector_cell"));
    area->sortingOrder = DrawOrder::SectorCell;
    g->AddComponent<Effects_Systems::HitEffect>();
    auto* sector = g->AddComponent<Sectors_System::Sector>();
    sector->sectorNumber = number;
    sector->area = area;
    engine::GameObject* skull = rt.CreateGameObject("Skull", &g->transform());
    skull->transform().SetLocalPosition({0.62f, -0.2f, -0.05f});
    auto* skullRenderer = skull->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("sector_skull"));
    skullRenderer->sortingOrder = DrawOrder::SectorLabel;
    // Alpha 0 keeps the skull unseen at first, while its object stays active and the sector keeps
    // the renderer to change later.
    skullRenderer->color = P::White.WithAlpha(0);
    sector->skull = skullRenderer;
    sector->sectorText = WorldLabel(rt, "Label", &g->transform(), {0, 0.2f, -0.05f}, 0.19f, P::White);
    sector->populationTxt = WorldLabel(rt, "Population", &g->transform(), {-0.1f, -0.2f, -0.05f}, 0.18f, P::Amber);
    // Sector 7 reads POP 299K, from 40 + 259. The sector's own label gets no text here.
    sector->populationTxt->SetText(PopulationOf(number));
    return sector;
}

}  // namespace

engine::GameObject* BuildSectorMap(engine::Runtime& rt, engine::Transform* managers) {
    engine::GameObject* map = rt.CreateGameObject("SectorMap");
    map->transform().SetPosition(kHiddenPlace);
    auto* manager = rt.CreateGameObject("SectorManager", managers)->AddComponent<Sectors_System::SectorManager>();
    manager->clearedColor = P::Lime;
    manager->occupiedColor = P::Magenta;
    manager->randomColor = P::Violet;
    // Added in number order, so a sector's index in the manager's list equals its sectorNumber.
    for (int i = 0; i < kSectors; ++i) manager->sectors.emplace_back(BuildSector(rt, &map->transform(), i));
    engine::GameObject* marker = rt.CreateGameObject("Marker", &map->transform());
    // Starts on the middle cell of the top row, sector 2. As a child of the map, it moves along
    // when the whole map is placed elsewhere.
    marker->transform().SetLocalPosition({0, kTopRowY, -0.1f});
    marker->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("sector_marker"))->sortingOrder =
        DrawOrder::SectorMarker;
    manager->targetVisual = &marker->transform();
    return map;
}

engine::GameObject* BuildWorldPanel(engine::Runtime& rt, engine::Transform* canvas, engine::GameObject* map) {
    // No window: the map in the world shows through.
    engine::RectTransform* root = ui::Fill(rt, "WorldPanel", canvas);
    // Leaves 250 units free at the bottom and 200 at the top of the canvas.
    root->SetOffsetMin({0, 250});
    root->SetOffsetMax({0, -200});
    ui::Label(rt, "Title", root, {0.5f, 1}, {0, -60}, {960, 100}, "SECTOR MAP", ui::kTitle);
    using Management_Systems::References;
    using Sectors_System::SectorManager;
    // The manager is looked up at the press, not while building, so the panel can be built without
    // it, but the entry must be set before a button is used.
    engine::Button* back = ui::PressButton(rt, "SectorBackButton", root, {0.5f, 0}, {-300, 70}, {240, 110}, "<",
                                           P::Slate, [] { References::SectorManager->ScrollThroughSectors(false); });
    engine::Button* next = ui::PressButton(rt, "SectorNextButton", root, {0.5f, 0}, {300, 70}, {240, 110}, ">",
                                           P::Slate, [] { References::SectorManager->ScrollThroughSectors(true); });
    // Each button's offset points to its own side, so the left one comes in from the left and the
    // right one from the right.
    ui::AddFlyIn(root->gameObject(), {{ui::RectOf(*back), {-500, 0}}, {ui::RectOf(*next), {500, 0}}});
    auto* place = root->gameObject().AddComponent<Sectors_System::PlaceWhileShown>();
    place->target = map;
    // The same constant that places the map in BuildSectorMap, so closing the panel and the first
    // build agree on where the map waits.
    place->hiddenPlace = kHiddenPlace;
    // Comes last, once the children and components are in place; the panel stays closed until
    // something activates it.
    root->gameObject().SetActive(false);
    return &root->gameObject();
}

}  // namespace content
