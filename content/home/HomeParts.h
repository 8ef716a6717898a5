#pragma once
// The pieces of the home scene, each in its own file.
#include "engine/core/Runtime.h"

namespace Sectors_System {
class SectorManager;
}
namespace Management_Systems {
class GameSettings;
}

namespace content {

// Sprites of the home and loading screens, registered once however often the builders ask.
void RegisterHomeArt();

// The world-space sector map (out of view until its panel shows) and its manager, which goes on
// `managers` so the registry finds it at load. Returns the map's root object.
engine::GameObject* BuildSectorMap(engine::Runtime& rt, engine::Transform* managers);
// The bottom menu's world panel: title and browse arrows over the sector map, which it brings
// into view while it shows.
engine::GameObject* BuildWorldPanel(engine::Runtime& rt, engine::Transform* canvas, engine::GameObject* map);
// The settings panel: two volume sliders bound to `settings`, two switches, save and reset.
engine::GameObject* BuildSettingsPanel(engine::Runtime& rt, engine::Transform* canvas,
                                       Management_Systems::GameSettings* settings);
// The developer log overlay, hidden until three fingers touch.
void BuildLogOverlay(engine::Runtime& rt);

}  // namespace content
