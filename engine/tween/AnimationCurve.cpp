/*
 * Holds keyframes sorted by time and computes the value between two neighbours with a cubic
 * Hermite segment. The constructors and AddKey establish the order, and the binary search in
 * Evaluate depends on it.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep the order they were given in.
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time get a flat slope instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Inserts after any keys of the same time: adding time 1 to keys at 0, 1, 2 returns index 2.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        Log::Error("AnimationCurve::RemoveKey: index {0} out of range (the curve has {1} keys)", index, length());
        return;
    }
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (!(t > keys_.front().time)) return keys_.front().value;  // NaN lands here too
    if (t >= keys_.back().time) return keys_.back().value;
    // First key after t; t is strictly inside, so both neighbours exist.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // An infinite tangent on either side of the segment holds the earlier value until the next
    // key's time.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (t - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per second while s runs from 0 to 1, hence the factor span. EaseInOut(0, 0, 2,
    // 10) at t = 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
