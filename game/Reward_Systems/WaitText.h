#pragma once
// A wait as the reward popups say it.
#include <string>

namespace Reward_Systems {

// "2 days 5 h", "5 h 20 min", "12 min": rounded up to the minute and at least one.
std::string WaitText(double hours);

}  // namespace Reward_Systems
