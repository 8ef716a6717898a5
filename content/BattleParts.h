#pragma once
// The pieces of the battle scene, each built by its own feature's content file.
#include "engine/core/Runtime.h"

namespace engine {
class Image;
}  // namespace engine

namespace content {

// Templates of the ship's side (hired guns, helper ships). Called once at start-up.
void RegisterPlayerTemplates();
// The player ship with its guns, under `parent` (the intro moves `parent`'s object). Returns
// the ship's root object.
engine::GameObject* BuildPlayerShip(engine::Runtime& rt, engine::Transform* parent);

// Enemy and effect templates and their sprites. Called once at start-up, before the wave table
// is checked.
void RegisterEnemyTemplates();
// The effect spawner, the asteroid manager, the outer bounds and the like, under `parent`;
// the snakes' marker object at the top level.
void BuildBattleEffects(engine::Runtime& rt, engine::Transform* parent);

// The shield row under `parent` (the intro moves `parent`'s object) and its aggregate.
void BuildShields(engine::Runtime& rt, engine::Transform* parent);
// The upgrades panel (inactive at start) under the battle canvas; returns its root object.
// A tap on a card the balance does not cover opens the not-enough-coins popup and writes the
// price and the balance into its panel's text of this name.
engine::GameObject* BuildUpgradesPanel(engine::Runtime& rt, engine::Transform* canvas);
inline constexpr const char* kNoCashReason = "Reason";
// The shade behind the wave bar and the booster slots, so enemies under them do not hide their
// texts; build it before them, under the battle canvas.
engine::Image* BuildHudShade(engine::Runtime& rt, engine::Transform* canvas);
// The first-run hint under the battle canvas, or null.
engine::GameObject* BuildTutorialHint(engine::Runtime& rt, engine::Transform* canvas);

}  // namespace content
