/*
 * Runs the entry in two stages: an immediate setup that collects the renderers, swaps the material
 * and displaces the pieces, then a coroutine that waits, launches the tweens, plays the sound and
 * restores the material. The setup has to come first, because the tweens aim at the home values it
 * records in each row. Both stages skip a row whose piece reference is empty.
 */
#include "game/Shp_Model_Upgrades/SpaceShipObjectAnimator.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/Management_Systems/References.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradeManagerSounds.h"

namespace Shp_Model_Upgrades {

using Management_Systems::References;

void SpaceShipObjectAnimator::OnEnable() {
    if (animateOnEnable) InitializeAndAnimate();
}

void SpaceShipObjectAnimator::OnDisable() {
    if (!killTweensOnDisable) return;
    for (const AnimatedObject& row : objectsToAnimate) {
        if (engine::Transform* piece = row.objectToAnimate.Get()) engine::Tweens::Kill(*piece);
    }
}

void SpaceShipObjectAnimator::SetMaterial(engine::Material* material) {
    // An empty material field leaves the renderers as they are rather than drawing the default.
    if (!material) return;
    for (const auto& ref : renderers) {
        if (engine::MeshRenderer* r = ref.Get()) r->SetSharedMaterial(material);
    }
}

void SpaceShipObjectAnimator::InitializeAndAnimate() {
    renderers.clear();
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        renderers.emplace_back(r);
    SetMaterial(initialMat.Get());

    for (AnimatedObject& row : objectsToAnimate) {
        engine::Transform* piece = row.objectToAnimate.Get();
        if (!piece) continue;
        if (!row.homeRecorded) {
            row.originalPosition = piece->localPosition();
            row.originalScale = piece->localScale();
            row.homeRecorded = true;
        }
        // Measured from the recorded home, not from where the piece is now, so repeated entries do
        // not add up: with a home y of 2 and the default offset of 10, each entry starts at y 12.
        piece->SetLocalPosition(row.originalPosition + offsetPosition);
        piece->SetLocalScale(engine::Vector3(0));
    }
    StartCoroutine(AnimateWithDelays());
}

engine::Routine SpaceShipObjectAnimator::AnimateWithDelays() {
    co_await engine::WaitForSeconds(TweenStart);
    const engine::AnimationCurve& curve = References::GetTransformCurve();
    for (const AnimatedObject& row : objectsToAnimate) {
        engine::Transform* piece = row.objectToAnimate.Get();
        if (!piece) continue;
        // Growth and slide share a delay but not a length. With the defaults both start at 0.85 +
        // 0.5 = 1.35 s; growth ends at 1.85 s and the slide at 2.35 s.
        engine::Tweens::Scale(*piece, row.originalScale, GrowDuration).SetDelay(row.animationDelay).SetEase(curve);
        engine::Tweens::LocalMove(*piece, row.originalPosition, row.animationDuration)
            .SetDelay(row.animationDelay)
            .SetEase(curve);
    }
    // Each wait counts from the previous one, hence the subtractions: 0.65 s here, then 1.25 s
    // before the material returns.
    co_await engine::WaitForSeconds(SoundAt - TweenStart);
    // Without the scene's sound component the entry still ends: the material must come back.
    if (auto* sounds = References::ShipModelUpgradeManagerSounds.Get()) {
        sounds->PlayAfterObjectActivationSound();
    } else if (!warnedNoSounds_) {
        // Limits the warning to one per component, however often it is enabled.
        warnedNoSounds_ = true;
        engine::Log::Warning(
            "SpaceShipObjectAnimator: no ShipModelUpgradeManagerSounds in the scene; the settle sound is skipped");
    }
    co_await engine::WaitForSeconds(MaterialAt - SoundAt);
    SetMaterial(originalMat.Get());
}

}  // namespace Shp_Model_Upgrades
