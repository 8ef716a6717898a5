#pragma once
// The home screen's bottom menu: at most one kind of button is highlighted and shows its panel.
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class Image;
}

namespace Ui_Systems {

enum class BottomMenuButtonType : int {
    Spinner = 0,
    DailyRewards = 1,
    World = 2,
    SpaceshipModelUpgrades = 3,
    ChallengeRewards = 4,
    Settings = 5,
};

struct BottomMenuButton {
    BottomMenuButtonType type = BottomMenuButtonType::Spinner;
    engine::Ref<engine::GameObject> panelObject{"BottomMenuButton.panelObject"};  // may be empty
    engine::Ref<engine::Image> icon{"BottomMenuButton.icon"};
};

class BottomMenuButtonsManager : public engine::Component {
public:
    std::vector<BottomMenuButton> bottomMenuButtons;
    engine::Color highlightColor = engine::Color::White();
    engine::Color normalColor = engine::Color::White();

    // Every row goes to the normal look with its panel hidden; with `highlight`, the rows of
    // `buttonType` then take the highlight and show their panel.
    void HighlightButtons(BottomMenuButtonType buttonType, bool highlight);
};

}  // namespace Ui_Systems
