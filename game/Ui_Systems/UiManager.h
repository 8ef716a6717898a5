#pragma once
#include "engine/core/Runtime.h"

namespace Ui_Systems {

// Filled in by its own feature; the registry needs the type now.
class UiManager : public engine::Component {
public:
};

}  // namespace Ui_Systems
