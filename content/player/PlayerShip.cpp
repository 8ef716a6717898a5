#include "content/BattleParts.h"

namespace content {

void RegisterPlayerTemplates() {}

engine::GameObject* BuildPlayerShip(engine::Runtime& rt, engine::Transform* parent) {
    return rt.CreateGameObject("PlayerShip", parent);
}

}  // namespace content
