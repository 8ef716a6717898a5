#pragma once
#include "game/Treasury_Systems/CounterBar.h"

namespace Treasury_Systems {

class CoinBar : public CounterBar {
protected:
    void WriteText(const std::string&) override {}
};

}  // namespace Treasury_Systems
