/*
 * Picks the sprite of each ship in a grid formation as it starts: a ship of the current boss
 * formation gets the boss sprite and a halo child, any other a look chosen by city and row. Start
 * reads the ship's formation and its place in that formation's list, so both must be set by then;
 * without a formation or a renderer the ship keeps the sprite it has. The sprites come from the
 * one table GridSprites returns.
 */
#include "content/enemies/GridShipLook.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/GridSpaceship.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/References.h"

namespace content {

GridShipSprites& GridSprites() {
    static GridShipSprites s;
    return s;
}

// Level 7 gives city 1. A missing spawner or a negative level gives city 0, so the result can
// index the sprite table after a modulo.
int CurrentCity() {
    const auto* spawner = Management_Systems::References::WaveSpawner.Get();
    return spawner ? std::max(0, spawner->currentLevel) / 5 : 0;
}

void GridShipLook::Start() {
    using Enemy_Systems::Enemy_Grid_Formation_Systems::GridSpaceship;
    auto* ship = GetComponent<GridSpaceship>();
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    auto* formation = ship ? ship->formation.Get() : nullptr;
    if (!renderer || !formation) return;
    const auto* spawner = Management_Systems::References::WaveSpawner.Get();
    if (spawner && spawner->currentBoss.Get() == &formation->gameObject()) {
        renderer->SetSprite(GridSprites().boss);
        AddHalo(*renderer);
        return;
    }
    const auto& ships = formation->spaceships;
    const auto at = std::find_if(ships.begin(), ships.end(), [ship](const auto& s) { return s.Get() == ship; });
    // Ships are counted along the rows: with 6 columns, index 13 is row 2. The lower limit of 1
    // keeps a column count of 0 from dividing by zero.
    const int row = static_cast<int>(at - ships.begin()) / std::max(1, formation->columns);
    const int city = CurrentCity();
    // In city 1, row 2 takes scheme 1, hull 3 and variant 0. Adding the city to the row shifts
    // which hull leads from city to city.
    renderer->SetSprite(
        GridSprites().look[city % GridShipSprites::Schemes][(city + row) % GridShipSprites::Hulls][row % 2]);
}

void GridShipLook::AddHalo(const engine::SpriteRenderer& ship) {
    engine::GameObject* halo = gameObject().runtime().CreateGameObject("Halo", &transform());
    halo->SetLayer(gameObject().layer());
    auto* sr = halo->AddComponent<engine::SpriteRenderer>(GridSprites().bossHalo);
    // One below the ship's own order, so the halo draws behind the hull.
    sr->sortingOrder = ship.sortingOrder - 1;
}

}  // namespace content
