#pragma once
// A glow that fades out in real time each time its interface image is switched on, with a
// flicker that shrinks with it. Works on a copy of the image's material.
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace engine {
class Image;
}

namespace Effects_Systems {

class GlowFader : public engine::Component {
public:
    engine::Ref<engine::Material> targetMaterial{"GlowFader.targetMaterial"};
    float maxGlowIntensity = 10.0f;
    float decreaseRate = 50.0f;
    float flickerIntensity = 0.2f;
    float flickerSpeed = 10.0f;
    float currentGlowIntensity = 0;
    float currentFlickerTime = 0;
    engine::Ref<engine::Image> imageComponent{"GlowFader.imageComponent"};

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Full glow and no flicker again; the fade then runs from full.
    void ResetEffect();
    void UpdateGlowAndFlicker();

private:
    // The image's material at the first enable: every later enable copies it afresh, since
    // the image still holds the copy destroyed at the last disable.
    engine::Ref<engine::Material> originalMaterial_;
    bool originalTaken_ = false;
};

}  // namespace Effects_Systems
