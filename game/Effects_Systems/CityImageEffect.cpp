/*
 * Animates one float on a private copy of the image's material. Start makes the copy and shows the
 * full value, HitFx runs the sweep as a coroutine, and OnDestroy releases the copy. Every write
 * goes through Write, which does nothing when the copy is gone.
 */
#include "game/Effects_Systems/CityImageEffect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

namespace Effects_Systems {

namespace {
int PixelateId() {
    static const int id = engine::Material::PropertyToID("_PixelateSize");
    return id;
}
}  // namespace

void CityImageEffect::Start() {
    auto* image = GetComponent<engine::Image>();
    if (!image || !image->material()) {
        engine::Log::Error("CityImageEffect on '{0}' needs an Image with a material", gameObject().name());
        SetEnabled(false);
        return;
    }
    // Our own copy: the shared interface material must not pixelate every other image.
    engine::Material* copy = engine::Material::Instantiate(*image->material());
    image->SetMaterial(copy);
    targetMaterial = copy;
    Write(maxPixels);
}

void CityImageEffect::OnDestroy() {
    if (engine::Material* m = targetMaterial.Get()) engine::Material::Destroy(m);
    targetMaterial = nullptr;
}

void CityImageEffect::HitFx() {
    if (activeCoroutine.IsRunning()) StopCoroutine(activeCoroutine);
    activeCoroutine = {};
    if (!isActiveAndEnabled()) return;  // an inactive picture keeps its value
    activeCoroutine = StartCoroutine(AnimatePixels());
}

engine::Routine CityImageEffect::AnimatePixels() {
    float elapsed = 0;
    while (elapsed < animationDuration) {
        elapsed += engine::Time::deltaTime();
        // The cap keeps a long last frame from overshooting: with 900 over 0.5 s, 0.25 s gives 450
        // and 0.6 s still gives 900.
        Write(maxPixels * std::min(1.0f, elapsed / animationDuration));
        co_await engine::NextFrame();
    }
    // With a duration of 0 the loop is skipped, so this write alone sets the end value.
    Write(maxPixels);
    activeCoroutine = {};
}

void CityImageEffect::Write(float value) {
    if (engine::Material* m = targetMaterial.Get()) m->SetFloat(PixelateId(), value);
}

}  // namespace Effects_Systems
