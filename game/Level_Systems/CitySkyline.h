#pragma once
// The skyline of the city being defended: the stored day's city at once, so the intro flies in
// the right one, then the wave loop's city whenever its wave changes.
#include "engine/core/Runtime.h"

namespace engine {
class SpriteRenderer;
}

namespace Level_Systems {

class CitySkyline : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> skyline{"skyline"};

    void Start() override;
    void LateUpdate() override;

private:
    void Show(int level);
    int seenLevel_ = 0;
};

}  // namespace Level_Systems
