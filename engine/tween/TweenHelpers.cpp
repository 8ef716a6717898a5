// Ready-made tweens for transforms.
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {

namespace {

using Vector3Get = Vector3 (Transform::*)() const;
using Vector3Set = void (Transform::*)(const Vector3&);
using QuaternionGet = Quaternion (Transform::*)() const;
using QuaternionSet = void (Transform::*)(const Quaternion&);

// The lambdas hold a raw pointer to the transform. SetTarget is what makes that workable: the
// manager checks the target before each step and drops the tween once the object is gone, so
// neither lambda runs on a destroyed transform.
Tween VectorTween(Transform& t, Vector3Get get, Vector3Set set, const Vector3& end, float duration) {
    Transform* p = &t;
    return To([p, get] { return (p->*get)(); }, [p, set](const Vector3& v) { (p->*set)(v); }, end, duration)
        .SetTarget(t);
}

// Tweens one component and leaves the other two free. The setter reads the whole vector again on
// each step and replaces just its own axis, so an x tween and a y tween can run on the same
// transform together.
Tween AxisTween(Transform& t, Vector3Get get, Vector3Set set, int axis, float end, float duration) {
    Transform* p = &t;
    return To([p, get, axis] { return (p->*get)()[axis]; },
              [p, get, set, axis](float v) {
                  Vector3 value = (p->*get)();
                  value[axis] = v;
                  (p->*set)(value);
              },
              end, duration)
        .SetTarget(t);
}

// Picks one of two schemes. LocalAxisAdd tweens an offset from zero and applies it on top of the
// starting rotation; the other modes tween the Euler angles themselves, in local or world space.
Tween RotateTween(Transform& t, bool local, const Vector3& euler, float duration, RotateMode mode) {
    Transform* p = &t;
    if (mode == RotateMode::LocalAxisAdd) {
        // Turning about the object's own axes is the same in world and local space.
        auto base = std::make_shared<Quaternion>(Identity());
        // The getter has a side effect: through the comma operator it stores the rotation at the
        // start in base, then returns zero as the start value. Both lambdas share base, hence the
        // shared_ptr. With euler (0, 720, 0), progress 0.5 gives base * Euler(0, 360, 0), so whole
        // turns are kept.
        return To([p, base] { return *base = p->localRotation(), Vector3(0.0f); },
                  [p, base](const Vector3& e) { p->SetLocalRotation(*base * Euler(e)); }, euler, duration)
            .SetTarget(t);
    }
    Tween tween = local ? To([p] { return p->localEulerAngles(); },
                             [p](const Vector3& e) { p->SetLocalRotation(Euler(e)); }, euler, duration)
                        : To([p] { return p->eulerAngles(); }, [p](const Vector3& e) { p->SetRotation(Euler(e)); },
                             euler, duration);
    // Begin reads this flag and turns each end angle into the nearest equivalent. From 350 to 10,
    // Fast goes up to 370; without the flag the angle runs back down through 340 degrees.
    if (TweenManager::Record* r = TweenManager::RecordOf(tween)) r->angles = mode == RotateMode::Fast;
    return tween.SetTarget(t);
}

// The manager slerps between the two rotations, so this takes the shorter arc and does not go
// through Euler angles.
Tween QuaternionTween(Transform& t, QuaternionGet get, QuaternionSet set, const Quaternion& end, float duration) {
    Transform* p = &t;
    return To([p, get] { return (p->*get)(); }, [p, set](const Quaternion& q) { (p->*set)(q); }, end, duration)
        .SetTarget(t);
}

// The offset effects tween (value, progress) from (start, 0) to (start, 1): the start is read
// when the tween starts, and the setter shapes the offset from the progress in w.
template <class Shape>
Tween OffsetTween(Transform& t, Vector3Get get, Vector3Set set, float duration, Shape shape) {
    Transform* p = &t;
    // SetRelative makes Begin add (0, 0, 0, 1) to the start, so x, y and z stay at the start value
    // and w alone moves. The offset is added to that fixed start, not to the current value, so it
    // does not pile up from step to step.
    return To([p, get] { return Vector4((p->*get)(), 0.0f); },
              [p, set, shape](const Vector4& v) { (p->*set)(Vector3(v) + shape(v.w)); }, Vector4(0, 0, 0, 1), duration)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetTarget(t);
}

Tween Punch(Transform& t, Vector3Get get, Vector3Set set, const Vector3& punch, float duration, int vibrato,
            float elasticity) {
    const float halfSwings = static_cast<float>(std::max(vibrato, 1));
    const float back = Mathf::Clamp01(elasticity);
    return OffsetTween(t, get, set, duration, [punch, halfSwings, back](float w) {
        float s = std::sin(w * halfSwings * Mathf::PI);
        if (s < 0.0f) s *= back;
        return punch * (s * (1.0f - w));
    });
}

// Mixes the bits of h and maps them to -1 up to just below 1. The top 24 bits are used because a
// float holds any 24-bit integer exactly.
float HashUnit(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Moves through random points joined by straight lines. Each point is computed from the seed and
// its index, not stored, so the shake can be evaluated at any w in any order and a repeated loop
// plays the same path.
Tween Shake(Transform& t, Vector3Get get, Vector3Set set, float duration, const Vector3& strength, int vibrato,
            bool fadeOut) {
    const int points = std::max(vibrato, 1);
    const std::uint32_t seed = Random::NextUInt();
    // Point 0 and the last point are the rest position, so the shake starts and ends there.
    auto point = [seed, points](int i) {
        if (i <= 0 || i >= points) return Vector3(0.0f);
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(i) * 0x9e3779b9u);
        // The added constants give each axis its own value from the same point index.
        return Vector3(HashUnit(h), HashUnit(h + 0x632be5abu), HashUnit(h + 0x85157af5u));
    };
    return OffsetTween(t, get, set, duration, [point, points, strength, fadeOut](float w) {
        // With vibrato 10, w = 0.25 gives x = 2.5, halfway between points 2 and 3. The clamp
        // matters when an overshooting ease is set on the returned tween.
        float x = Mathf::Clamp01(w) * static_cast<float>(points);
        int i = static_cast<int>(std::floor(x));
        Vector3 offset = glm::mix(point(i), point(i + 1), x - static_cast<float>(i)) * strength;
        return fadeOut ? offset * (1.0f - Mathf::Clamp01(w)) : offset;
    });
}

}  // namespace

Tween Move(Transform& t, const Vector3& end, float duration) {
    return VectorTween(t, &Transform::position, &Transform::SetPosition, end, duration);
}
Tween MoveX(Transform& t, float end, float duration) {
    return AxisTween(t, &Transform::position, &Transform::SetPosition, 0, end, duration);
}
Tween MoveY(Transform& t, float end, float duration) {
    return AxisTween(t, &Transform::position, &Transform::SetPosition, 1, end, duration);
}
Tween LocalMove(Transform& t, const Vector3& end, float duration) {
    return VectorTween(t, &Transform::localPosition, &Transform::SetLocalPosition, end, duration);
}
Tween LocalMoveX(Transform& t, float end, float duration) {
    return AxisTween(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, end, duration);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    return AxisTween(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, end, duration);
}

// The local flag has no effect for LocalAxisAdd, which works on the local rotation in both cases.
Tween Rotate(Transform& t, const Vector3& eulerEnd, float duration, RotateMode mode) {
    return RotateTween(t, false, eulerEnd, duration, mode);
}
Tween LocalRotate(Transform& t, const Vector3& eulerEnd, float duration, RotateMode mode) {
    return RotateTween(t, true, eulerEnd, duration, mode);
}
Tween RotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return QuaternionTween(t, &Transform::rotation, &Transform::SetRotation, end, duration);
}
Tween LocalRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return QuaternionTween(t, &Transform::localRotation, &Transform::SetLocalRotation, end, duration);
}

