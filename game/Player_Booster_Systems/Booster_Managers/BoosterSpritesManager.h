#pragma once
// The boosters' icons, and the icon that spins and jumps from a popup button into its slot.
// The jump and the popup's delayed close run on real time, so they play while paused.
#include <functional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterType.h"

namespace engine {
class RectTransform;
}

namespace Player_Booster_Systems::Booster_Managers {

struct BoosterSprite {
    BoosterType boosterType = BoosterType::LightningStrike;
    engine::SpriteRef boosterSprite;
};

class BoosterSpritesManager : public engine::Component {
public:
    static constexpr float IconSize = 200.0f;     // canvas units
    static constexpr float SpinDuration = 0.37f;  // seconds, one turn
    static constexpr float JumpDuration = 0.4f;   // seconds
    static constexpr float JumpHeight = 100.0f;   // canvas units
    static constexpr float CloseDelay = 1.25f;    // seconds after the landing

    std::vector<BoosterSprite> boosterSprites;
    engine::Ref<engine::RectTransform> spriteContainer{"BoosterSpritesManager.spriteContainer"};

    // No sprite when the type has no entry.
    engine::SpriteRef GetBoosterSprite(BoosterType boosterType) const;
    // startPos and endPos are measured from the container's centre.
    void JumpIconToSlot(BoosterType boosterType, engine::Vector2 startPos, engine::Vector2 endPos,
                        std::function<void()> onComplete);

private:
    static void Land(engine::Ref<engine::GameObject> icon, const std::function<void()>& onComplete);
};

}  // namespace Player_Booster_Systems::Booster_Managers
