#pragma once
// One reward of a challenge line: coins or gems, paid once when tapped on the current day.
#include "engine/core/Runtime.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Reward_Systems/RewardState.h"

namespace Reward_Systems {

class ScrollLine;

class ChallengeRewardButton : public engine::Component {
public:
    ChallengeRewardType rewardType = ChallengeRewardType::Coins;
    engine::Ref<engine::Text> rewardAmountText{"ChallengeRewardButton.rewardAmountText"};
    int rewardAmount = 0;
    engine::Ref<engine::Button> button{"ChallengeRewardButton.button"};
    engine::Ref<ScrollLine> parentScrollLine{"ChallengeRewardButton.parentScrollLine"};

    void Start() override { FindParts(); }
    // Takes the own button and the nearest line above; also before Start, for a line that
    // restores its taps while its panel is still hidden.
    void FindParts();
    // The action of its interface button.
    void OnButtonClick();
    // What the editor does whenever a value changes.
    void OnValidate();
};

}  // namespace Reward_Systems
