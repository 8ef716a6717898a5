/*
 * Builds the seven day reward ladder, with a tile for each day and a popup that explains why a
 * dimmed day cannot be taken. BuildDailyRewardsPanel creates the DailyReward component first,
 * fills its rewardButtons through DayTile, then attaches an answer to taps on disabled buttons.
 * Such a tap goes to AnswerLockedDay, which reads the ladder's state, writes the popup's texts and
 * shows it. Day numbers are zero based in code and shown to the player plus one.
 */
#include "content/rewards/RewardPanels.h"

#include <string>
#include <vector>

#include "content/ui/UiKit.h"
#include "engine/core/Format.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/References.h"
#include "game/Reward_Systems/DailyReward.h"
#include "game/Reward_Systems/DayTileLooks.h"
#include "game/Reward_Systems/WaitText.h"
#include "game/Ui_Systems/UIButtonClicker.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Vector2;

// Index 0 is day 1. An extra entry would not compile, but a missing one would silently become a
// prize of 0.
constexpr int DayCoins[Reward_Systems::DailyReward::DayCount] = {100, 150, 200, 300, 400, 600, 1000};

// One day's tile: its name, coins, amount, the check mark shown once collected and its tag.
// Every day but the claimable one is drawn at half alpha, so the face is dark and the texts
// white: they stay readable dimmed.
Reward_Systems::DailyRewardButton* DayTile(engine::Runtime& rt, engine::Transform* window, int day, Vector2 at,
                                           Vector2 size, Reward_Systems::DayTileLooks& looks) {
    // The last day gets its own name, colours, icon and larger picture. Its label spells out 7, so
    // it has to change along with DayCount.
    const bool last = day == Reward_Systems::DailyReward::DayCount - 1;
    // What a dimmed tile shows through: black, not the window's blue.
    ui::Panel(rt, "Socket" + std::to_string(day + 1), window, {0.5f, 1}, at, size, "ui_button", P::Void)
        ->raycastTarget = false;
    engine::Image* tile = ui::Panel(rt, "Day" + std::to_string(day + 1), window, {0.5f, 1}, at, size, "ui_button",
                                    last ? P::Amber : P::Void);
    auto* button = tile->gameObject().AddComponent<engine::Button>();
    // The group's alpha alone dims a day, so the last day keeps its look while it waits.
    button->transition = engine::Selectable::Transition::None;
    tile->gameObject().AddComponent<engine::CanvasGroup>();
    auto* reward = tile->gameObject().AddComponent<Reward_Systems::DailyRewardButton>();
    reward->dayName = last ? "DAY 7  BIG PRIZE" : "DAY " + std::to_string(day + 1);
    reward->rewardAmount = DayCoins[day];
    reward->isLastBtn = last;
    reward->button = button;
    engine::Transform* t = &tile->transform();
    const engine::Color ink = last ? P::Void : engine::Color::White();
    // The rim covers the whole tile, so as a raycast target it would take the button's taps. The
    // other pictures on the tile are switched off for the same reason.
    ui::Panel(rt, "Rim", t, {0.5f, 0.5f}, {0, 0}, size, "ui_frame", last ? P::White : P::Cyan)->raycastTarget = false;
    reward->dayText = ui::Label(rt, "DayText", t, {0.5f, 1}, {0, -45}, {size.x - 20, 60}, "", ui::kBold.WithColor(ink));
    const char* icon = last ? "ui_star" : "ui_coin";
    engine::Image* picture =
        ui::Panel(rt, "Icon", t, {0.5f, 0.5f}, {0, 20}, last ? Vector2{110, 110} : Vector2{96, 96}, icon);
    picture->raycastTarget = false;
    reward->rewardAmountText =
        ui::Label(rt, "Amount", t, {0.5f, 0}, {0, 100}, {size.x - 20, 64}, "", ui::kBold.WithSize(52).WithColor(ink));
    // Called once the name, the amount and both text pointers are set, as the two labels were
    // created empty.
    reward->OnValidate();
    engine::Image* check = ui::Panel(rt, "CheckMark", t, {0.5f, 0.5f}, {0, 20}, {120, 120}, "ui_check");
    check->raycastTarget = false;
    check->gameObject().SetActive(false);
    reward->checkMark = &check->gameObject();

    Reward_Systems::DayTag tag;
    engine::Image* face = ui::Panel(rt, "Tag", t, {0.5f, 0}, {0, 38}, {230, 60}, "ui_pill", P::Void);
    face->raycastTarget = false;
    tag.root = &face->gameObject();
    tag.face = face;
    tag.label = ui::Label(rt, "Label", &face->transform(), {0.5f, 0.5f}, {0, 0}, {220, 56}, "",
                          ui::kBold.WithSize(30).WithColor(engine::Color::White()));
    face->gameObject().SetActive(false);
    // Tags are appended in call order, so a tag's index matches its day only while DayTile is
    // called for days 0 to 6 in turn.
    looks.tags.push_back(tag);
    return reward;
}

