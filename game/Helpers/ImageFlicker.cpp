/*
 * Runs a burst of alpha flashes on an image whenever the component is enabled. OnEnable takes the
 * image and its colour and starts the routine; OnDisable stops it. SetAlpha builds on the recorded
 * colour, so only alpha changes.
 */
#include "game/Helpers/ImageFlicker.h"

#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"

namespace Helpers {

void ImageFlicker::OnEnable() {
    image = GetComponent<engine::Image>();
    originalColor = image->color();
    SetAlpha(0);
    if (flicker_.IsRunning()) StopCoroutine(flicker_);
    flicker_ = StartCoroutine(FlickerRoutine());
}

void ImageFlicker::OnDisable() {
    if (flicker_.IsRunning()) StopCoroutine(flicker_);
    flicker_ = {};
    SetAlpha(0);
}

void ImageFlicker::SetAlpha(float alpha) {
    if (engine::Image* i = image.Get()) i->SetColor(originalColor.WithAlpha(alpha));
}

engine::Routine ImageFlicker::FlickerRoutine() {
    // The integer upper bound is exclusive, hence the + 1. With the default settings, 5 to 10
    // flashes of two waits last about 0.5 to 4 seconds.
    const int n = engine::Random::Range(minFlickerCount, maxFlickerCount + 1);
    for (int i = 0; i < n; ++i) {
        SetAlpha(maxAlpha);
        co_await engine::WaitForSeconds(engine::Random::Range(minFlickerSpeed, maxFlickerSpeed));
        SetAlpha(minAlpha);
        co_await engine::WaitForSeconds(engine::Random::Range(minFlickerSpeed, maxFlickerSpeed));
    }
    SetAlpha(maxAlpha);
}

}  // namespace Helpers
