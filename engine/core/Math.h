/*
 * Gives the engine short names for glm's vector, quaternion and matrix types, and adds a colour
 * type and scalar helpers. The types are plain aliases, so glm's own operators and functions work
 * on them directly. One-line operations are inline here, and those with branches or trigonometry
 * are mostly in Math.cpp. Overloads share one name across floats, colours, vectors and rotations,
 * so the argument types pick the version.
 */
#pragma once
// Vectors, rotations and colours with the engine's conventions: angles in degrees,
// Euler angles applied z first, then x, then y.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Four float channels, opaque white by default. Arithmetic doesn't clamp, so sums may pass 1;
// ToRGBA32 clamps when it packs.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA (when `withAlpha`).
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        // Reads the low 24 bits as red, green and blue and ignores the rest; alpha comes from the
        // second argument. 0xFF8000 gives 1, about 0.502 and 0.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Compares channels exactly, so colours that differ only by rounding are unequal.
    bool operator==(const Color&) const = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour; chain WithAlpha to keep the opacity.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    std::uint32_t ToRGBA32() const;
};

Color Lerp(const Color& a, const Color& b, float t);

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
// NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works with a above b too: (10, 0, 2.5) gives -7.5 / -10 = 0.75. An empty range gives 0 instead
// of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning `target` itself lets callers compare for arrival with ==, and stops the value from
    // swinging around the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Using floor makes negative input wrap upwards: (-30, 360) gives -30 + 360 = 330. The clamp
// catches rounding just outside the range. `length` must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    // One full cycle is twice the length, up and back down. With length 3, t = 4 gives 3 - |4 - 3|
    // = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Smallest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Turns the short way round and doesn't wrap the result: from 350 to 10 at 0.5 gives 360, not 0.
float LerpAngle(float a, float b, float t);
float SmoothStep(float from, float to, float t);
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value: near 1000 it is about 0.001. The tiny floor lets
    // 0 equal 0 under the strict comparison, but 0 and 1e-7 still differ.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
}  // namespace Mathf

// Rotation from Euler angles in degrees (z, then x, then y).
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles in degrees of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// The axis needn't have unit length; one shorter than about 1e-5 gives no rotation.
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Identity();
// A rotation whose forward (+z) looks along `forward` with `up` kept as close as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Blends the components in a straight line and normalises, so the turning speed varies slightly
// over t; Slerp keeps it even.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Turns by at most maxDegrees without passing `to`: 90 degrees apart with a step of 30 goes a
// third of the way.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);

Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
// A t outside 0..1 continues along the line past a or b.
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Turns the direction and blends the length separately, unlike Lerp, which cuts straight across.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector2 MoveTowards(const Vector2& a, const Vector2& b, float maxDistance);
Vector3 MoveTowards(const Vector3& a, const Vector3& b, float maxDistance);
Vector2 Normalized(const Vector2& v);  // zero stays zero
Vector3 Normalized(const Vector3& v);
inline float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Magnitude(const Vector2& v) { return glm::length(v); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
// Needs no square root, but limits must be squared as well: 1e-12 here means a length of 1e-6.
inline float SqrMagnitude(const Vector2& v) { return glm::dot(v, v); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
// Signed angle in degrees from `from` to `to` (counter-clockwise positive).
float SignedAngle(const Vector2& from, const Vector2& to);
inline Vector3 ToVector3(const Vector2& v, float z = 0) { return {v.x, v.y, z}; }
// Drops z, so a round trip through ToVector3 loses it unless it is passed back in.
inline Vector2 ToVector2(const Vector3& v) { return {v.x, v.y}; }

}  // namespace engine
