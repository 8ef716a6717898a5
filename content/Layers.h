#pragma once
// The physics layers of the battle scene.

namespace content {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Player = 8;
    static constexpr int Enemy = 9;
    static constexpr int Shield = 10;
    static constexpr int Bullet = 11;
    static constexpr int Bounds = 12;
    static constexpr int Debris = 13;
    static constexpr int Bomb = 14;
    static unsigned Mask(int layer) { return 1u << layer; }
};

// Names the layers and sets which pairs meet.
void SetUpLayers();

}  // namespace content
