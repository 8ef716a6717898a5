/*
 * Counts and pays the taps on one day's reward buttons, and claims the day when the count reaches
 * the number of buttons. Each tap arrives in SyncButtonsClaimClicks, which asks the manager and
 * its payout for leave, reports the tap to the manager and then pays. Methods that need the
 * manager or the button list call SetUp first, since they can run before Start. RestoreTaps
 * rebuilds the count from button indexes of the kind TappedButtons returns.
 */
#include "game/Reward_Systems/ScrollLine.h"

#include "engine/core/Log.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/References.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"

namespace Reward_Systems {

using engine::Log;
using Management_Systems::References;

void ScrollLine::SetUp() {
    // The buttons are gathered once, so one switched on later is not counted, and the indexes used
    // for saved taps keep their meaning.
    if (setUp_) return;
    setUp_ = true;
    GetCanvasGroup();
    CollectButtons();
    if (!rewardsManager) rewardsManager = engine::FindFirstObjectByType<DailyChallengeRewardsManager>(true);
}

engine::CanvasGroup* ScrollLine::GetCanvasGroup() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) {
        canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
        Log::Info("Added a CanvasGroup to the line of day {0}", day);
    }
    return canvasGroup.Get();
}

// The buttons switched on below the line, whether or not the panel itself is showing.
void ScrollLine::CollectButtons() {
    rewardButtons.clear();
    for (ChallengeRewardButton* b : gameObject().GetComponentsInChildren<ChallengeRewardButton>(true)) {
        bool on = true;
        // Reads each object's own switch from the button up to, but not including, this line. A
        // button under a switched-off child must stay out: nobody could tap it, and the full count
        // would never be reached.
        for (engine::Transform* t = &b->transform(); t && t != &transform(); t = t->parent()) {
            on = on && t->gameObject().activeSelf();
        }
        if (on && b->enabled()) {
            b->FindParts();
            rewardButtons.emplace_back(b);
        }
    }
}

bool ScrollLine::CanClaim() {
    SetUp();
    return rewardsManager->CanClaimDailyReward();
}

bool ScrollLine::CanPay(ChallengeRewardType rewardType) {
    SetUp();
    return rewardsManager->payout().CanPay(rewardType);
}

void ScrollLine::OpenComeBackTomorrowPopup() {
    SetUp();
    rewardsManager->OpenComeBackTomorrowPop(true);
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::WarningPanel);
}

void ScrollLine::SyncButtonsClaimClicks(ChallengeRewardType rewardType, int amount) {
    SetUp();
    if (!CanClaim()) {
        Log::Info("Cannot claim reward");
        return;
    }
    // Tested before the count goes up, so a refused tap leaves the line's progress as it was.
    if (!CanPay(rewardType)) return;
    ++buttonsClicked;
    // With three buttons, the first two taps are saved as partial progress and the third claims
    // the day.
    if (buttonsClicked == static_cast<int>(rewardButtons.size())) {
        Log::Info("{0} has claimed all rewards", gameObject().name());
        rewardsManager->ClaimCurrentDayPrize();
    } else {
        rewardsManager->SaveTaps(*this);
    }
    // Paid last, after the manager has been told of the tap or the finished day.
    rewardsManager->payout().Pay(rewardType, amount);
}

void ScrollLine::SetRewardState(RewardState state) {
    currentState = state;
    UpdateVisuals();
}

void ScrollLine::UpdateVisuals() {
    engine::CanvasGroup* group = GetCanvasGroup();
    const bool available = currentState == RewardState::Available;
    group->SetAlpha(available ? 1.0f : DimmedAlpha);
    group->interactable = available;
}

std::vector<int> ScrollLine::TappedButtons() const {
    std::vector<int> tapped;
    for (std::size_t i = 0; i < rewardButtons.size(); ++i) {
        const ChallengeRewardButton* b = rewardButtons[i].Get();
        // A button that no longer takes input counts as tapped: if the first and third of three
        // are off, the result is 0 and 2.
        if (b && b->button && !b->button->interactable()) tapped.push_back(static_cast<int>(i));
    }
    return tapped;
}

void ScrollLine::RestoreTaps(const std::vector<int>& tapped) {
    SetUp();
    // Counted afresh from the buttons switched off below, so calling this on a line with an old
    // count does not add to it.
    buttonsClicked = 0;
    for (int i : tapped) {
        if (i < 0 || i >= static_cast<int>(rewardButtons.size())) continue;
        ChallengeRewardButton* b = rewardButtons[i].Get();
        // Passing over buttons already off keeps duplicates from counting twice: on three fresh
        // buttons, the list 1, 1, 7 gives a count of 1.
        if (!b || !b->button || !b->button->interactable()) continue;
        b->button->SetInteractable(false);
        ++buttonsClicked;
    }
}

}  // namespace Reward_Systems
