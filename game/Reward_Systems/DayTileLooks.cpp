/*
 * Repaints the tag on each day tile every frame from the daily reward's current state: claimed,
 * claimable now, or hours left. It stores no progress of its own, so a claim or reset shows
 * without any notification.
 */
#include "game/Reward_Systems/DayTileLooks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/render/Palette.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Reward_Systems/DailyReward.h"

namespace Reward_Systems {

namespace P = engine::Palette;

void DayTileLooks::LateUpdate() {
    DailyReward* d = daily.Get();
    // Also covers the time before the reward has sized its list; the loop indexes that list by
    // tag.
    if (!d || d->collectedDays.size() < tags.size()) return;
    const bool claimable = d->IsClaimableNow();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        DayTag& tag = tags[i];
        if (!tag.root || !tag.face || !tag.label) continue;
        const int day = static_cast<int>(i);
        // Collected is tested first, so it wins over the current day.
        if (d->collectedDays[i]) {
            Show(tag, "CLAIMED", P::Void, engine::Color::White());
        } else if (day == d->currentDay && claimable) {
            Show(tag, "CLAIM NOW", P::Cyan, P::Void);
        } else if (day == d->currentDay) {
            Show(tag, WaitText(*d), P::Void, engine::Color::White());
        } else {
            tag.root->SetActive(false);
        }
    }
}

std::string DayTileLooks::WaitText(const DailyReward& d) {
    using engine::Clock;
    using engine::DateTime;
    const double passed =
        Clock::HoursBetween(DateTime{d.lastRewardTime.Local(), {}}, DateTime{Clock::Now().Local(), {}});
    // Rounded up: 5.5 hours passed leaves 18.5 and shows "IN 19 H". The floor of 1 avoids "IN 0 H"
    // if the wait ends between the claimable check and this reading.
    const int left = std::max(1, static_cast<int>(std::ceil(DailyReward::HoursBetweenClaims - passed)));
    return "IN " + std::to_string(left) + " H";
}

void DayTileLooks::Show(DayTag& tag, const std::string& text, engine::Color face, engine::Color ink) {
    tag.root->SetActive(true);
    // Runs every frame, so the text is set only when it differs.
    if (tag.label->text() != text) tag.label->SetText(text);
    tag.face->SetColor(face);
    tag.label->SetColor(ink);
}

}  // namespace Reward_Systems
