#pragma once
// One day of the daily-reward ladder: its coins, its check mark and its dimmed or full look.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Reward_Systems {

class DailyRewardButton : public engine::Component {
public:
    static constexpr float DimmedAlpha = 0.5f;

    std::string dayName;
    int rewardAmount = 0;  // coins
    engine::Ref<engine::GameObject> checkMark{"DailyRewardButton.checkMark"};
    engine::Ref<engine::Text> rewardAmountText{"DailyRewardButton.rewardAmountText"};
    engine::Ref<engine::Text> dayText{"DailyRewardButton.dayText"};
    engine::Ref<engine::Button> button{"DailyRewardButton.button"};
    // Dims the button; the group on the button's own object when left empty.
    engine::Ref<engine::CanvasGroup> canvasGroup{"DailyRewardButton.canvasGroup"};
    bool isLastBtn = false;  // the seventh day keeps its look when dimmed

    // The interface button, taken from the own object when the field is empty.
    engine::Button* InterfaceButton();

    void Selected();
    void NotSelected();
    void MarkCollected();
    void InitializeState(bool isCollected);
    // What the editor does whenever a value changes.
    void OnValidate();

private:
    engine::CanvasGroup* Group();
};

}  // namespace Reward_Systems
