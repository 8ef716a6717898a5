#pragma once
// The battle's boosters: the selection popup, the five resident slots, the scheduler with its
// five effect objects (stored off), the bomb template and the booster art.
#include "engine/core/Runtime.h"

namespace content {

inline constexpr const char* kNeutronBombTemplate = "NeutronBomb";

// The booster sprites and the bomb template. Called once at start-up.
void RegisterBoosterTemplates();

struct BoosterScene {
    engine::Transform* managers = nullptr;  // the scene's manager objects go under it
    engine::Transform* canvas = nullptr;
    engine::Transform* popups = nullptr;  // the layer over every panel; the canvas when null
    engine::Transform* ship = nullptr;    // the player ship's root: the laser and bomber ride it
    engine::Transform* shieldRow = nullptr;
};
void BuildBoosters(engine::Runtime& rt, const BoosterScene& scene);

}  // namespace content
