/*
 * Moves a group of shapes down the screen in repeated passes and removes the holder once its
 * shapes are gone. OnEnable records the start, counts the shapes and launches two coroutines: a
 * slide to the centre and a periodic check. While isMovingToCenter is set the slide drives the
 * position; after it Update sinks and spins the group until ResetPosition begins the next pass.
 * Shapes report their kills through OnChildDestroyed.
 */
#include "game/Enemy_Systems/Shape_Enemies/ShapeHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/RemainingCheck.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeEnemy.h"

namespace Enemy_Systems::Shape_Enemies {

using engine::Time;
using engine::Vector3;

void ShapeHolder::DrawRotationDirection() { rotationDirection = engine::Random::value() < 0.5f ? -1.0f : 1.0f; }

void ShapeHolder::OnEnable() {
    mainCamera = engine::Camera::main();
    if (!mainCamera) {
        // Without a view it could never set up, and would hold its wave for good.
        engine::Log::Error("Main camera not found!");
        engine::Destroy(&gameObject());
        return;
    }
    // Taken before the slide begins, so ResetPosition returns to the off-centre point and the
    // slide plays again on each pass.
    startPosition = transform().position();
    DrawRotationDirection();
    // Found afresh on each enable, so a holder switched off and on counts its shapes once.
    shapeEnemies.clear();
    std::vector<ShapeEnemy*> found;
    gameObject().GetComponentsInChildren(found);
    for (ShapeEnemy* s : found) shapeEnemies.emplace_back(s);
    initialChildCount = static_cast<int>(shapeEnemies.size());
    destroyedChildren = 0;
    StartCoroutine(CheckRemainingShapes());
    StartCoroutine(MoveToScreenCenter());
}

// Stops the slide and the check, so the next OnEnable does not run a second pair beside them.
void ShapeHolder::OnDisable() { StopAllCoroutines(); }

engine::Routine ShapeHolder::MoveToScreenCenter() {
    isMovingToCenter = true;
    const Vector3 start = transform().position();
    const float centreX =
        mainCamera->ScreenToWorldPoint(Vector3(static_cast<float>(engine::Screen::width()) / 2, start.y, start.z)).x;
    const Vector3 centre(centreX, start.y, start.z);
    float elapsed = 0;
    // Time is added before the curve is read. With the default curve, a quarter of the duration
    // gives 3 * 0.0625 - 2 * 0.015625, about 0.16 of the way. A centeringDuration of 0 skips the
    // loop, so nothing divides by it.
    while (elapsed < centeringDuration) {
        elapsed += Time::deltaTime();
        const float t = engine::Mathf::Clamp01(centeringCurve.Evaluate(elapsed / centeringDuration));
        transform().SetPosition(start + (centre - start) * t);
        co_await engine::NextFrame();
    }
    transform().SetPosition(centre);
    isMovingToCenter = false;
}

void ShapeHolder::Update() {
    if (isMovingToCenter) return;
    const float dt = Time::deltaTime();
    transform().Translate(Vector3(0, -moveSpeed * dt, 0));
    if (engine::Transform* spin = rotatingTransform.Get())
        spin->Rotate(Vector3(0, 0, rotationDirection * rotationSpeed * dt));
    if (transform().position().y <= bottomY) ResetPosition();
}

// Killed shapes stay killed: neither the list nor the counts are reset, so kills add up over the
// passes.
void ShapeHolder::ResetPosition() {
    transform().SetPosition(startPosition);
    DrawRotationDirection();
    StartCoroutine(MoveToScreenCenter());
}

void ShapeHolder::OnChildDestroyed() {
    destroyedChildren += 1;
    // Each shape reports once, so with 4 shapes the fourth kill removes the holder.
    if (destroyedChildren >= initialChildCount) engine::Destroy(&gameObject());
}

// Covers shapes that vanish without a kill: they never reach OnChildDestroyed, so
// destroyedChildren alone would stay short of initialChildCount.
engine::Routine ShapeHolder::CheckRemainingShapes() {
    co_await engine::WaitForSeconds(CheckInterval);
    while (!Enemy_Structural_Classes::GroupIsEmpty(*this, shapeEnemies,
                                                   "No children remaining - destroying shape holder",
                                                   "No shapes remaining - destroying shape holder")) {
        co_await engine::WaitForSeconds(CheckInterval);
    }
}

}  // namespace Enemy_Systems::Shape_Enemies
