/*
 * Fades a glow and its flicker on a material copy that lives from one enable to the next disable.
 * OnEnable makes the copy and sets full glow, Update lowers it on the unscaled clock, so it also
 * runs while game time is stopped, and OnDisable destroys the copy. ResetEffect restarts the fade
 * on the current copy.
 */
#include "game/Effects_Systems/GlowFader.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace Effects_Systems {

namespace {
struct Ids {
    int glow = engine::Material::PropertyToID("_Glow");
    int flicker = engine::Material::PropertyToID("_FlickerPercent");
};
const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}
}  // namespace

void GlowFader::OnEnable() {
    auto* image = GetComponent<engine::Image>();
    imageComponent = image;
    if (!image) return;
    if (!originalTaken_) {
        originalMaterial_ = image->material();
        originalTaken_ = true;
    }
    engine::Material* source = originalMaterial_.Get() ? originalMaterial_.Get() : image->material();
    if (!source) return;
    engine::Material* copy = engine::Material::Instantiate(*source);
    targetMaterial = copy;
    image->SetMaterial(copy);
    currentGlowIntensity = maxGlowIntensity;
    copy->SetFloat(PropertyIds().glow, currentGlowIntensity);
    currentFlickerTime = 0;
}

void GlowFader::Update() { UpdateGlowAndFlicker(); }

void GlowFader::UpdateGlowAndFlicker() {
    engine::Material* m = targetMaterial.Get();
    // Once the glow is 0 there is nothing left to write: the frame that reached 0 also had a share
    // of 0 and so wrote a flicker of 0.
    if (!m || currentGlowIntensity <= 0) return;
    const float dt = engine::Time::unscaledDeltaTime();
    // From 10 at 50 per second the glow is gone in 0.2 s.
    currentGlowIntensity = std::max(0.0f, currentGlowIntensity - decreaseRate * dt);
    m->SetFloat(PropertyIds().glow, currentGlowIntensity);
    currentFlickerTime += dt * flickerSpeed;
    // Scales the flicker with the remaining glow: at 5 of 10 the sine swings within 0.1 instead of
    // 0.2. The test avoids dividing by zero.
    const float share = maxGlowIntensity != 0 ? currentGlowIntensity / maxGlowIntensity : 0.0f;
    m->SetFloat(PropertyIds().flicker, std::sin(currentFlickerTime) * flickerIntensity * share);
}

void GlowFader::OnDisable() {
    engine::Material* m = targetMaterial.Get();
    if (!m) return;
    m->SetFloat(PropertyIds().flicker, 0.0f);
    engine::Material::Destroy(m);
    targetMaterial = nullptr;
}

void GlowFader::ResetEffect() {
    currentFlickerTime = 0;
    currentGlowIntensity = maxGlowIntensity;
    if (engine::Material* m = targetMaterial.Get()) {
        m->SetFloat(PropertyIds().glow, currentGlowIntensity);
        m->SetFloat(PropertyIds().flicker, 0.0f);
    }
}

}  // namespace Effects_Systems
