/*
 * Implements several independent scene components that share no state. Those that start a
 * coroutine or an endless tween in OnEnable stop it in OnDisable, so switching an object off and
 * on begins afresh. The two that follow something else, LookAtCamera and UIToWorldAlignment,
 * recompute their transform in Update and skip the frame when a reference is empty.
 */
#include "game/Helpers/PresentationHelpers.h"

#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Helpers {

void Connector::OnEnable() { connectedObj->SetActive(true); }

void Connector::OnDisable() {
    // The linked object may already be gone when this one is switched off, so it is checked here.
    if (engine::GameObject* o = connectedObj.Get()) o->SetActive(false);
}

void DeactivateAfterTime::OnEnable() { routine_ = StartCoroutine(Deactivate()); }

void DeactivateAfterTime::OnDisable() {
    // Stopping the wait gives each enabling the full delay: enabled at 0, off at 3 and on again at
    // 4, the object goes off at 9, not at 5.
    if (routine_.IsRunning()) StopCoroutine(routine_);
    routine_ = {};
}

engine::Routine DeactivateAfterTime::Deactivate() {
    co_await engine::WaitForSeconds(Delay);
    gameObject().SetActive(false);
}

void LookAtCamera::Start() { mainCamera = engine::Camera::main(); }

void LookAtCamera::Update() {
    engine::Camera* camera = mainCamera.Get();
    if (!camera) return;
    const engine::Vector3 c = camera->transform().position();
    const engine::Vector3 p = transform().position();
    // Height is left out so the object stays upright: with the camera at (3, 10, 4) and the object
    // at the origin, it faces along (3, 0, 4).
    const engine::Vector3 along{c.x - p.x, 0, c.z - p.z};
    // Straight above or below: no direction to face.
    if (along.x == 0 && along.z == 0) return;
    transform().SetRotation(engine::LookRotation(along, engine::Vector3(0, 1, 0)));
}

void ShipRotator::OnEnable() {
    engine::Transform& ship = *shipTransform;
    engine::Tweens::LocalRotate(ship, engine::Vector3(0, 0, 0), rotationSpeed, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void ShipRotator::OnDisable() {
    // The loop count of -1 has no end, so the tween has to be killed here.
    if (engine::Transform* ship = shipTransform.Get()) engine::Tweens::Kill(*ship, false);
}

void UIIconMovement::Awake() {
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    // Recorded before the bobbing first moves the element, as the centre of the motion and the
    // place OnDisable returns it to.
    if (engine::RectTransform* r = rectTransform.Get()) startPosition = r->anchoredPosition();
}

void UIIconMovement::OnEnable() {
    if (moveRoutine_.IsRunning()) StopCoroutine(moveRoutine_);
    moveRoutine_ = StartCoroutine(MoveIcon());
}

void UIIconMovement::OnDisable() {
    if (moveRoutine_.IsRunning()) StopCoroutine(moveRoutine_);
    moveRoutine_ = {};
    if (engine::RectTransform* r = rectTransform.Get()) r->SetAnchoredPosition(startPosition);
}

engine::Routine UIIconMovement::MoveIcon() {
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::deltaTime();
        // One full wave takes 1 / frequency seconds. With amplitude 20 and frequency 1 the element
        // is 20 above its start at 0.25 s and 20 below at 0.75 s. The offset is added to the start
        // position, not to the last one, so no error builds up.
        const float wave = std::sin(2.0f * std::numbers::pi_v<float> * frequency * elapsed);
        rectTransform->SetAnchoredPosition({startPosition.x, startPosition.y + amplitude * wave});
        co_await engine::NextFrame();
    }
}

void UIToWorldAlignment::Update() {
    engine::RectTransform* element = uiElement.Get();
    if (!element || !mainCamera) return;
    engine::Vector3 p = transform().position();
    // Only y is replaced; x and z stay the object's own.
    p.y = element->position().y;
    transform().SetPosition(p);
}

}  // namespace Helpers
