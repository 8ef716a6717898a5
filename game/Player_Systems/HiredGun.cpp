#include "game/Player_Systems/HiredGun.h"

using engine::Time;

void HiredGun::OnEnable() {
    // A snap cut off by a disable is dropped: the gun starts clean from where it stands.
    isSnapping = false;
    snapProgress = 0.0f;
    nextSnapTime = Time::time() + snapInterval;
    targetRotation = transform().rotation();
    StartCoroutine(LifetimeCountdown());
}

void HiredGun::Update() {
    if (!isSnapping && Time::time() >= nextSnapTime) StartSnap();
    if (isSnapping) UpdateSnap();
}

void HiredGun::StartSnap() {
    isSnapping = true;
    snapProgress = 0.0f;
    startRotation = transform().rotation();
    // The targets add up from the rotation at enable, whatever happened in between.
    targetRotation = targetRotation * engine::AngleAxis(snapAngle, engine::Vector3(0, 0, 1));
    nextSnapTime = Time::time() + snapInterval;
}

void HiredGun::UpdateSnap() {
    if (snapDuration > 0.0f) {
        snapProgress += Time::deltaTime() / snapDuration;
    } else {
        snapProgress = 1.0f;
    }
    if (snapProgress >= 1.0f) {
        transform().SetRotation(targetRotation);
        isSnapping = false;
        return;
    }
    const float t = engine::Mathf::Clamp01(snapProgress);
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    transform().SetRotation(engine::Lerp(startRotation, targetRotation, s));
}

engine::Routine HiredGun::LifetimeCountdown() {
    co_await engine::WaitForSeconds(lifetime);
    gameObject().runtime().Destroy(&gameObject());
}
