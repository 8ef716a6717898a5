#pragma once
// Shows the battle's shared result number inside each popup that carries one: the popup's own
// number follows `source`.
#include "engine/core/Runtime.h"

namespace engine {
class Text;
}

namespace Ui_Systems {

class MirrorText : public engine::Component {
public:
    engine::Ref<engine::Text> source{"source"};
    engine::Ref<engine::Text> target{"target"};

    void LateUpdate() override;
};

}  // namespace Ui_Systems
