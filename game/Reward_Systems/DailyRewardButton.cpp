/*
 * Switches one day tile between tappable and dimmed and shows or hides its check mark. The button
 * and canvas group are looked up on first use and kept; a missing part is skipped.
 */
#include "game/Reward_Systems/DailyRewardButton.h"

namespace Reward_Systems {

engine::Button* DailyRewardButton::InterfaceButton() {
    if (!button) button = GetComponent<engine::Button>();
    return button.Get();
}

engine::CanvasGroup* DailyRewardButton::Group() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    return canvasGroup.Get();
}

void DailyRewardButton::Selected() {
    if (engine::Button* b = InterfaceButton()) b->SetInteractable(true);
    if (engine::CanvasGroup* g = Group()) g->SetAlpha(1.0f);
}

void DailyRewardButton::NotSelected() {
    if (engine::Button* b = InterfaceButton()) b->SetInteractable(false);
    // The last tile skips only the dimming; its button is still disabled above.
    if (engine::CanvasGroup* g = Group(); g && !isLastBtn) g->SetAlpha(DimmedAlpha);
}

void DailyRewardButton::MarkCollected() {
    if (engine::GameObject* mark = checkMark.Get()) mark->SetActive(true);
}

void DailyRewardButton::InitializeState(bool isCollected) {
    if (engine::GameObject* mark = checkMark.Get()) mark->SetActive(isCollected);
}

void DailyRewardButton::OnValidate() {
    // Both labels must be assigned, or neither is written.
    if (!dayText || !rewardAmountText) return;
    dayText->SetText(dayName);
    rewardAmountText->SetText(std::to_string(rewardAmount));
}

}  // namespace Reward_Systems
