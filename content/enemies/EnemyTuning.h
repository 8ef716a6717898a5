#pragma once
// The values the enemy templates set and the start-up check reads, in one place so the two
// cannot drift apart. Health in hit points (one bullet hit takes the damage rate, 1 at
// first), times in seconds of game time, distances in world units.

namespace content::EnemyTuning {

inline constexpr float GridShipHealth = 3.0f;
inline constexpr float GridShipSpawnInterval = 0.5f;
inline constexpr float AsteroidHealth = 8.0f;
inline constexpr float DebrisHealth = 2.0f;

inline constexpr int SnakeSegments = 14;
inline constexpr float SnakeSegmentHealth = 6.0f;

inline constexpr float MothershipHealth = 200.0f;
inline constexpr float SmallShipHealth = 2.0f;
inline constexpr float SmallShipIntervalMin = 0.9f;
inline constexpr float SmallShipIntervalMax = 2.2f;

inline constexpr float ShapeHealth = 5.0f;

inline constexpr float ArcEnemyHealth = 1.0f;
inline constexpr float ArcVolleyInterval = 1.1f;

}  // namespace content::EnemyTuning
