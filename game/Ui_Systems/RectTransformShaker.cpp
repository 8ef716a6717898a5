/*
 * Plays a grow-in scale tween on a panel, measured against the scale that Awake captured, so a
 * showing that interrupts another still starts from and ends at the same size.
 */
#include "game/Ui_Systems/RectTransformShaker.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/Management_Systems/References.h"

namespace Ui_Systems {

void RectTransformShaker::Awake() {
    if (!panelRectTransform) panelRectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    if (engine::RectTransform* panel = panelRectTransform.Get()) originalScale = panel->localScale();
}

void RectTransformShaker::OnEnable() { PerformBumpEffect(); }

void RectTransformShaker::PerformBumpEffect() {
    const engine::AnimationCurve& curve = Management_Systems::References::GetTransformCurve();
    engine::RectTransform& panel = *panelRectTransform;
    // Killed without completing, so a leftover bump cannot write the scale alongside the new one.
    engine::Tweens::Kill(panel, false);
    panel.SetLocalScale(originalScale);
    panel.SetLocalScale(originalScale * 0.5f);
    engine::Tweens::Scale(panel, originalScale, bumpDuration).SetEase(curve);
}

void RectTransformShaker::OnDisable() {
    if (engine::RectTransform* panel = panelRectTransform.Get()) {
        engine::Tweens::Kill(*panel, false);
        // A bump cut short leaves the panel between half and full size; this undoes it.
        panel->SetLocalScale(originalScale);
    }
    engine::Tweens::Kill(transform(), false);
}

}  // namespace Ui_Systems
