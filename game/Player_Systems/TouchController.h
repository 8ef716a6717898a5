#pragma once
// Moves its object sideways by the travel of the first finger, inside the screen edges, and
// tilts the listed ship models by where the ship stands between those edges.
//
// The screen edges are measured once, at start. The ship's half width (its renderer's world
// bounds) is measured again whenever that width changes, so the bounds hold the ship as the
// battle intro scaled it, not as it was before.
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class Camera;
class RendererComponent;
}  // namespace engine

namespace Player_Systems {

class TouchController : public engine::Component {
public:
    bool isDragging = false;
    engine::Vector3 previousTouchPosition{0, 0, 0};
    float minX = 0.0f;
    float maxX = 0.0f;
    float zDistance = 0.0f;
    engine::Ref<engine::Camera> mainCamera{"mainCamera"};
    std::vector<engine::Ref<engine::Transform>> spaceships;
    float rotationSpeed = 0.0f;  // per-second lerp factor of the tilt; 0 leaves the models untilted
    float touchSensitivity = 1.0f;

    void Start() override;
    void Update() override;
    void UpdateSpaceshipRotation();

private:
    void FollowShipWidth();
    void SetBounds(float half);

    engine::Ref<engine::RendererComponent> renderer_;
    float left_ = 0.0f;
    float right_ = 0.0f;
    float measuredHalf_ = 0.0f;
};

}  // namespace Player_Systems
