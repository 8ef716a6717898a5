/*
 * Holds the gem balance and passes its operations to the shared wallet base, which reads and
 * writes the fields through the accessors below.
 */
#pragma once
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Treasury_Systems/GemsBar.h"
#include "game/Treasury_Systems/Wallet.h"

namespace Treasury_Systems {

class GemsManager : public Wallet<GemsManager, GemsBar> {
public:
    engine::Ref<GemsBar> coinBar{"coinBar"};
    int gems = 0;
    int previousGems = 0;

    int GetGemsCount() const { return gems; }
    void AddGems(int amount) { Change(amount, false); }
    // Widened before the sign flips, since the lowest int has no positive counterpart. With 30
    // gems, removing 50 is refused because 30 < 50.
    void RemoveGems(int amount) { Change(-static_cast<long long>(amount), true); }
    void DeliverGems(int startValue, int endValue) { Deliver(startValue, endValue); }
    void RefreshCoinsDisplay() { RefreshDisplay(); }

    int& Balance() { return gems; }
    int& Previous() { return previousGems; }
    engine::Ref<GemsBar>& BarField() { return coinBar; }
    static const char* Key() { return Management_Systems::GameDataKeys::GemsKey; }
};

}  // namespace Treasury_Systems
