#include "game/Helpers/LoadWhenFull.h"

#include "engine/ui/Selectable.h"
#include "game/Helpers/LoadingScreen.h"

namespace Helpers {

void LoadWhenFull::Start() { StartCoroutine(Wait()); }

engine::Routine LoadWhenFull::Wait() {
    co_await engine::WaitUntil([this] { return screen && screen->loadingSlider->value() >= 1.0f; });
    co_await engine::WaitForSeconds(Beat);
    screen->LoadHomeScene();
}

}  // namespace Helpers
