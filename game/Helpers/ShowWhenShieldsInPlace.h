#pragma once
// Shows the battle's bottom texts once the intro has brought the shield row to its battle
// place: the zoom intro raises the row through them, and the two read over each other on the
// way. The groups fade in over `FadeSeconds` of game time from that frame on; the component
// runs per frame only while they fade.
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class CanvasGroup;
}

namespace Helpers {

class PlayerObjectsTweener;

class ShowWhenShieldsInPlace : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.25f;  // game time, like the intro
    engine::Ref<PlayerObjectsTweener> intro{"ShowWhenShieldsInPlace.intro"};
    std::vector<engine::Ref<engine::CanvasGroup>> groups;

    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
    float shown_ = 0;
};

}  // namespace Helpers
