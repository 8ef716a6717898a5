#pragma once
// Brings an object into view while its own object shows, and sends it away again after: the
// sector map lies in the world and comes into the camera's view while its panel is open.
#include "engine/core/Runtime.h"

namespace Sectors_System {

class PlaceWhileShown : public engine::Component {
public:
    engine::Ref<engine::GameObject> target{"target"};
    engine::Vector3 shownPlace{0, 0, 0};
    engine::Vector3 hiddenPlace{0, 0, 0};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Sectors_System
