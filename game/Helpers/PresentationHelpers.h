#pragma once
// Small components that dress scene objects: a linked object, a 5 s self-deactivation, a
// billboard about the vertical axis, an endless model turn, an icon bob and a world object
// following an interface element's height.
#include "engine/core/Runtime.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace Helpers {

// Switches `connectedObj` on and off with its own object.
class Connector : public engine::Component {
public:
    engine::Ref<engine::GameObject> connectedObj{"connectedObj"};
    void OnEnable() override;
    void OnDisable() override;
};

// Deactivates its own object 5 s of game time after each enabling.
class DeactivateAfterTime : public engine::Component {
public:
    static constexpr float Delay = 5.0f;
    void OnEnable() override;
    void OnDisable() override;
    engine::Routine Deactivate();

private:
    engine::Coroutine routine_;
};

// Turns about the world's vertical axis to face the main camera.
class LookAtCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCamera{"mainCamera"};
    void Start() override;
    void Update() override;
};

// Turns `shipTransform` from its rotation to (0, 0, 0) over `rotationSpeed` seconds, endlessly
// and incrementally, on game time.
class ShipRotator : public engine::Component {
public:
    engine::Ref<engine::Transform> shipTransform{"shipTransform"};
    float rotationSpeed = 0;  // seconds per loop
    void OnEnable() override;
    void OnDisable() override;
};

// Bobs its element up and down about its start position on game time.
class UIIconMovement : public engine::Component {
public:
    float amplitude = 20;  // interface units
    float frequency = 1;   // per second
    engine::Ref<engine::RectTransform> rectTransform{"rectTransform"};
    engine::Vector2 startPosition{0, 0};
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Routine MoveIcon();

private:
    engine::Coroutine moveRoutine_;
};

// Keeps its own world y on the world y of `uiElement`.
class UIToWorldAlignment : public engine::Component {
public:
    engine::Ref<engine::RectTransform> uiElement{"uiElement"};
    engine::Ref<engine::Camera> mainCamera{"mainCamera"};  // required, not otherwise used
    void Update() override;
};

}  // namespace Helpers
