#pragma once
// Named easing functions (the standard Penner set). Each maps a normalised time in [0, 1]
// to a progress value that starts at 0 and ends at 1; Back and Elastic overshoot on the way.
#include <cstdint>

namespace engine {

// Laid out by hand: one row per family.
// clang-format off
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Progress of `ease` at time t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);
const char* EaseName(Ease ease);

}  // namespace engine
