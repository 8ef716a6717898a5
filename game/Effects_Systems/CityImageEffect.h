#pragma once
// The pixel sweep of the home screen's city picture: "_PixelateSize" rises from 0 to
// `maxPixels` over `animationDuration` seconds of game time at each HitFx.
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace Effects_Systems {

class CityImageEffect : public engine::Component {
public:
    float maxPixels = 900.0f;
    float animationDuration = 0.5f;
    engine::Ref<engine::Material> targetMaterial{"CityImageEffect.targetMaterial"};
    engine::Coroutine activeCoroutine;

    void Start() override;
    void OnDestroy() override;

    // Cancels a running sweep and starts over from 0.
    void HitFx();
    engine::Routine AnimatePixels();

private:
    void Write(float value);
};

}  // namespace Effects_Systems
