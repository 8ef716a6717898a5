#include "content/BattleParts.h"

namespace content {

void BuildShields(engine::Runtime& rt, engine::Transform* parent) { rt.CreateGameObject("ShieldRow", parent); }

engine::GameObject* BuildUpgradesPanel(engine::Runtime& rt, engine::Transform* canvas) {
    engine::GameObject* panel = rt.CreateGameObject("UpgradesPanel", canvas);
    panel->SetActive(false);
    return panel;
}

engine::GameObject* BuildTutorialHint(engine::Runtime&, engine::Transform*) { return nullptr; }

}  // namespace content
