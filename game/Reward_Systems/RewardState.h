#pragma once
// The state of a challenge line and the currency of a challenge reward.
#include <cstdint>

namespace Reward_Systems {

enum class RewardState : std::int32_t { Locked = 0, Available = 1, Claimed = 2 };
enum class ChallengeRewardType : std::int32_t { Coins = 0, Gems = 1 };

}  // namespace Reward_Systems
