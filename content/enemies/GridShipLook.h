#pragma once
// The grid ships' looks: the sprites each city's rows pick from, and the component that gives a
// ship its row's look (or the boss's) once its formation has counted it.
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace content {

// The registered looks, kept so a ship picks its own without a name lookup.
struct GridShipSprites {
    static constexpr int Schemes = 4;  // colour pairs, one per city in turn
    static constexpr int Hulls = 4;
    engine::SpriteRef look[Schemes][Hulls][2];
    engine::SpriteRef boss, bossHalo;
};
GridShipSprites& GridSprites();

// The current city (a city holds five days).
int CurrentCity();

// Drawing only: the collider, the health and the sprite's size (the formation spaces its rows
// by it) stay as they are.
class GridShipLook : public engine::Component {
public:
    void Start() override;

private:
    void AddHalo(const engine::SpriteRenderer& ship);
};

}  // namespace content
