/*
 * Moves its object down in world space each update and destroys it below y = -11.
 */
#include "content/world/DrifterMotion.h"

namespace content {

void DrifterMotion::Update() {
    transform().Translate({0, -speed * engine::Time::deltaTime(), 0}, engine::Transform::Space::World);
    if (transform().position().y < -11.0f) engine::Destroy(&gameObject());
}

}  // namespace content
