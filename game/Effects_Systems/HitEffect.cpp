/*
 * Shows a hit as a blend and a two-axis shake that decay together. HitFx sets the three values,
 * Update lowers them and Write copies them to the material found in Start; without a material the
 * values still run down but nothing is shown.
 */
#include "game/Effects_Systems/HitEffect.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace Effects_Systems {

namespace {
struct Ids {
    int blend = engine::Material::PropertyToID("_HitEffectBlend");
    int shakeX = engine::Material::PropertyToID("_ShakeUvX");
    int shakeY = engine::Material::PropertyToID("_ShakeUvY");
};
const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}
}  // namespace

void HitEffect::Start() {
    if (auto* sprite = GetComponentInChildren<engine::SpriteRenderer>()) targetMaterial = &sprite->material();
}

void HitEffect::HitFx() {
    currentGlowIntensity = maxGlowIntensity;
    currentShakeXIntensity = engine::Random::Range(minShakeIntensity, maxShakeIntensity);
    currentShakeYIntensity = engine::Random::Range(minShakeIntensity, maxShakeIntensity);
    Write();
}

void HitEffect::Update() {
    // All three must be 0 to stop, since they start at different heights. The zeros are already in
    // the material, as Write follows the clamping below.
    if (currentGlowIntensity <= 0 && currentShakeXIntensity <= 0 && currentShakeYIntensity <= 0) return;
    // At 50 per second and a 0.01 s frame the step is 0.5: a flash of 1 lasts two frames, a shake
    // of 2 four.
    const float step = decreaseRate * engine::Time::deltaTime();
    currentGlowIntensity = std::max(0.0f, currentGlowIntensity - step);
    currentShakeXIntensity = std::max(0.0f, currentShakeXIntensity - step);
    currentShakeYIntensity = std::max(0.0f, currentShakeYIntensity - step);
    Write();
}

void HitEffect::Write() {
    engine::Material* m = targetMaterial.Get();
    if (!m) return;
    const Ids& ids = PropertyIds();
    m->SetFloat(ids.blend, currentGlowIntensity);
    m->SetFloat(ids.shakeX, currentShakeXIntensity);
    m->SetFloat(ids.shakeY, currentShakeYIntensity);
}

}  // namespace Effects_Systems
