#pragma once
// Every sorting order the content gives a renderer or a canvas, back to front, so what covers
// what is read in one place. Orders that share a number draw in the order they were built.

namespace content {

// World renderers: sprites, lines, world texts and particles.
struct DrawOrder {
    static constexpr int Backdrop = -100;  // the star field behind every scene
    static constexpr int City = -50;       // the battle's skyline
    static constexpr int Shield = -10;     // the shield row, under everything that flies
    static constexpr int ShieldHealth = -9;
    static constexpr int ModelFloor = -10;  // the ship model's floor grid, under the model
    static constexpr int Asteroid = 5;      // asteroids and their debris, under the ships
    static constexpr int Enemy = 6;         // grid ships, snake cubes, shapes, arc orbs
    static constexpr int SmallShip = 7;
    static constexpr int Mothership = 8;  // over the small ships it launches
    // The player's side: halo under the hull, mounts on it, bullets on top.
    static constexpr int ShipHalo = 10;
    static constexpr int ShipHull = 11;
    static constexpr int ShipMount = 12;
    static constexpr int ShipBullet = 13;
    // Home's sector map: cells, the marker's glow over them, then the labels and the skull.
    static constexpr int SectorCell = 10;
    static constexpr int SectorMarker = 13;
    static constexpr int SectorLabel = 14;
    static constexpr int Spark = 15;          // hit sparks, over the ships they hit
    static constexpr int Burst = 20;          // death and explosion particles
    static constexpr int HugeExplosion = 25;  // the bomb's blast, over the bursts
    // Booster effects over the whole battle: the sprites, their particles, the bolts.
    static constexpr int BoosterEffect = 30;
    static constexpr int BoosterParticles = 31;
    static constexpr int BoosterBolt = 32;
};

// Canvases of the battle: the shield total under the battle's own interface (at 0), then the
// upgrades panel, the balance (it shows while shopping), the first-run hint and the popups.
struct CanvasOrder {
    static constexpr int ShieldsHud = -1;
    static constexpr int Panel = 5;
    static constexpr int Balance = 6;
    static constexpr int Hint = 10;
    static constexpr int Popup = 20;
};

}  // namespace content
