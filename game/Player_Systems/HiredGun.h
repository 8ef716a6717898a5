#pragma once
// A gun of the hired-guns booster: while active it turns by snapAngle about z every
// snapInterval, each turn a short smooth snap, and it destroys its object `lifetime` seconds
// after each enable unless switched off before. All timing is game time.
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

class HiredGun : public engine::Component {
public:
    float lifetime = 30.0f;
    float snapInterval = 1.0f;
    float snapAngle = 30.0f;
    float snapDuration = 0.1f;  // 0 or less completes each snap at once
    float nextSnapTime = 0.0f;
    engine::Quaternion targetRotation{1, 0, 0, 0};
    engine::Quaternion startRotation{1, 0, 0, 0};
    float snapProgress = 0.0f;
    bool isSnapping = false;

    void OnEnable() override;
    void Update() override;

    void StartSnap();
    void UpdateSnap();
    engine::Routine LifetimeCountdown();
};
