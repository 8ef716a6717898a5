#pragma once
// Sweeps its object's local z rotation back and forth between two angles, in game time.
#include "engine/core/Runtime.h"

namespace Player_Systems {

class HelperShip : public engine::Component {
public:
    float rotationSpeed = 1.0f;  // degrees per second
    float minAngle = -90.0f;
    float maxAngle = 90.0f;
    float currentAngle = 0.0f;
    int direction = 1;

    void Start() override { currentAngle = minAngle; }
    void Update() override;
};

}  // namespace Player_Systems
