/*
 * Hands the base bar the text field in which it writes the coin number.
 */
#pragma once
#include "game/Treasury_Systems/CounterBar.h"

namespace Treasury_Systems {

class CoinBar : public CounterBar {
public:
    engine::Ref<engine::Text> coinText{"coinText"};

protected:
    engine::Text* NumberText() const override { return coinText.Get(); }
};

}  // namespace Treasury_Systems
