#pragma once
// Haptic feedback: preset patterns and emphasis pulses behind one global switch. The back
// end is a game controller's rumble where one is plugged in, nothing otherwise, or a
// recorder for tests. Main thread only.
#include <vector>

namespace engine {

// The presets the game fires.
enum class HapticPreset { Selection, Success, Warning, LightImpact, MediumImpact, HeavyImpact };

const char* HapticPresetName(HapticPreset preset);

// One call that was played.
struct HapticCall {
    enum class Kind { Preset, Emphasis };
    Kind kind = Kind::Preset;
    HapticPreset preset = HapticPreset::Selection;  // for Preset
    float amplitude = 0.0f;                         // for Emphasis, 0..1
    float frequency = 0.0f;                         // for Emphasis, 0..1 (low to high)

    static HapticCall Of(HapticPreset p) { return {Kind::Preset, p, 0.0f, 0.0f}; }
    static HapticCall Emphasis(float amplitude, float frequency) {
        return {Kind::Emphasis, HapticPreset::Selection, amplitude, frequency};
    }
    bool operator==(const HapticCall&) const = default;
};

class Haptics {
public:
    // On at start. While off, nothing is played or recorded.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void PlayPreset(HapticPreset preset);
    // One short pulse; amplitude and frequency are clamped to [0, 1] (NaN counts as 0).
    static void PlayEmphasis(float amplitude, float frequency);

    // Back ends. The default plays nothing.
    static void UseNothing();
    // Rumble on the first game controller that has it, looked for again when controllers
    // come and go; nothing when SDL's controller support cannot start. One information line
    // says what was found.
    static void UseController();
    // Keeps every played call, for tests; starts empty.
    static void UseRecorder();
    // The calls played since UseRecorder or ClearRecorded (empty for other back ends).
    static const std::vector<HapticCall>& Recorded();
    static void ClearRecorded();
};

}  // namespace engine
