#pragma once
// A random flicker in phases: `activeDuration` seconds of toggling "_FlickerFreq" between a
// random rate and 0, then `pauseDuration` seconds at 0, on the game clock.
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace Effects_Systems {

class FlickrRandomizer : public engine::Component {
public:
    float minFlickerFreq = 0.5f;
    float maxFlickerFreq = 1.5f;
    float minFlickerDuration = 0.1f;
    float maxFlickerDuration = 0.5f;
    float pauseDuration = 2.0f;
    float activeDuration = 5.0f;
    float nextStateChangeTime = 0;
    float nextCycleTime = 0;
    bool isFlickering = true;
    bool isActive = true;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Material> targetMaterial{"FlickrRandomizer.targetMaterial"};

    void Start() override;
    void Update() override;

    void UpdateFlickerValue();
    void SetNextStateChange();
};

}  // namespace Effects_Systems
