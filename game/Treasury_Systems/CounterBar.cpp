/*
 * Writes a changed number to the bar's text and flashes its image, fading up and then back out.
 * The last amount is remembered, so a running count that calls in each frame does no work while
 * its rounded number stays the same.
 */
#include "game/Treasury_Systems/CounterBar.h"

#include "engine/core/WhileAlive.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Treasury_Systems {

void CounterBar::SyncVisuals(int amount) {
    // Enabling sets the remembered amount to -1, so a balance of 0 is still written.
    if (amount == currentDisplayedAmount) return;
    currentDisplayedAmount = amount;
    shownText_ = std::to_string(amount);
    if (engine::Text* text = NumberText()) text->SetText(shownText_);
    if (engine::Image* flash = flashImage.Get()) {
        engine::Tweens::Kill(*flash);
        // On real time like the count under a pause, so a paused screen is not left flashed.
        engine::Tweens::Fade(*flash, 0.25f, 0.07f)
            .SetUpdate(true)
            .OnComplete(engine::WhileAlive(this, [](CounterBar& bar) {
                if (engine::Image* f = bar.flashImage.Get()) engine::Tweens::Fade(*f, 0.0f, 0.07f).SetUpdate(true);
            }));
    }
}

void CounterBar::OnDisable() {
    if (engine::Image* flash = flashImage.Get()) {
        engine::Tweens::Kill(*flash);
        engine::Tweens::Kill(flash->transform());
    }
}

}  // namespace Treasury_Systems
