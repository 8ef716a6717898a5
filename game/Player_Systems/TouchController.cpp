/*
 * Drags the ship sideways with the first touch and tilts its models by where it stands between the
 * screen edges. Start measures those edges in world units at the ship's depth, and SetBounds
 * narrows them by half the ship's width into minX and maxX, which both drag and tilt use. Each
 * Update refreshes the bounds, then tilts, then moves, so the tilt follows a drag one frame later.
 */
#include "game/Player_Systems/TouchController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/Screen.h"
#include "game/Player_Systems/TurnStep.h"

namespace Player_Systems {

using engine::Log;
using engine::Vector3;

void TouchController::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        Log::Error("TouchController on {0}: the scene has no camera; the ship cannot be dragged.", gameObject().name());
        // Update uses mainCamera unchecked, so it must not run without one.
        SetEnabled(false);
        return;
    }
    mainCamera = camera;
    zDistance = transform().position().z - camera->transform().position().z;
    left_ = camera->ScreenToWorldPoint(Vector3(0.0f, 0.0f, zDistance)).x;
    right_ = camera->ScreenToWorldPoint(Vector3(static_cast<float>(engine::Screen::width()), 0.0f, zDistance)).x;
    renderer_ = GetComponent<engine::RendererComponent>();
    if (!renderer_) {
        Log::Warning("TouchController on {0}: no renderer on the carrier; its half width counts as 0.",
                     gameObject().name());
    }
    SetBounds(renderer_ ? renderer_->bounds().extents.x : 0.0f);
}

// Edges -5 and 5 with half 1 give -4 to 4; with half 6 they would give 1 and -1, so both become 0.
void TouchController::SetBounds(float half) {
    measuredHalf_ = half;
    minX = left_ + half;
    maxX = right_ - half;
    if (minX > maxX) {
        // Wider than the screen: it stays in the middle instead of an inverted clamp.
        minX = maxX = (left_ + right_) * 0.5f;
    }
}

void TouchController::FollowShipWidth() {
    const engine::RendererComponent* r = renderer_.Get();
    if (!r) return;
    const float half = r->bounds().extents.x;
    if (half != measuredHalf_) SetBounds(half);
}

void TouchController::Update() {
    FollowShipWidth();
    UpdateSpaceshipRotation();
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const Vector3 point = mainCamera->ScreenToWorldPoint(Vector3(touch.position.x, touch.position.y, zDistance));
    switch (touch.phase) {
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled: isDragging = false; break;
        case engine::TouchPhase::Began:
            previousTouchPosition = point;
            isDragging = true;
            break;
        case engine::TouchPhase::Moved:
            if (isDragging) {
                Vector3 p = transform().position();
                p.x = engine::Mathf::Clamp(p.x + (point.x - previousTouchPosition.x) * touchSensitivity, minX, maxX);
                transform().SetPosition(p);
                // Moves on even when the clamp held the ship, so dragging back moves it at once
                // instead of first covering the overshoot.
                previousTouchPosition = point;
            }
            break;
        case engine::TouchPhase::Stationary: break;
    }
}

void TouchController::UpdateSpaceshipRotation() {
    if (spaceships.empty()) {
        Log::Warning("Spaceship Transform is not assigned in the Inspector.");
        return;
    }
    // A ship as wide as the screen or wider has no range left, and the division below would be by
    // zero.
    if (maxX - minX == 0.0f) {
        Log::Warning("maxX and minX are equal, cannot compute rotation.");
        return;
    }
    // With bounds -4 and 4, x = 2 gives t = 0.75 and a tilt of -45.
    const float t = engine::Mathf::Clamp01((transform().position().x - minX) / (maxX - minX));
    const float tilt = 90.0f - 180.0f * t;  // +90 at the left bound, -90 at the right
    const float factor = TurnFactor(rotationSpeed, engine::Time::deltaTime());
    for (const auto& ref : spaceships) {
        if (engine::Transform* ship = ref.Get()) {
            TurnToward(*ship, tilt, factor);
        } else {
            Log::Warning("ship is null");
        }
    }
}

}  // namespace Player_Systems
