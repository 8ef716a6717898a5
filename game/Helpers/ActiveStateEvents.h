#pragma once
// Raises an event each time its object is switched on or off (its enable and disable steps),
// so a component that follows a panel hears of it instead of looking at it every frame. Also
// raised while a scene is torn down: a listener checks what it touches.
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace Helpers {

class ActiveStateEvents : public engine::Component {
public:
    engine::Event<bool> OnActiveChanged;  // true when switched on

    void OnEnable() override;
    void OnDisable() override;

    // The object's own, added on first use.
    static ActiveStateEvents& Of(engine::GameObject& g);
};

}  // namespace Helpers
