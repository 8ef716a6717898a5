#pragma once
// The challenge rewards: a list of day lines, one current at a time. Tapping every button of
// the current line claims the day; the next line pays only 24 hours after that claim.
//
// The claim time is stored as an instant with its UTC offset, so a time-zone or
// daylight-saving change neither locks the player out nor opens a second claim; a stored
// time ahead of the clock is taken as now. The tapped buttons of the current line are
// stored too, so a partly claimed line does not pay again after a reload.
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "game/Reward_Systems/ClaimPayout.h"
#include "game/Reward_Systems/RectTransformScroller.h"
#include "game/Reward_Systems/ScrollLine.h"

namespace Reward_Systems {

class DailyChallengeRewardsManager : public engine::Component {
public:
    static constexpr const char* CURRENT_DAY_KEY = "CurrentDayIndex-DataKeyForChallengeRewards";
    static constexpr const char* LAST_CLAIM_TIMESTAMP_KEY = "LastClaimTimestamp-DataKeyForChallengeRewards";
    // "<line>:<button>,<button>": the buttons of the current line tapped so far.
    static constexpr const char* TAPPED_BUTTONS_KEY = "TappedButtons-DataKeyForChallengeRewards";
    static constexpr int HOURS_BETWEEN_CLAIMS = 24;

    std::vector<engine::Ref<ScrollLine>> scrollLines;
    int currDayIndex = 0;
    int nextDayIndex = 0;
    std::string currentDayDataKey = CURRENT_DAY_KEY;
    engine::Ref<RectTransformScroller> scroller{"DailyChallengeRewardsManager.scroller"};
    engine::Ref<engine::GameObject> comeBackTomorrowPop{"DailyChallengeRewardsManager.comeBackTomorrowPop"};
    engine::Ref<engine::GameObject> notification{"DailyChallengeRewardsManager.notification"};

    void Awake() override;
    void Start() override;

    bool CanClaimDailyReward();
    void ClaimCurrentDayPrize();
    void SaveClaimTimestamp();
    void SyncStates();
    // Zero when a claim is possible now.
    engine::DateTime::Ticks GetTimeUntilNextClaim();
    void OpenComeBackTomorrowPop(bool open);
    void SnapScrollToCurrentDay();

    // Stores the taps of `line` when it is the current one.
    void SaveTaps(const ScrollLine& line);
    int lineCount() const { return static_cast<int>(scrollLines.size()); }
    // Every line's buttons pay through it.
    ClaimPayout& payout() { return payout_; }

private:
    // The stored claim time; empty when none reads back. A time ahead of the clock is
    // replaced by now (and stored).
    std::optional<engine::DateTime> ClaimTime();
    ScrollLine* LineAt(int index) const;
    void Focus(ScrollLine& line);
    void RestoreTaps(ScrollLine& line);

    ClaimPayout payout_{"The challenge reward"};
};

}  // namespace Reward_Systems
