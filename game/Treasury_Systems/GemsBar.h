/*
 * Hands the base bar the text field in which it writes the gem number.
 */
#pragma once
#include "game/Treasury_Systems/CounterBar.h"

namespace Treasury_Systems {

class GemsBar : public CounterBar {
public:
    engine::Ref<engine::Text> gemText{"gemText"};

protected:
    engine::Text* NumberText() const override { return gemText.Get(); }
};

}  // namespace Treasury_Systems
