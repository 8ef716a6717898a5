#pragma once
// One button of the booster selection popup: the offered booster's icon and name; a tap picks it.
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Player_Booster_Systems::Booster_Managers {

class BoosterSelectionButton : public engine::Component {
public:
    using Callback = std::function<void(BoosterType)>;

    engine::Ref<engine::Image> boosterIcon{"BoosterSelectionButton.boosterIcon"};
    BoosterType boosterType = BoosterType::LightningStrike;
    Callback onSelected;
    engine::Ref<engine::Image> flashImage{"BoosterSelectionButton.flashImage"};
    engine::Ref<engine::Text> boosterName{"BoosterSelectionButton.boosterName"};

    void Setup(BoosterType type, Callback onSelect);
    // Bound to the button's click.
    void OnClick();
    // "HiredGuns" reads "HIRED GUNS".
    static std::string FormatBoosterName(BoosterType type);
};

}  // namespace Player_Booster_Systems::Booster_Managers
