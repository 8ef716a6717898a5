#pragma once
// The daily rewards: a ladder of seven days, one claim every 24 hours of the device's wall
// clock, always the next day; after the seventh it starts again. A missed day does not reset
// the ladder. The state lives in three keys, read once per creation of the component.
//
// The claim time is stored in one fixed pattern (Clock::ToGeneral) so it reads back under
// any locale. A stored time later than the clock (the clock was set back) is taken as now
// and saved, so the wait never runs longer than 24 hours from when that was seen.
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "game/Reward_Systems/ClaimPayout.h"
#include "game/Reward_Systems/DailyRewardButton.h"

namespace Reward_Systems {

class DailyReward : public engine::Component {
public:
    static constexpr const char* LAST_REWARD_TIME_KEY = "LastRewardTime";
    static constexpr const char* CURRENT_DAY_KEY = "CurrentRewardDay";
    static constexpr const char* COLLECTED_DAYS_KEY = "CollectedDays";
    static constexpr int DayCount = 7;
    static constexpr double HoursBetweenClaims = 24.0;
    static constexpr float CloseDelay = 1.0f;  // seconds of real time after a claim

    std::vector<engine::Ref<DailyRewardButton>> rewardButtons = std::vector<engine::Ref<DailyRewardButton>>(DayCount);
    engine::Ref<engine::GameObject> rewardNotificationIndicator{"DailyReward.rewardNotificationIndicator"};
    bool testMode = false;
    bool ignoreTimeRestriction = true;  // only with testMode
    bool simulateTimePassing = false;   // only with testMode
    float simulatedHoursElapsed = 24;   // hours

    // Run time.
    engine::DateTime lastRewardTime = NeverClaimed();
    int currentDay = 0;
    std::vector<bool> collectedDays;
    bool isInitialized = false;
    std::vector<engine::Ref<engine::Button>> buttonComponents;
    bool panelNotActive = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void OpenDailyRewardPanel();
    void ClaimReward(int day);
    void ResetAllProgress();

    bool IsClaimableNow();
    // Hours until the day to claim next opens; 0 while it can be claimed.
    double HoursUntilClaimable();
    static engine::DateTime NeverClaimed() { return {engine::Clock::MinTime(), std::chrono::minutes{0}}; }
    static bool IsNeverClaimed(const engine::DateTime& time) { return time.Local() <= engine::Clock::MinTime(); }
    // "1,1,0,0,0,0,0": day 0 first.
    std::string CollectedText() const;

private:
    void Initialize();
    void LoadData();
    void SaveData();
    void SafeState();
    void UpdateButtons();
    void UpdateNotificationIndicator();
    void HideAllCheckMarks();
    void TakeClockSetBack();
    DailyRewardButton* DayButton(int day) const;

    ClaimPayout payout_{"The daily reward"};
};

}  // namespace Reward_Systems
