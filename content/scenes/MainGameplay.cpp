#include "content/scenes/MainGameplay.h"

#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"

namespace content {

void BuildMainGameplay(engine::Runtime& rt) {
    engine::GameObject* managers = rt.CreateGameObject("Managers");
    managers->AddComponent<Management_Systems::References>();
    rt.CreateGameObject("GameManager", &managers->transform())->AddComponent<Management_Systems::GameManager>();
}

}  // namespace content
