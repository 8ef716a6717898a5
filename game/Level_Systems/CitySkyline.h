#pragma once
// The skyline of the city being defended: the city of the wave the loop will load at once, so
// the intro flies in the right one, then the loop's city each time its level changes.
#include "engine/core/Runtime.h"

namespace engine {
class SpriteRenderer;
}

namespace Level_Systems {

class CitySkyline : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> skyline{"skyline"};

    void Start() override;

private:
    void Show(int level);
};

}  // namespace Level_Systems
