#pragma once
// A booster's slot on the battle screen: its icon, "LV n", its stars, faint until first picked.
// What it last showed is what the booster's power is read from.
#include <vector>

#include "engine/core/Runtime.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterType.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace Player_Booster_Systems::Booster_Managers {

class ResidentBoosterSlot : public engine::Component {
public:
    static constexpr float FaintAlpha = 0.03f;

    engine::Ref<engine::Image> boosterIcon{"ResidentBoosterSlot.boosterIcon"};
    BoosterType boosterType = BoosterType::LightningStrike;
    engine::Ref<engine::Text> levelText{"ResidentBoosterSlot.levelText"};
    std::vector<engine::Ref<engine::GameObject>> starObjects;
    engine::Ref<engine::CanvasGroup> slotGroup{"ResidentBoosterSlot.slotGroup"};

    int powerLevel = 0;
    int starsCount = 0;

    void UpdateVisuals(int level, int stars);
    void ActiveStatus();
    // Level plus a tenth per star.
    float GetPowerLevel() const;
    BoosterType Type() const { return boosterType; }
};

}  // namespace Player_Booster_Systems::Booster_Managers