Tween Scale(Transform& t, const Vector3& end, float duration) {
    return VectorTween(t, &Transform::localScale, &Transform::SetLocalScale, end, duration);
}
Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end), duration); }

namespace {

Tween JumpVia(Transform& t, Vector3 (Transform::*get)() const, void (Transform::*set)(const Vector3&),
              const Vector3& end, float jumpPower, int numJumps, float duration) {
    Transform* p = &t;
    const float jumps = static_cast<float>(std::max(numJumps, 1));
    // w runs 0..1 alongside the position; each hop is a parabola over its share of w.
    return To([p, get] { return Vector4((p->*get)(), 0.0f); },
              [p, set, jumpPower, jumps](const Vector4& v) {
                  // The fraction of u is the position inside the current hop, and 4u(1 - u) peaks
                  // at 1, so jumpPower is the height of each hop. With 2 jumps, w = 0.25 gives u =
                  // 0.5, the top of the first hop; w = 0.5 and w = 1 give 0, on the ground.
                  float u = v.w * jumps;
                  u -= std::floor(u);
                  (p->*set)(Vector3(v) + Vector3(0.0f, 4.0f * u * (1.0f - u) * jumpPower, 0.0f));
              },
              Vector4(end, 1.0f), duration)
        .SetEase(Ease::Linear)
        .SetTarget(t);
}

}  // namespace

Tween Jump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    return JumpVia(t, &Transform::position, &Transform::SetPosition, end, jumpPower, numJumps, duration);
}
Tween LocalJump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    return JumpVia(t, &Transform::localPosition, &Transform::SetLocalPosition, end, jumpPower, numJumps, duration);
}

// Works on the local position, so the offset is in the parent's space and the object still follows
// a moving parent.
Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, &Transform::localPosition, &Transform::SetLocalPosition, punch, duration, vibrato, elasticity);
}
Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, &Transform::localScale, &Transform::SetLocalScale, punch, duration, vibrato, elasticity);
}
Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, bool fadeOut) {
    return Shake(t, &Transform::localPosition, &Transform::SetLocalPosition, duration, strength, vibrato, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato, bool fadeOut) {
    return Shake(t, &Transform::localScale, &Transform::SetLocalScale, duration, strength, vibrato, fadeOut);
}

}  // namespace engine::Tweens
