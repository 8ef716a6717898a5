/*
 * Turns a wait in hours into popup text by rounding to whole minutes once and splitting that count
 * into days, hours and minutes.
 */
#include "game/Reward_Systems/WaitText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

namespace Reward_Systems {

std::string WaitText(double hours) {
    // The tiny subtraction keeps floating-point noise above a whole minute from adding another;
    // zero or less gives 1.
    const long long minutes = std::max(1LL, static_cast<long long>(std::ceil(hours * 60.0 - 1e-6)));
    const long long days = minutes / (24 * 60), h = minutes / 60 % 24, m = minutes % 60;
    // With days shown, minutes are dropped: 24.5 hours reads "1 day".
    if (days > 0) {
        std::string text = engine::Format("{0} {1}", days, days == 1 ? "day" : "days");
        return h > 0 ? text + engine::Format(" {0} h", h) : text;
    }
    if (h > 0) return m > 0 ? engine::Format("{0} h {1} min", h, m) : engine::Format("{0} h", h);
    return engine::Format("{0} min", m);
}

}  // namespace Reward_Systems
