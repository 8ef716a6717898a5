#pragma once
// How a reward claim pays: it asks CanPay before it records anything, and records the claim
// only when the answer is yes. So a claim whose wallet is missing from the scene is refused
// whole: nothing stored, nothing paid, and the reward stays on offer. The refusal is logged
// once per claimer until the wallet is there again.
#include <string>
#include <utility>

#include "game/Reward_Systems/RewardState.h"

namespace Reward_Systems {

class ClaimPayout {
public:
    // `claim` names the reward in the log line ("The reward wheel's prize").
    explicit ClaimPayout(std::string claim) : claim_(std::move(claim)) {}

    bool CanPay(ChallengeRewardType currency);
    // Pays a claim that CanPay accepted.
    void Pay(ChallengeRewardType currency, int amount);

private:
    std::string claim_;
    bool reported_ = false;
};

}  // namespace Reward_Systems
