/*
 * Spreads a text's letters to maxSpacing while its alpha flickers, then leaves them spread until a
 * reset or a disable. Start records the spacing and colour that ResetSpacing puts back, so it has
 * to run first. TriggerExpansion runs ExpandSpacing, which itself starts FlickerAlpha and stops it
 * at the end.
 */
#include "game/Helpers/CharacterSpacingEffect.h"

#include "engine/core/Random.h"
#include "engine/ui/Text.h"

namespace Helpers {

void CharacterSpacingEffect::Start() {
    textComponent = GetComponent<engine::Text>();
    originalSpacing = textComponent->characterSpacing();
    originalColor = textComponent->color();
}

void CharacterSpacingEffect::StopRoutines() {
    // Both need stopping: the flicker is a separate coroutine with an endless loop and would
    // outlive the expansion.
    if (expandRoutine_) StopCoroutine(expandRoutine_);
    if (flickerRoutine_) StopCoroutine(flickerRoutine_);
}

void CharacterSpacingEffect::OnDisable() {
    StopRoutines();
    if (textComponent) ResetSpacing();
}

void CharacterSpacingEffect::TriggerExpansion() {
    StopRoutines();
    expandRoutine_ = StartCoroutine(ExpandSpacing());
}

void CharacterSpacingEffect::TriggerReset() {
    StopRoutines();
    ResetSpacing();
}

void CharacterSpacingEffect::ResetSpacing() {
    textComponent->SetCharacterSpacing(originalSpacing);
    textComponent->SetColor(originalColor);
    isExpanding = false;
}

engine::Routine CharacterSpacingEffect::ExpandSpacing() {
    if (isExpanding) co_return;
    isExpanding = true;
    flickerRoutine_ = StartCoroutine(FlickerAlpha());
    float elapsed = 0.0f;
    const float start = textComponent->characterSpacing();
    while (elapsed < expandDuration) {
        elapsed += engine::Time::deltaTime();
        // The last frame can overshoot, and the cubic then passes 1: at 1.1 it gives 1.001, which
        // the clamp brings back to 1.
        float k = engine::Mathf::Clamp01(EaseOutCubic(elapsed / expandDuration));
        textComponent->SetCharacterSpacing(start + k * (maxSpacing - start));
        co_await engine::NextFrame();
    }
    textComponent->SetCharacterSpacing(maxSpacing);
    isExpanding = false;
    // The flicker leaves a random alpha behind, so the recorded one is put back; red, green and
    // blue stay as they are.
    if (flickerRoutine_) {
        StopCoroutine(flickerRoutine_);
        engine::Color c = textComponent->color();
        c.a = originalColor.a;
        textComponent->SetColor(c);
    }
}

engine::Routine CharacterSpacingEffect::FlickerAlpha() {
    while (true) {
        engine::Color c = textComponent->color();
        c.a = engine::Random::Range(minAlpha, maxAlpha);
        textComponent->SetColor(c);
        co_await engine::WaitForSeconds(flickerSpeed);
    }
}

}  // namespace Helpers
