#include "game/Treasury_Systems/CounterBar.h"

namespace Treasury_Systems {

void CounterBar::SyncVisuals(int amount) {
    if (amount == currentDisplayedAmount) return;
    currentDisplayedAmount = amount;
    shownText_ = std::to_string(amount);
    WriteText(shownText_);
    StopFlash();
    Flash();
}

void CounterBar::OnDisable() { StopFlash(); }

}  // namespace Treasury_Systems
