/*
 * Passes a tap on a challenge reward to the day line above it, which decides whether the day is
 * open and whether the wallet can pay. An accepted tap greys out the button and hands the line the
 * type and amount, so nothing is paid here.
 */
#include "game/Reward_Systems/ChallengeRewardButton.h"

#include "engine/core/Log.h"
#include "game/Reward_Systems/ScrollLine.h"

namespace Reward_Systems {

void ChallengeRewardButton::FindParts() {
    if (!button) button = GetComponent<engine::Button>();
    if (!parentScrollLine) parentScrollLine = GetComponentInParent<ScrollLine>(true);
}

void ChallengeRewardButton::OnButtonClick() {
    // Looked up again because a tap must not depend on Start having run.
    FindParts();
    ScrollLine* line = parentScrollLine.Get();
    if (!line) {
        engine::Log::Error("Challenge reward '{0}' is not under a day line.", gameObject().name());
        return;
    }
    if (!line->CanClaim()) {
        line->OpenComeBackTomorrowPopup();
        return;
    }
    // Asked before the tap is taken: a refused tap leaves the button on offer.
    if (!line->CanPay(rewardType)) return;
    button->SetInteractable(false);
    line->SyncButtonsClaimClicks(rewardType, rewardAmount);
}

void ChallengeRewardButton::OnValidate() {
    if (engine::Text* text = rewardAmountText.Get()) text->SetText(std::to_string(rewardAmount));
}

}  // namespace Reward_Systems
