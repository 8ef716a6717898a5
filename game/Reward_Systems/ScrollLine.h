#pragma once
// One day line of the challenge rewards: its reward buttons, its state and its look. Only the
// current line takes taps; tapping all its buttons claims the day.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Reward_Systems/ChallengeRewardButton.h"
#include "game/Reward_Systems/RewardState.h"

namespace Reward_Systems {

class DailyChallengeRewardsManager;

class ScrollLine : public engine::Component {
public:
    static constexpr float DimmedAlpha = 0.5f;

    int day = 0;
    engine::Ref<engine::Text> dayText{"ScrollLine.dayText"};
    engine::Ref<engine::CanvasGroup> canvasGroup{"ScrollLine.canvasGroup"};
    engine::Ref<engine::RectTransform> snappingPoint{"ScrollLine.snappingPoint"};
    std::vector<engine::Ref<ChallengeRewardButton>> rewardButtons;
    RewardState currentState = RewardState::Locked;
    int buttonsClicked = 0;  // run time
    engine::Ref<DailyChallengeRewardsManager> rewardsManager{"ScrollLine.rewardsManager"};

    void Start() override { SetUp(); }
    // The group, the buttons and the manager, once; the manager may need them before Start
    // while the panel is hidden.
    void SetUp();

    void SyncButtonsClaimClicks(ChallengeRewardType rewardType, int amount);
    void OpenComeBackTomorrowPopup();
    bool CanClaim();
    // Whether the wallet of `rewardType` is there to pay a tap (the refusal is logged).
    bool CanPay(ChallengeRewardType rewardType);
    void SetRewardState(RewardState state);
    void UpdateVisuals();

    int GetDay() const { return day; }
    engine::CanvasGroup* GetCanvasGroup();
    engine::RectTransform* GetSnappingPoint() const { return snappingPoint.Get(); }
    // Indexes (into rewardButtons) of the buttons already tapped.
    std::vector<int> TappedButtons() const;
    // Marks these buttons as tapped (a reload of a partly claimed line).
    void RestoreTaps(const std::vector<int>& tapped);

private:
    void CollectButtons();
    bool setUp_ = false;
};

}  // namespace Reward_Systems
