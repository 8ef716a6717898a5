/*
 * Moves a 0..1 value on by game time each frame and writes it to the sprite's material. Start
 * takes hold of the material that Update writes to and OnDestroy destroys.
 */
#include "game/Helpers/ShineAnimator.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"

namespace Helpers {

namespace {
int ShineId() {
    static const int id = engine::Material::PropertyToID("_ShineLocation");
    return id;
}
}  // namespace

void ShineAnimator::Start() {
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) material = &sr->material();
    currentValue = 0;
    if (engine::Material* m = material.Get()) m->SetFloat(ShineId(), 0.0f);
}

void ShineAnimator::Update() {
    const float dt = engine::Time::deltaTime();
    // The ping-pong branch clamps to exactly 0 or 1, so this test still sees the end on the next
    // frame. With pauseDuration 2 the value stays put until pauseTimer reaches 2, then moves on in
    // that same frame.
    if (pauseDuration > 0 && (currentValue <= 0 || currentValue >= 1)) {
        pauseTimer += dt;
        if (pauseTimer < pauseDuration) return;
        pauseTimer = 0;
    }
    if (pingPong) {
        if (isReversing) {
            currentValue -= dt * speed;
            if (currentValue <= 0) {
                currentValue = 0;
                isReversing = false;
            }
        } else {
            currentValue += dt * speed;
            if (currentValue >= 1) {
                currentValue = 1;
                isReversing = true;
            }
        }
    } else {
        currentValue = std::fmod(currentValue + dt * speed, 1.0f);
    }
    if (engine::Material* m = material.Get()) m->SetFloat(ShineId(), currentValue);
}

void ShineAnimator::OnDestroy() {
    if (engine::Material* m = material.Get()) engine::Material::Destroy(m);
    material = nullptr;
}

}  // namespace Helpers
