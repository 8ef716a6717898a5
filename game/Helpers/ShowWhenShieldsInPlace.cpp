#include "game/Helpers/ShowWhenShieldsInPlace.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "game/Helpers/PlayerObjectsTweener.h"

namespace Helpers {

void ShowWhenShieldsInPlace::Start() {
    Apply();
    if (PlayerObjectsTweener* t = intro.Get()) {
        // The first step of the fade comes in this frame's LateUpdate, as the rest do.
        t->OnShieldsInPlace.AddListener(*this, [this] {
            if (shown_ < 1.0f) SetEnabled(true);
        });
    }
    SetEnabled(false);
}

void ShowWhenShieldsInPlace::LateUpdate() {
    shown_ = std::min(1.0f, shown_ + std::max(engine::Time::deltaTime(), 1e-6f) / FadeSeconds);
    Apply();
    if (shown_ >= 1.0f) SetEnabled(false);
}

void ShowWhenShieldsInPlace::Apply() {
    for (const auto& ref : groups)
        if (engine::CanvasGroup* g = ref.Get()) g->SetAlpha(shown_);
}

}  // namespace Helpers
