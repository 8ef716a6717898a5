/*
 * Drives a material's flicker rate from two timers on the game clock. The outer one switches
 * isActive between the active and pause phases; the inner one toggles isFlickering at random
 * intervals while active. UpdateFlickerValue turns both flags into the written value, so it must
 * follow any change to them.
 */
#include "game/Effects_Systems/FlickrRandomizer.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace Effects_Systems {

namespace {
int FreqId() {
    static const int id = engine::Material::PropertyToID("_FlickerFreq");
    return id;
}
}  // namespace

void FlickrRandomizer::Start() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    image = GetComponent<engine::Image>();
    if (auto* sr = spriteRenderer.Get()) {
        targetMaterial = &sr->material();
    } else if (auto* img = image.Get()) {
        targetMaterial = img->material();
    }
    const float clock = engine::Time::time();
    nextCycleTime = clock + activeDuration;
    nextStateChangeTime = clock + engine::Random::Range(minFlickerDuration, maxFlickerDuration);
    UpdateFlickerValue();
}

void FlickrRandomizer::UpdateFlickerValue() {
    // A fresh rate is drawn at each call, so two bursts in a row usually differ.
    const float value = isActive && isFlickering ? engine::Random::Range(minFlickerFreq, maxFlickerFreq) : 0.0f;
    if (engine::Material* m = targetMaterial.Get()) m->SetFloat(FreqId(), value);
}

void FlickrRandomizer::SetNextStateChange() {
    nextStateChangeTime = engine::Time::time() + engine::Random::Range(minFlickerDuration, maxFlickerDuration);
}

void FlickrRandomizer::Update() {
    const float clock = engine::Time::time();
    if (clock >= nextCycleTime) {
        isActive = !isActive;
        nextCycleTime = clock + (isActive ? activeDuration : pauseDuration);
        UpdateFlickerValue();
        return;
    }
    // The inner timer is not moved on during a pause. After a 2 s pause its deadline, at most 0.5
    // s ahead when set, has passed, so the Update after the resuming one toggles at once.
    if (!isActive) return;
    if (clock >= nextStateChangeTime) {
        isFlickering = !isFlickering;
        UpdateFlickerValue();
        SetNextStateChange();
    }
}

}  // namespace Effects_Systems
