/*
 * Keeps the level and stars a slot last showed, draws them, and turns them back into one power
 * number.
 */
#include "game/Player_Booster_Systems/Booster_Managers/ResidentBoosterSlot.h"

#include <limits>

#include "engine/core/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Player_Booster_Systems::Booster_Managers {

void ResidentBoosterSlot::UpdateVisuals(int level, int stars) {
    powerLevel = level;
    starsCount = stars;
    // Shown from 1; 64-bit so the top stored level cannot wrap.
    levelText->SetText(engine::Format("LV {0}", static_cast<long long>(level) + 1));
    // With 3 stars, objects 0 to 2 are lit and the rest switched off; empty entries are passed
    // over.
    for (std::size_t i = 0; i < starObjects.size(); ++i) {
        if (auto* star = starObjects[i].Get()) star->SetActive(static_cast<int>(i) < stars);
    }
    ActiveStatus();
}

void ResidentBoosterSlot::ActiveStatus() { slotGroup->SetAlpha(starsCount > 0 ? 1.0f : FaintAlpha); }

float ResidentBoosterSlot::GetPowerLevel() const {
    // Level 2 with 5 stars gives 2.5, still below the 3.1 of level 3 with one star.
    return static_cast<float>(powerLevel) + static_cast<float>(starsCount) / 10.0f;
}

}  // namespace Player_Booster_Systems::Booster_Managers
