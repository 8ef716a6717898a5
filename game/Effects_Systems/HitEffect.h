#pragma once
// The hit flash and shake of enemies, shields and sectors: written into the own material
// copy of the first sprite renderer found, decaying in game time.
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace Effects_Systems {

class HitEffect : public engine::Component {
public:
    engine::Ref<engine::Material> targetMaterial{"HitEffect.targetMaterial"};
    float maxGlowIntensity = 1.0f;
    float decreaseRate = 50.0f;
    float minShakeIntensity = 1.0f;
    float maxShakeIntensity = 2.0f;

    float currentGlowIntensity = 0;
    float currentShakeXIntensity = 0;
    float currentShakeYIntensity = 0;

    void Start() override;
    void Update() override;

    // Restarts the flash at full strength with new shake values.
    void HitFx();

private:
    void Write();
};

}  // namespace Effects_Systems
