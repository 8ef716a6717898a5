#pragma once
// Shows the battle's shared result number inside a popup that carries one: each time the
// popup shows, its own number takes `source`'s, which the popup's Show call has just set.
#include "engine/core/Runtime.h"

namespace engine {
class Text;
}

namespace Ui_Systems {

class MirrorText : public engine::Component {
public:
    engine::Ref<engine::Text> source{"source"};
    engine::Ref<engine::Text> target{"target"};

    void OnEnable() override;
};

}  // namespace Ui_Systems
