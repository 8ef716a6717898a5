/*
 * Holds the settings and the recorded look of a text whose spacing is animated. Times are in
 * seconds: flickerSpeed is the wait between alpha changes, so 0.05 gives at most 20 a second, and
 * a larger value flickers more slowly.
 */
#pragma once
#include "engine/core/Runtime.h"

namespace engine {
class Text;
}

namespace Helpers {

// Letters spread out over a second while the text flickers.
class CharacterSpacingEffect : public engine::Component {
public:
    float maxSpacing = 50.0f;
    float expandDuration = 1.0f;
    float minAlpha = 0.3f;
    float maxAlpha = 1.0f;
    float flickerSpeed = 0.05f;
    engine::Ref<engine::Text> textComponent{"textComponent"};
    float originalSpacing = 0.0f;
    engine::Color originalColor;
    bool isExpanding = false;

    void Start() override;
    void OnDisable() override;

    void TriggerExpansion();
    void TriggerReset();
    void ResetSpacing();
    // Fast at first, slow at the end: halfway through the time, 0.5 gives 0.875 of the way.
    static float EaseOutCubic(float x) { return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x); }

private:
    engine::Routine ExpandSpacing();
    engine::Routine FlickerAlpha();
    void StopRoutines();
    engine::Coroutine expandRoutine_;
    engine::Coroutine flickerRoutine_;
};

}  // namespace Helpers
