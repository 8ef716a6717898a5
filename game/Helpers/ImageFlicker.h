#pragma once
// A flicker on showing: the image flashes between two alphas a random number of times, each
// step a random length of game time, and ends fully shown. Hidden, it is transparent.
#include "engine/core/Runtime.h"

namespace engine {
class Image;
}

namespace Helpers {

class ImageFlicker : public engine::Component {
public:
    float minFlickerSpeed = 0.05f;  // seconds per step, despite the name
    float maxFlickerSpeed = 0.2f;
    float minAlpha = 0;
    float maxAlpha = 1;
    int minFlickerCount = 5;  // flashes, both bounds included
    int maxFlickerCount = 10;
    engine::Ref<engine::Image> image{"image"};
    engine::Color originalColor = engine::Color::White();

    void OnEnable() override;
    void OnDisable() override;
    engine::Routine FlickerRoutine();

private:
    void SetAlpha(float alpha);
    engine::Coroutine flicker_;
};

}  // namespace Helpers
