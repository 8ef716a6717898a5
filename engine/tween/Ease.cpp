/*
 * Turns a normalised time into eased progress with one closed formula per easing, and looks up
 * easing names for display. EaseValue settles both ends before its switch, so formulas that only
 * come close to 0 or 1 there, such as the exponential ones, still start and finish exactly. The
 * three bounce easings share OutBounce, mirrored or halved as needed.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // 10% overshoot
// Each half of InOutBack is scaled by 0.5, so it needs a larger constant to keep the overshoot at
// about 10% of the whole range.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness that meet at 1. Each later one is shifted to its own low point
// and raised, so the dips get shallower: 0.75, 0.9375, 0.984375. For t = 0.5 the second applies: t
// becomes -0.0455 and the result is 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The in-out powers join two mirrored halves, and the leading factor makes each reach 0.5
        // at the midpoint: 2 x 0.5^2 here, 16 x 0.5^5 for InOutQuint.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            float u = 1.0f - t;
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            float u = 1.0f - t;
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            float u = 1.0f - t;
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
        }
        // At t near 0 this is still about 2^-10, or 0.001, so the early return for 0 leaves a tiny
        // step.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt((2.0f - t) * t);
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic: {
            // Amplitude 1, period 0.3.
            constexpr float p = 0.3f, s = p / 4.0f;
            float u = t - 1.0f;
            // The quarter-period shift s puts the sine at -1 when u = 0, so the curve arrives at 1
            // as t reaches 1.
            return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / p);
        }
        case Ease::OutElastic: {
            constexpr float p = 0.3f, s = p / 4.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float p = 0.45f, s = p / 4.0f;
            // Maps time to [-1, 1) so each half has its own decay; both give 0.5 at u = 0.
            float u = 2.0f * t - 1.0f;
            if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / p);
            return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * 2.0f * kPi / p) + 1.0f;
        }
        // Dips below zero first: t = 0.4 gives 0.16 x (1.081 - 1.702), about -0.099.
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
            // Moves the second half to [-1, 0), where the OutBack form applies.
            u -= 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        // OutBounce flipped in both time and value: t = 0.5 gives 1 - 0.7656 = 0.2344.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so the order must match the declaration of Ease; a
    // value past the end yields "?".
    static constexpr const char* names[] = {
        "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
        "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
        "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
        "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
    };
    auto i = static_cast<unsigned>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

}  // namespace engine
