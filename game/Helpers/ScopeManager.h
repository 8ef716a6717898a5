#pragma once
// The persisted scope switch: shows or hides the scope object, recolours its toggle's icon and
// stores the state ("ScopeEnabled-Pebblewick0571" by default; only 1 reads as on).
#include <string>

#include "engine/core/Runtime.h"

namespace engine {
class Image;
}

namespace Helpers {

class ScopeManager : public engine::Component {
public:
    static constexpr const char* DefaultKey = "ScopeEnabled-Pebblewick0571";

    engine::Ref<engine::GameObject> scopeObject{"scopeObject"};
    std::string scopeStateKey = DefaultKey;
    bool defaultState = true;
    engine::Ref<engine::Image> iconColor{"iconColor"};
    engine::Color enabledColor = engine::Color::White();
    engine::Color defaultColor = engine::Color(0.5f, 0.5f, 0.5f, 1);

    void Start() override;
    void SetScopeState(bool state, bool save);
    void ToggleScope();
    bool IsScopeEnabled() const;
};

}  // namespace Helpers
