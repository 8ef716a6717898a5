#pragma once
// A curve of keyframes evaluated with cubic Hermite segments, as an editor's curve field
// would store it. Outside its keys it holds the first or last value.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) arriving at and leaving the key; an infinite slope makes a step.
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line: both tangents are the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends (zero tangents).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float t) const;

    // Keys stay sorted by time; returns the new key's index.
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);  // an index out of range logs an error
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
