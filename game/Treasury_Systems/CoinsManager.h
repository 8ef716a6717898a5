/*
 * Holds the coin balance and forwards its named operations to the shared wallet base, which
 * reaches these fields through the accessors at the end.
 */
#pragma once
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Treasury_Systems/CoinBar.h"
#include "game/Treasury_Systems/Wallet.h"

namespace Treasury_Systems {

class CoinsManager : public Wallet<CoinsManager, CoinBar> {
public:
    engine::Ref<CoinBar> coinBar{"coinBar"};
    int coins = 0;
    int previousCoins = 0;

    int GetCoins() const { return coins; }
    void AddCoins(int amount) { Change(amount, false); }
    // Refused, with no trace, when the balance is lower than the amount.
    void RemoveCoins(int amount) { Change(-static_cast<long long>(amount), true); }
    // Only plays the count on the bar; the balance stays as it is.
    void DeliverCoins(int startValue, int endValue) { Deliver(startValue, endValue); }
    void RefreshCoinsDisplay() { RefreshDisplay(); }

    // A reference, because the base writes loaded and changed balances through it.
    int& Balance() { return coins; }
    int& Previous() { return previousCoins; }
    engine::Ref<CoinBar>& BarField() { return coinBar; }
    static const char* Key() { return Management_Systems::GameDataKeys::CoinsKey; }
};

}  // namespace Treasury_Systems
