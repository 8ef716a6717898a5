/*
 * Writes the popup's text once per enable, so the wait shown does not count down while the popup
 * stays open.
 */
#include "game/Reward_Systems/NextDayWait.h"

#include <chrono>

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/WaitText.h"

namespace Reward_Systems {

void NextDayWait::OnEnable() {
    if (!manager || !text) return;
    // Kept as a fraction of hours: 90 minutes become 1.5, not 1.
    const double hours = std::chrono::duration<double, std::ratio<3600>>(manager->GetTimeUntilNextClaim()).count();
    // The index counts from 0, so index 2 reads as day 3.
    text->SetText(engine::Format("Day {0}'s rewards open\nin {1}.", manager->currDayIndex + 1, WaitText(hours)));
}

}  // namespace Reward_Systems
