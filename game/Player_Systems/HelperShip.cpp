/*
 * Adds speed times frame time to the angle and, on reaching a limit, clamps to it and reverses, so
 * an overshoot never shows.
 */
#include "game/Player_Systems/HelperShip.h"

namespace Player_Systems {

void HelperShip::Update() {
    currentAngle += engine::Time::deltaTime() * rotationSpeed * static_cast<float>(direction);
    if (currentAngle >= maxAngle) {
        currentAngle = maxAngle;
        direction = -1;
    } else if (currentAngle <= minAngle) {
        currentAngle = minAngle;
        direction = 1;
    }
    transform().SetLocalRotation(engine::Euler(0.0f, 0.0f, currentAngle));
}

}  // namespace Player_Systems
