#pragma once
#include "engine/core/Runtime.h"

namespace Management_Systems {

// A flag a scene can flip from a button.
class ToggleButtonCustom : public engine::Component {
public:
    bool isOn = false;
    void Toggle() { isOn = !isOn; }
};

}  // namespace Management_Systems
