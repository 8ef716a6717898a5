/*
 * Fills a slider and its label over a random time, without measuring real loading. Start picks the
 * duration and runs FakeLoading; the scene change is left to a caller of LoadHomeScene.
 */
#include "game/Helpers/LoadingScreen.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Helpers {

std::string LoadingScreen::ProgressText(float progress) {
    return engine::Format("LOADING...{0}%", engine::RoundToInt(progress * 100.0f));
}

void LoadingScreen::Start() {
    randomDuration = engine::Random::Range(minLoadingDuration, maxLoadingDuration);
    loadingSlider->SetValue(0);
    StartCoroutine(FakeLoading());
}

engine::Routine LoadingScreen::FakeLoading() {
    float elapsed = 0;
    // With a duration of 0 the loop is skipped, which also avoids dividing by it. At 1 of 4
    // seconds the label reads "LOADING...25%".
    while (elapsed < randomDuration) {
        elapsed += engine::Time::deltaTime();
        const float p = std::min(elapsed / randomDuration, 1.0f);
        loadingSlider->SetValue(p);
        loadingText->SetText(ProgressText(p));
        co_await engine::NextFrame();
    }
    // Sets the full state for the zero-duration case as well.
    loadingSlider->SetValue(1);
    loadingText->SetText(ProgressText(1));
}

void LoadingScreen::LoadHomeScene() { gameObject().runtime().LoadScene(sceneIndexToLoad); }

}  // namespace Helpers
