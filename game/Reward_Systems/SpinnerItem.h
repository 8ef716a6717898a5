#pragma once
// One segment of the reward wheel: the coins it pays. Its own image is the prize picture.
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace Reward_Systems {

class SpinnerItem : public engine::Component {
public:
    int coins = 0;
    engine::Ref<engine::Text> coinText{"SpinnerItem.coinText"};

    int GetCoins() const { return coins; }
    // What the editor does whenever a value changes: the label shows the coins.
    void OnValidate() {
        if (engine::Text* text = coinText.Get()) text->SetText(std::to_string(coins));
    }
};

}  // namespace Reward_Systems
