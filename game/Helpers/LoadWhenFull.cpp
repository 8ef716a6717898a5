/*
 * Listens to the loading screen's slider and loads the next scene shortly after it reaches 1.
 * Without a screen or slider it does nothing.
 */
#include "game/Helpers/LoadWhenFull.h"

#include "engine/ui/Selectable.h"
#include "game/Helpers/LoadingScreen.h"

namespace Helpers {

void LoadWhenFull::Start() {
    engine::Slider* slider = screen ? screen->loadingSlider.Get() : nullptr;
    if (!slider) return;
    listener_ = slider->onValueChanged.AddListener([this](float value) { OnValue(value); });
    // A slider that is already full may not change again, so its present value is checked too.
    OnValue(slider->value());
}

void LoadWhenFull::OnDestroy() {
    engine::Slider* slider = screen ? screen->loadingSlider.Get() : nullptr;
    if (slider && listener_) slider->onValueChanged.RemoveListener(listener_);
}

void LoadWhenFull::OnValue(float value) {
    // The latch keeps further full readings from starting a second load.
    if (full_ || value < 1.0f) return;
    full_ = true;
    StartCoroutine(LoadAfterBeat());
}

engine::Routine LoadWhenFull::LoadAfterBeat() {
    co_await engine::WaitForSeconds(Beat);
    screen->LoadHomeScene();
}

}  // namespace Helpers
