#pragma once
// A shape holder: slides to the horizontal centre, then sinks while a child spins; at bottomY
// it jumps back to where it was enabled and starts over. Ends when every shape it started
// with is killed, or when a 3 s check finds none left under it.
// Distances are world units, times seconds of game time, angles degrees.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Camera;
}

namespace Enemy_Systems::Shape_Enemies {

class ShapeEnemy;

class ShapeHolder : public engine::Component {
public:
    float moveSpeed = 5.0f;        // sinking speed
    float rotationSpeed = 100.0f;  // spin, degrees per second
    float bottomY = -10.0f;
    engine::Ref<engine::Transform> rotatingTransform;  // may be empty
    float centeringDuration = 0.5f;
    // 3t^2 - 2t^3, held at 1 past the end.
    engine::AnimationCurve centeringCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 startPosition{0, 0, 0};
    float rotationDirection = 1;
    int initialChildCount = 0;
    int destroyedChildren = 0;
    bool isMovingToCenter = false;
    engine::Ref<engine::Camera> mainCamera{"ShapeHolder.mainCamera"};
    std::vector<engine::Ref<ShapeEnemy>> shapeEnemies;

    static constexpr float CheckInterval = 3.0f;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void OnChildDestroyed();
    void ResetPosition();
    engine::Routine MoveToScreenCenter();
    engine::Routine CheckRemainingShapes();

private:
    void DrawRotationDirection();
};

}  // namespace Enemy_Systems::Shape_Enemies
