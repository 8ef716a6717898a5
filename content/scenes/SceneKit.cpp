/*
 * Builds the objects that scenes have in common: camera and background, managers root, settings,
 * cities, canvas and filled bars. Each function creates its objects in the runtime it is given
 * and, where the caller has more to attach or wire, returns the transform or component for that.
 * The managers root has to exist before the settings and cities that are to hang under it.
 */
#include "content/scenes/SceneKit.h"

#include "content/DrawOrders.h"
#include "content/tables/Tables.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"

namespace content {

void BuildCameraAndSky(engine::Runtime& rt) {
    engine::GameObject* cameraObject = rt.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Half the visible height: 9 units above the camera's centre and 9 below.
    camera->orthographicSize = 9.0f;
    camera->backgroundColor = engine::Palette::Space;
    engine::GameObject* background = rt.CreateGameObject("Background");
    background->transform().SetPosition({0, 0, 5});
    background->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("bg_space"))->sortingOrder =
        DrawOrder::Backdrop;
}

engine::Transform* BuildManagersRoot(engine::Runtime& rt) {
    engine::GameObject* managers = rt.CreateGameObject("Managers");
    managers->AddComponent<Management_Systems::References>();
    return &managers->transform();
}

Management_Systems::GameSettings* BuildGameSettings(engine::Runtime& rt, engine::Transform* parent) {
    auto* settings = rt.CreateGameObject("GameSettings", parent)->AddComponent<Management_Systems::GameSettings>();
    // Points at the one shared object, so a change made through it in one scene is still there in
    // the next.
    settings->settingsData = &Management_Systems::GameSettingsData::Shared();
    return settings;
}

void BuildCities(engine::Runtime& rt, engine::Transform* parent) {
    auto* cities = rt.CreateGameObject("CitiesAndPopups", parent)->AddComponent<Level_Systems::CitiesAndPopups>();
    cities->citiesAndPopups = GetTables().cities;
}

engine::Canvas* BuildCanvas(engine::Runtime& rt) {
    return rt.CreateGameObjectWith<engine::RectTransform>("Canvas")->AddComponent<engine::Canvas>();
}

engine::Image* BuildFilledBar(engine::Runtime& rt, const std::string& name, engine::Transform* parent,
                              engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 frameSize,
                              engine::Vector2 fillSize, engine::Color fillColor) {
    // Frame and fill share a centre, so the visible border is half the size difference: a 760x44
    // frame with a 744x30 fill shows 8 units at each side and 7 above and below.
    engine::Image* frame = ui::Panel(rt, name, parent, anchor, offset, frameSize, "ui_bar_frame");
    engine::Image* fill =
        ui::Panel(rt, "Fill", &frame->transform(), {0.5f, 0.5f}, {0, 0}, fillSize, "ui_bar_fill", fillColor);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    return fill;
}

}  // namespace content
