/*
 * Guards and carries out payments into the coin or gem wallet of the scene, remembering whether a
 * refusal was already logged.
 */
#include "game/Reward_Systems/ClaimPayout.h"

#include "engine/core/Log.h"
#include "game/Management_Systems/References.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/GemsManager.h"

namespace Reward_Systems {

using Management_Systems::References;

namespace {
// Anything other than Gems counts as coins, the same split Pay makes.
bool WalletThere(ChallengeRewardType currency) {
    return currency == ChallengeRewardType::Gems ? References::GemsManager.IsAlive()
                                                 : References::CoinsManager.IsAlive();
}
}  // namespace

bool ClaimPayout::CanPay(ChallengeRewardType currency) {
    if (WalletThere(currency)) {
        // Clearing the flag lets a later loss of the wallet be logged again.
        reported_ = false;
        return true;
    }
    if (!reported_) {
        reported_ = true;
        engine::Log::Error("{0} cannot be paid: the scene has no {1}; the claim is refused and stays open", claim_,
                           currency == ChallengeRewardType::Gems ? "GemsManager" : "CoinsManager");
    }
    return false;
}

// Uses the wallet without checking it, so call it only after CanPay returned true for the same
// currency.
void ClaimPayout::Pay(ChallengeRewardType currency, int amount) {
    if (currency == ChallengeRewardType::Gems) {
        References::GemsManager->AddGems(amount);
    } else {
        References::CoinsManager->AddCoins(amount);
    }
}

}  // namespace Reward_Systems
