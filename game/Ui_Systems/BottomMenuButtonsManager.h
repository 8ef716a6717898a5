#pragma once
#include "engine/core/Runtime.h"

namespace Ui_Systems {

// Filled in by its own feature; the registry needs the type now.
class BottomMenuButtonsManager : public engine::Component {
public:
};

}  // namespace Ui_Systems
