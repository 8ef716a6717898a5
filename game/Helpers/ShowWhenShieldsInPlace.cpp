#include "game/Helpers/ShowWhenShieldsInPlace.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace Helpers {

void ShowWhenShieldsInPlace::Start() { Apply(); }

void ShowWhenShieldsInPlace::LateUpdate() {
    engine::Transform* row = shieldRow.Get();
    if (shown_ > 0 || (row && engine::Distance(row->localPosition(), place) < 1e-3f)) {
        shown_ = std::min(1.0f, shown_ + std::max(engine::Time::deltaTime(), 1e-6f) / FadeSeconds);
    }
    Apply();
}

void ShowWhenShieldsInPlace::Apply() {
    for (const auto& ref : groups)
        if (engine::CanvasGroup* g = ref.Get()) g->SetAlpha(shown_);
}

}  // namespace Helpers
