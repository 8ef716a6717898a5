#include "content/scenes/SceneKit.h"

#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

void BuildCameraAndSky(engine::Runtime& rt) {
    engine::GameObject* cameraObject = rt.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 9.0f;
    camera->backgroundColor = engine::Palette::Space;
    engine::GameObject* background = rt.CreateGameObject("Background");
    background->transform().SetPosition({0, 0, 5});
    background->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("bg_space"))->sortingOrder = -100;
}

}  // namespace content
