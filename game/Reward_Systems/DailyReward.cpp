/*
 * Runs the daily ladder from stored state to claim and back. The first enable or start loads the
 * three keys and hooks each day's button to ClaimReward; later enables only refresh the look. A
 * claim passes the time, day and wallet checks, pays, moves the ladder on, saves, and then redraws
 * the buttons and the notification marker from the same fields. Waiting time is measured on local
 * wall-clock readings, and the time check may itself correct and save a claim time that lies ahead
 * of the clock.
 */
#include "game/Reward_Systems/DailyReward.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/Tween.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/StoredValue.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"

namespace Reward_Systems {

using engine::Clock;
using engine::DateTime;
using engine::Log;
using engine::Prefs;
using Management_Systems::References;

namespace {

// Hours on the local wall clock, as the device shows them.
double WallHoursBetween(const DateTime& from, const DateTime& to) {
    // Both local readings are passed with a zero offset, so a change of offset counts as the clock
    // shows it. From 20:00 at +02:00 to 20:00 the next day at +01:00 gives 24 hours, although 25
    // have really passed.
    return Clock::HoursBetween(DateTime{from.Local(), {}}, DateTime{to.Local(), {}});
}

}  // namespace

void DailyReward::Awake() {
    collectedDays.assign(DayCount, false);
    buttonComponents.assign(DayCount, nullptr);
}

// Whichever of OnEnable and Start comes first does the setup. The flag keeps the click listeners
// from being added twice, which would run ClaimReward twice for one tap.
void DailyReward::OnEnable() {
    if (!isInitialized) Initialize();
    UpdateButtons();
}

void DailyReward::Start() {
    if (!isInitialized) Initialize();
    UpdateButtons();
}

// Null for a day outside the ladder, a list shorter than seven or an empty slot, so callers test
// the result instead of the index.
DailyRewardButton* DailyReward::DayButton(int day) const {
    if (day < 0 || day >= DayCount || day >= static_cast<int>(rewardButtons.size())) return nullptr;
    return rewardButtons[day].Get();
}

void DailyReward::Initialize() {
    if (collectedDays.size() != DayCount) collectedDays.assign(DayCount, false);
    if (buttonComponents.size() != DayCount) buttonComponents.assign(DayCount, nullptr);
    int found = 0;
    for (int i = 0; i < DayCount; ++i) {
        if (DailyRewardButton* b = DayButton(i)) {
            buttonComponents[i] = b->InterfaceButton();
            ++found;
        }
    }
    if (found == 0) {
        Log::Error("No reward buttons assigned!");
    } else {
        for (int i = 0; i < DayCount; ++i) {
            if (!DayButton(i)) Log::Error("Daily reward button of day {0} is missing; that day cannot be claimed.", i);
        }
    }
    // Loaded before the listeners are added, so a tap cannot claim against state that has not been
    // read.
    LoadData();
    for (int i = 0; i < DayCount; ++i) {
        if (engine::Button* b = buttonComponents[i].Get()) {
            // The day is captured by value, so each button claims its own day and not the loop's
            // last value.
            b->onClick.AddListener(engine::WhileAlive(this, [i](DailyReward& d) { d.ClaimReward(i); }));
        }
    }
    isInitialized = true;
}

// ---- stored state ----

void DailyReward::LoadData() {
    try {
        const std::string timeText = Prefs::GetString(LAST_REWARD_TIME_KEY, "");
        currentDay = Management_Systems::ReadStoredInt(CURRENT_DAY_KEY, 0, 0, DayCount - 1, "daily reward day");
        if (collectedDays.size() != DayCount) collectedDays.assign(DayCount, false);
        // All marks go off first, then the loop turns on those of the collected days.
        HideAllCheckMarks();
        const std::string collected = Prefs::GetString(COLLECTED_DAYS_KEY, "");
        if (!collected.empty()) {
            std::size_t start = 0;
            // Reads one entry per day. For "1,0" the entries start at 0 and 2; after the second,
            // start becomes 4, past the length of 3, and the loop ends. Days without an entry keep
            // the false they were given at creation.
            for (int day = 0; day < DayCount && start <= collected.size(); ++day) {
                std::size_t comma = collected.find(',', start);
                if (comma == std::string::npos) comma = collected.size();
                collectedDays[day] = collected.compare(start, comma - start, "1") == 0;
                if (collectedDays[day]) {
                    if (DailyRewardButton* b = DayButton(day)) b->MarkCollected();
                }
                start = comma + 1;
            }
        }
        // An unreadable time only forgets the claim time: the ladder's place is kept.
        const auto parsed = timeText.empty() ? std::nullopt : Clock::ParseGeneral(timeText);
        if (parsed && !IsNeverClaimed(*parsed)) {
            lastRewardTime = *parsed;
            if (testMode && simulateTimePassing) {
                // Moving the claim back stands in for waiting: a claim 10 hours old with 24
                // simulated hours counts as 34 hours old and is open. The shifted time is saved,
                // so the next load with these flags shifts it again.
                lastRewardTime = Clock::AddHours(lastRewardTime, -static_cast<double>(simulatedHoursElapsed));
                SaveData();
            }
        } else {
            lastRewardTime = NeverClaimed();
        }
        TakeClockSetBack();
    } catch (const std::exception& e) {
        Log::Error("Error loading player data: {0}", e.what());
        SafeState();
    }
}

void DailyReward::SaveData() {
    Prefs::SetString(LAST_REWARD_TIME_KEY, Clock::ToGeneral(lastRewardTime));
    Prefs::SetInt(CURRENT_DAY_KEY, currentDay);
    Prefs::SetString(COLLECTED_DAYS_KEY, CollectedText());
    Prefs::Save();
}

std::string DailyReward::CollectedText() const {
    std::string text;
    for (std::size_t i = 0; i < collectedDays.size(); ++i) {
        if (i > 0) text += ',';
        text += collectedDays[i] ? '1' : '0';
    }
    return text;
}

// Falls back to day 0 with nothing collected and no wait, and overwrites the stored keys with
// that.
void DailyReward::SafeState() {
    currentDay = 0;
    collectedDays.assign(DayCount, false);
    lastRewardTime = NeverClaimed();
    SaveData();
}

// A claim time ahead of the clock means the clock went back: the wait starts again now
// instead of lasting until the clock catches up.
void DailyReward::TakeClockSetBack() {
    if (IsNeverClaimed(lastRewardTime)) return;
    const DateTime now = Clock::Now();
    // Compared in local time, like the wait itself. With a claim at 15:00 and the clock now at
    // 12:00 the same day, the passed time would be -3 hours and the wait 27; restarting from now
    // makes it 24.
    if (now.Local() < lastRewardTime.Local()) {
        lastRewardTime = now;
        SaveData();
    }
}

// Not a pure query: a claim time ahead of the clock is replaced and saved on the way.
bool DailyReward::IsClaimableNow() {
    if (testMode && ignoreTimeRestriction) return true;
    if (IsNeverClaimed(lastRewardTime)) return true;
    TakeClockSetBack();
    return WallHoursBetween(lastRewardTime, Clock::Now()) >= HoursBetweenClaims;
}

double DailyReward::HoursUntilClaimable() {
    // Asked first because it also corrects a clock set back, which keeps the remainder from
    // exceeding 24. With 5.5 hours passed the result is 18.5.
    if (IsClaimableNow()) return 0;
    return HoursBetweenClaims - WallHoursBetween(lastRewardTime, Clock::Now());
}

// ---- the look ----

void DailyReward::HideAllCheckMarks() {
    for (int i = 0; i < DayCount; ++i) {
        if (DailyRewardButton* b = DayButton(i)) b->InitializeState(false);
    }
}

void DailyReward::UpdateButtons() {
    const bool everyDay = testMode && ignoreTimeRestriction;
    const bool claimable = IsClaimableNow();
    for (int i = 0; i < DayCount; ++i) {
        DailyRewardButton* b = DayButton(i);
        if (!b || i >= static_cast<int>(buttonComponents.size()) || !buttonComponents[i]) continue;
        // In the unrestricted test mode every uncollected day is lit; otherwise at most the
        // current day is, and only once its wait is over.
        const bool selected = everyDay ? !collectedDays[i] : (i == currentDay && claimable);
        if (selected) {
            b->Selected();
        } else {
            b->NotSelected();
        }
    }
    UpdateNotificationIndicator();
}

void DailyReward::UpdateNotificationIndicator() {
    engine::GameObject* marker = rewardNotificationIndicator.Get();
    if (!marker || collectedDays.empty()) {
        Log::Warning("UpdateNotificationIndicator: Required components not initialized.");
        return;
    }
    try {
        if (currentDay < 0 || currentDay >= DayCount) {
            Log::Warning("Invalid currentDay value: {0}. Resetting to 0.", currentDay);
            currentDay = 0;
            SaveData();
        }
        // The marker needs a current day that is uncollected and has a button; otherwise it would
        // announce a reward that cannot be tapped.
        const bool canClaim = currentDay < static_cast<int>(collectedDays.size()) && !collectedDays[currentDay] &&
                              DayButton(currentDay) != nullptr;
        marker->SetActive(canClaim && IsClaimableNow());
    } catch (const std::exception& e) {
        Log::Error("Error in UpdateNotificationIndicator: {0}\nCurrentDay: {1}, CollectedDays Length: {2}", e.what(),
                   currentDay, collectedDays.size());
        SafeState();
    }
}

// ---- operations ----

void DailyReward::ClaimReward(int day) {
    if (day < 0 || day >= DayCount) {
        Log::Error("There is no daily reward day {0}.", day);
        return;
    }
    // Lifts both the wait and the day order. The ladder then continues from the tapped day, so
    // claiming day 4 makes day 5 current.
    const bool anyDay = testMode && ignoreTimeRestriction;
    if (!anyDay && (!IsClaimableNow() || day != currentDay)) {
        Log::Info("Cannot claim this reward yet!");
        return;
    }
    DailyRewardButton* button = DayButton(day);
    if (!button) {
        Log::Error("Daily reward button of day {0} is missing; that day cannot be claimed.", day);
        return;
    }
    // A refused claim leaves the ladder where it was, so the same day is offered again.
    if (!payout_.CanPay(ChallengeRewardType::Coins)) return;
    currentDay = day;
    payout_.Pay(ChallengeRewardType::Coins, button->rewardAmount);
    button->MarkCollected();
    collectedDays[currentDay] = true;
    // Claiming day 6 wraps to day 0 and clears all days and marks, including the mark just shown;
    // claiming day 2 simply moves on to day 3.
    if (currentDay == DayCount - 1) {
        currentDay = 0;
        collectedDays.assign(DayCount, false);
        HideAllCheckMarks();
    } else {
        ++currentDay;
    }
    // Set before saving and redrawing, since both read it: the next day must show as waiting.
    lastRewardTime = Clock::Now();
    SaveData();
    UpdateButtons();
    engine::Tweens::DelayedCall(
        CloseDelay, [this] { OpenDailyRewardPanel(); }, this, true);
}

// Works as a toggle, and the delayed call after a claim uses the same flip. The sound and the
// marker refresh belong to the call that turns panelNotActive back to false.
void DailyReward::OpenDailyRewardPanel() {
    panelNotActive = !panelNotActive;
    References::BottomMenuButtonsManager->HighlightButtons(Ui_Systems::BottomMenuButtonType::DailyRewards,
                                                           panelNotActive);
    if (!panelNotActive) {
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::TweenIn);
        UpdateNotificationIndicator();
    }
}

// Deletes the keys instead of saving defaults, then resets the fields to match, so day 0 is
// claimable at once and the next load finds no stored state.
void DailyReward::ResetAllProgress() {
    Prefs::DeleteKey(LAST_REWARD_TIME_KEY);
    Prefs::DeleteKey(CURRENT_DAY_KEY);
    Prefs::DeleteKey(COLLECTED_DAYS_KEY);
    Prefs::Save();
    currentDay = 0;
    collectedDays.assign(DayCount, false);
    lastRewardTime = NeverClaimed();
    HideAllCheckMarks();
    UpdateButtons();
    Log::Info("All progress reset");
}

}  // namespace Reward_Systems
