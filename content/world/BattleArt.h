#pragma once
// The battle's scenery sprites and the wave table's fallback enemy.

namespace content {

// The battle's scenery sprites: the starfield, the ten city skylines ("city_0" .. "city_9"), the
// interface shade's edge and the drifter; registered once however often asked for.
void RegisterBattleArt();
// A simple enemy that drifts down and leaves: the wave table's fallback enemy.
void RegisterDrifter();

}  // namespace content
