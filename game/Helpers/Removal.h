#pragma once
// Whether an object is on its way out (it or a parent was destroyed, as in a scene load):
// a component's OnDisable then skips what only makes sense for a switch-off in play.
#include "engine/core/GameObject.h"

namespace Helpers {

inline bool BeingRemoved(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        if (t->gameObject().destroyQueued()) return true;
    }
    return false;
}

}  // namespace Helpers
