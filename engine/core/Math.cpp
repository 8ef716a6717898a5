/*
 * Computes the longer colour, angle, rotation and vector operations on top of glm. Degrees are
 * turned into radians just before a glm or trigonometric call and back again on the way out.
 * Interpolation clamps t to 0..1, apart from the variant named unclamped. Degenerate input, such
 * as zero vectors or parallel directions, takes an explicit branch to a defined result, because
 * normalising it would divide by zero.
 */
#include "engine/core/Math.h"

#include <glm/gtx/quaternion.hpp>

namespace engine {

std::uint32_t Color::ToRGBA32() const {
    // Clamped first, so a channel above 1 can't spill into its neighbour's bits. {1, 0.5, 0, 1}
    // gives 255, 128, 0, 255, packed as 0xFF8000FF.
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return (ch(r) << 24) | (ch(g) << 16) | (ch(b) << 8) | ch(a);
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Mathf {
float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which the next
    // line turns into -20.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t² - 2t³ has zero slope at both ends. At t = 0.25 it gives 0.15625, so from 0 to 10 the
    // result is 1.5625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
}  // namespace Mathf

// This constructor takes w first, then x, y, z.
Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    // Normalized returns exactly zero for a too short axis, so the plain comparison is enough.
    if (n == Vector3(0)) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz
    Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // mat3_cast expects a unit quaternion; another length would scale the matrix and spoil the
    // angles.
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from it.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sinX = -m[2][1];
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Within about 0.26 degrees of x = ±90 the atan2 arguments below, both scaled by cos x, are
    // too close to zero to tell y and z apart.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // Without this, a tiny negative angle from rounding would read as almost 360 instead of 0.
        if (d >= 360.0f - 1e-4f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (f == Vector3(0)) return Identity();
    Vector3 r = glm::cross(up, f);
    // `up` is parallel to `forward` or zero, so it gives no sideways direction. The x axis stands
    // in, and z if `forward` also lies along x.
    if (SqrMagnitude(r) < 1e-12f) {
        r = glm::cross(Vector3(1, 0, 0), f);
        if (SqrMagnitude(r) < 1e-12f) r = glm::cross(Vector3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    // Recomputed at right angles to f and r, since the given `up` may lean towards `forward`.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // -b is the same rotation as b; choosing the sign nearer to a takes the shorter way round.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(
        Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as the same rotation, so the result stays within
    // 0..180.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Rotations closer than about 0.16 degrees report exactly 0, which RotateTowards relies on to
    // finish at `to` and avoid dividing by zero.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = Magnitude(a), lb = Magnitude(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of nb at right angles to na. Turning by theta in the plane of na and rel sets the
    // direction, while the length is blended separately: (1,0,0) to (0,3,0) at 0.5 points at 45
    // degrees with length 2.
    Vector3 rel = nb - na * dot;
    // Parallel or opposite directions define no plane to turn in, so a straight blend is used.
    if (SqrMagnitude(rel) < 1e-12f) return Lerp(a, b, t);
    rel = glm::normalize(rel);
    return (na * std::cos(theta) + rel * std::sin(theta)) * (la + (lb - la) * t);
}

Vector2 MoveTowards(const Vector2& a, const Vector2& b, float maxDistance) {
    Vector2 d = b - a;
    float len = Magnitude(d);
    // Returning b itself prevents overshoot and rounding drift. The zero test still matters with a
    // negative maxDistance, where d / len would be 0 / 0.
    if (len <= maxDistance || len == 0.0f) return b;
    return a + d / len * maxDistance;
}

Vector3 MoveTowards(const Vector3& a, const Vector3& b, float maxDistance) {
    Vector3 d = b - a;
    float len = Magnitude(d);
    if (len <= maxDistance || len == 0.0f) return b;
    return a + d / len * maxDistance;
}

Vector2 Normalized(const Vector2& v) {
    float len = Magnitude(v);
    return len > 1e-5f ? v / len : Vector2(0);
}

Vector3 Normalized(const Vector3& v) {
    float len = Magnitude(v);
    return len > 1e-5f ? v / len : Vector3(0);
}

float SignedAngle(const Vector2& from, const Vector2& to) {
    // Cross over dot: the lengths cancel out, so neither input needs normalising. (1,0) to (0,1)
    // gives atan2(1, 0), or 90 degrees.
    float a = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    return a * Mathf::Rad2Deg;
}

}  // namespace engine
