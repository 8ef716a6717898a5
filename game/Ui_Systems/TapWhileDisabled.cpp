#include "game/Ui_Systems/TapWhileDisabled.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace Ui_Systems {

void TapWhileDisabled::OnPointerClick(engine::PointerEventData&) {
    engine::Button* b = button.Get();
    if (!b) return;
    if (b->interactable()) {
        b->Press();
    } else if (answer && engine::CanvasGroup::AllowsInteraction(b->gameObject())) {
        // A panel still flying in or dimmed by its group has not offered the control yet.
        answer();
    }
}

}  // namespace Ui_Systems
