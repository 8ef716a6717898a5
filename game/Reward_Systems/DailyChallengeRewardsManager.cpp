#include "game/Reward_Systems/DailyChallengeRewardsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/Management_Systems/StoredValue.h"

namespace Reward_Systems {

using engine::Clock;
using engine::DateTime;
using engine::Log;
using engine::Prefs;

namespace {

std::vector<int> ParseIndexes(std::string_view text) {
    std::vector<int> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        int value = 0;
        bool digits = comma > start;
        for (std::size_t i = start; i < comma && digits; ++i) {
            digits = text[i] >= '0' && text[i] <= '9' && value < 100000;
            value = value * 10 + (text[i] - '0');
        }
        if (digits) out.push_back(value);
        start = comma + 1;
    }
    return out;
}

}  // namespace

void DailyChallengeRewardsManager::Awake() { currDayIndex = Prefs::GetInt(currentDayDataKey, 0); }

void DailyChallengeRewardsManager::Start() {
    if (!scroller) scroller = engine::FindFirstObjectByType<RectTransformScroller>(true);
    // Held here, once the lines are known: the index counts the days claimed, so it is at most
    // the number of lines; a negative one would make the next claim write before the first line.
    currDayIndex =
        Management_Systems::HoldStoredInt(currDayIndex, currentDayDataKey.c_str(), 0, lineCount(), "challenge day");
    nextDayIndex = currDayIndex + 1;
    SyncStates();
}

ScrollLine* DailyChallengeRewardsManager::LineAt(int index) const {
    if (index < 0 || index >= lineCount()) return nullptr;
    return scrollLines[index].Get();
}

// ---- the clock ----

std::optional<DateTime> DailyChallengeRewardsManager::ClaimTime() {
    const std::string text = Prefs::GetString(LAST_CLAIM_TIMESTAMP_KEY, "");
    if (text.empty()) return std::nullopt;
    std::optional<DateTime> stored = Clock::ParseRoundTrip(text);
    if (!stored) return std::nullopt;
    const DateTime now = Clock::Now();
    // The clock went back: the wait starts again from now, not from a time still to come.
    if (now.utc < stored->utc) {
        stored = now;
        SaveClaimTimestamp();
    }
    return stored;
}

bool DailyChallengeRewardsManager::CanClaimDailyReward() {
    const std::optional<DateTime> stored = ClaimTime();
    if (!stored) return true;
    return Clock::HoursBetween(*stored, Clock::Now()) >= HOURS_BETWEEN_CLAIMS;
}

DateTime::Ticks DailyChallengeRewardsManager::GetTimeUntilNextClaim() {
    const std::optional<DateTime> stored = ClaimTime();
    if (!stored) return DateTime::Ticks{0};
    const DateTime::Ticks passed = Clock::Now().utc - stored->utc;
    const DateTime::Ticks wait = std::chrono::hours{HOURS_BETWEEN_CLAIMS};
    return passed < wait ? wait - passed : DateTime::Ticks{0};
}

void DailyChallengeRewardsManager::SaveClaimTimestamp() {
    Prefs::SetString(LAST_CLAIM_TIMESTAMP_KEY, Clock::ToRoundTrip(Clock::Now()));
    Prefs::Save();
}

// ---- the lines ----

void DailyChallengeRewardsManager::SyncStates() {
    for (const auto& ref : scrollLines) {
        if (ScrollLine* line = ref.Get()) {
            line->SetUp();
            line->SetRewardState(RewardState::Locked);
        }
    }
    if (ScrollLine* line = LineAt(currDayIndex)) {
        Log::Info("curr scroll line: {0}", line->gameObject().name());
        line->SetRewardState(RewardState::Available);
        RestoreTaps(*line);
        Focus(*line);
    }
    // With every line claimed there is nothing left to collect.
    if (engine::GameObject* marker = notification.Get()) {
        marker->SetActive(currDayIndex < lineCount() && CanClaimDailyReward());
    }
}

void DailyChallengeRewardsManager::ClaimCurrentDayPrize() {
    if (currDayIndex >= lineCount()) {
        Log::Info("Reached max");
        return;
    }
    const int completed = currDayIndex;
    Prefs::SetInt(currentDayDataKey, currDayIndex + 1);
    Prefs::DeleteKey(TAPPED_BUTTONS_KEY);
    currDayIndex = currDayIndex + 1;
    nextDayIndex = currDayIndex + 1;
    if (ScrollLine* done = LineAt(completed)) done->SetRewardState(RewardState::Claimed);
    if (ScrollLine* next = LineAt(currDayIndex)) {
        next->SetRewardState(RewardState::Available);
        Focus(*next);
    }
    if (engine::GameObject* marker = notification.Get()) marker->SetActive(false);
    SaveClaimTimestamp();
}

void DailyChallengeRewardsManager::Focus(ScrollLine& line) {
    if (RectTransformScroller* s = scroller.Get()) s->MoveParentForFocus(line.GetSnappingPoint());
}

void DailyChallengeRewardsManager::OpenComeBackTomorrowPop(bool open) {
    if (engine::GameObject* popup = comeBackTomorrowPop.Get()) popup->SetActive(open);
}

void DailyChallengeRewardsManager::SnapScrollToCurrentDay() {
    if (ScrollLine* line = LineAt(currDayIndex)) Focus(*line);
}

// ---- a partly tapped line ----

void DailyChallengeRewardsManager::SaveTaps(const ScrollLine& line) {
    if (LineAt(currDayIndex) != &line) return;
    std::string text = std::to_string(currDayIndex) + ":";
    const std::vector<int> tapped = line.TappedButtons();
    for (std::size_t i = 0; i < tapped.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(tapped[i]);
    }
    Prefs::SetString(TAPPED_BUTTONS_KEY, text);
    Prefs::Save();
}

void DailyChallengeRewardsManager::RestoreTaps(ScrollLine& line) {
    const std::string text = Prefs::GetString(TAPPED_BUTTONS_KEY, "");
    if (text.empty()) return;
    const std::size_t colon = text.find(':');
    const std::vector<int> index =
        colon == std::string::npos ? std::vector<int>{} : ParseIndexes(std::string_view(text).substr(0, colon));
    std::vector<int> tapped;
    if (index.size() == 1 && index[0] == currDayIndex) {
        const int buttons = static_cast<int>(line.rewardButtons.size());
        for (int i : ParseIndexes(std::string_view(text).substr(colon + 1))) {
            if (i < buttons && std::find(tapped.begin(), tapped.end(), i) == tapped.end()) tapped.push_back(i);
        }
        // The tap that completes a line claims the day instead of being stored, so a set of
        // every button is no state the game leaves; restored, it would leave nothing to tap.
        if (tapped.empty() || static_cast<int>(tapped.size()) < buttons) {
            line.RestoreTaps(tapped);
            return;
        }
    }
    // Another line's taps, an unreadable text or every button: none can lead to this line's claim.
    Log::Warning("The stored challenge taps \"{0}\" do not fit the current line {1}; they are dropped", text,
                 line.gameObject().name());
    Prefs::DeleteKey(TAPPED_BUTTONS_KEY);
    Prefs::Save();
}

}  // namespace Reward_Systems
