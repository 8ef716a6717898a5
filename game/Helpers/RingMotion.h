#pragma once
// What the spark burst and the debris ring share: evenly spaced points on a ring and the
// per-frame planar step toward one of them.
#include <cmath>

#include "engine/core/GameObject.h"

namespace Helpers {

// Point i of `count` on the ring, the first toward +x, counter-clockwise.
inline engine::Vector2 RingPoint(engine::Vector2 centre, float radius, int i, int count) {
    const float step = 360.0f / static_cast<float>(count);
    const float angle = step * static_cast<float>(i) * engine::Mathf::Deg2Rad;
    return centre + radius * engine::Vector2(std::cos(angle), std::sin(angle));
}

// Moves `t` toward `target` in the plane by at most `maxStep` (z becomes 0); true once it
// is on the target.
inline bool StepTowardsInPlane(engine::Transform& t, engine::Vector2 target, float maxStep) {
    const engine::Vector3 p = t.position();
    const engine::Vector2 next = engine::MoveTowards(engine::Vector2(p.x, p.y), target, maxStep);
    t.SetPosition({next.x, next.y, 0.0f});
    return engine::SqrMagnitude(next - target) < 1e-10f;
}

}  // namespace Helpers