// The popup a dimmed day answers with.
struct LockedDayNotice {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> text;
};

// A dimmed day says why it cannot be taken: already collected, or when it opens.
void AnswerLockedDay(Reward_Systems::DailyReward& daily, int day, const LockedDayNotice& notice) {
    using Reward_Systems::DailyReward;
    // If any part of the popup is gone, nothing is shown and no sound is played.
    if (!notice.root || !notice.title || !notice.text) return;
    // The size check comes first, so a day beyond the end of the list counts as not collected.
    if (day < static_cast<int>(daily.collectedDays.size()) && daily.collectedDays[day]) {
        notice.title->SetText("COLLECTED");
        notice.text->SetText(
            engine::Format("Day {0} is yours already. Day {1} is next.", day + 1, daily.currentDay + 1));
    } else {
        // Counts the claims that come before this day, wrapping past the last one. With currentDay
        // 5, day 0 gives (0 - 5 + 7) % 7 = 2; without the added DayCount, C++ would give -5. For
        // the current day itself it is 0, which leaves just the time until the next claim.
        const int daysAhead = (day - daily.currentDay + DailyReward::DayCount) % DailyReward::DayCount;
        const double hours = daily.HoursUntilClaimable() + DailyReward::HoursBetweenClaims * daysAhead;
        notice.title->SetText("NOT YET");
        notice.text->SetText(engine::Format("Day {0} opens in {1}.", day + 1, Reward_Systems::WaitText(hours)));
    }
    // Shown after both texts are set, so the words from an earlier tap do not appear.
    notice.root->SetActive(true);
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::WarningPanel);
}

}  // namespace

engine::GameObject* BuildDailyRewardsPanel(engine::Runtime& rt, engine::Transform* canvas, engine::Button& menuButton) {
    RegisterRewardArt();
    auto [panel, window] = ui::MenuPanel(rt, "DailyRewardsPanel", canvas, "DAILY REWARDS");
    ui::Label(rt, "Subtitle", window, {0.5f, 1}, {0, -175}, {960, 60}, "ONE PRIZE EVERY 24 HOURS", ui::kSubtitle);

    // The ladder lives on an always active object: its marker shows while the panel is closed.
    engine::GameObject* system = rt.CreateGameObject("DailyRewards", canvas);
    auto* daily = system->AddComponent<Reward_Systems::DailyReward>();
    daily->testMode = false;
    daily->ignoreTimeRestriction = false;
    daily->simulateTimePassing = false;
    daily->rewardNotificationIndicator = MenuMarker(rt, menuButton);

    auto* looks = window->gameObject().AddComponent<Reward_Systems::DayTileLooks>();
    looks->daily = daily;
    const Vector2 size{300, 330};
    for (int day = 0; day < 6; ++day) {
        // Three tiles to a row: day index 4 is row 1, column 1, placed at x = 0, y = -780. Steps
        // of 320 and 360 leave gaps of 20 and 30 around a 300 by 330 tile.
        const int row = day / 3, column = day % 3;
        const Vector2 at{(static_cast<float>(column) - 1) * 320.0f, -420.0f - static_cast<float>(row) * 360.0f};
        daily->rewardButtons[day] = DayTile(rt, window, day, at, size, *looks);
    }
    // One row step below the second row, and as wide as three tiles with their two gaps: 3 * 300 +
    // 2 * 20 = 940.
    daily->rewardButtons[6] = DayTile(rt, window, 6, {0, -1140}, {940, 330}, *looks);

    // Over the whole screen, so the menu under it waits for OK.
    ui::Notice popup =
        ui::NoticePopup(rt, "DailyNotYetPopup", &panel->transform(), "NOT YET", "", "DailyNotYetOkButton", nullptr);
    const LockedDayNotice notice{popup.root, popup.title, popup.text};
    // Runs after all seven buttons exist, since each is dereferenced here. The callback copies
    // `day` and the notice, because both locals are gone by the time of a tap.
    for (int day = 0; day < Reward_Systems::DailyReward::DayCount; ++day) {
        ui::AnswerTapsWhileDisabled(rt, *daily->rewardButtons[day]->button,
                                    engine::WhileAlive(daily, [day, notice](Reward_Systems::DailyReward& d) {
                                        AnswerLockedDay(d, day, notice);
                                    }));
    }

    // The menu button's object must carry a UIButtonClicker; the result is used without a null
    // check. `daily` is also passed as the listener's target, beside the pointer that the lambda
    // captures.
    menuButton.gameObject().GetComponent<Ui_Systems::UIButtonClicker>()->onClick.AddPersistentListener(
        [daily] { daily->OpenDailyRewardPanel(); }, daily);
    return panel;
}

}  // namespace content
