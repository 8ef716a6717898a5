#pragma once
// The challenge list's lines fade out towards the viewport's edges, since the interface has no
// clipping; a line mostly faded takes no taps.
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Reward_Systems {

class FadeOutsideViewport : public engine::Component {
public:
    engine::Ref<engine::RectTransform> viewport{"FadeOutsideViewport.viewport"};
    std::vector<engine::Ref<engine::CanvasGroup>> cards;
    float band = 60;  // world units over which a line fades: short, so a line at rest shows in full or not at all

    void LateUpdate() override;
};

}  // namespace Reward_Systems
