/*
 * Places the touch icon over a given button and ends the hint when that button is clicked, or at
 * start if the stored flag says it was done. Completion saves the flag and deactivates the hint's
 * own object; disabling removes the click listeners it added.
 */
#include "game/Tutorial_Systems/ButtonTutorial.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Tutorial_Systems {

void ButtonTutorial::Start() {
    // A missing key reads as 0, so a fresh store counts as not completed.
    isTutorialCompleted = engine::Prefs::GetInt(TouchTutorialKey, 0) == 1;
    if (isTutorialCompleted) CompleteTutorial();
}

void ButtonTutorial::SyncTouchIcon(engine::Button& button) {
    upgradeBtn = &button;
    uiTouchIcon->gameObject().SetActive(true);
    uiTouchIcon->SetPosition(button.transform().position());
    bool listening =
        std::any_of(attached_.begin(), attached_.end(), [&](const Attached& a) { return a.button.Get() == &button; });
    // Repeated syncs on the same button would otherwise stack one more listener each time.
    if (!listening) attached_.push_back({&button, button.onClick.AddListener([this] { CompleteTutorial(); })});
}

void ButtonTutorial::CompleteTutorial() {
    isTutorialCompleted = true;
    engine::Prefs::SetInt(TouchTutorialKey, 1);
    engine::Prefs::Save();
    if (engine::RectTransform* icon = uiTouchIcon.Get(); icon && icon->childCount() > 0) {
        engine::Tweens::Kill(*icon->GetChild(0), false);
    }
    gameObject().SetActive(false);
}

void ButtonTutorial::OnDisable() {
    // Only the hint's own listeners go; whatever else the button listens to stays.
    for (const Attached& a : attached_) {
        if (engine::Button* b = a.button.Get()) b->onClick.RemoveListener(a.listener);
    }
    // Emptied so that a later sync attaches to the button again.
    attached_.clear();
}

}  // namespace Tutorial_Systems
