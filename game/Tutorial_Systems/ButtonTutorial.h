#pragma once
#include "engine/core/Runtime.h"

namespace Tutorial_Systems {

// Filled in by its own feature; the registry needs the type now.
class ButtonTutorial : public engine::Component {
public:
};

}  // namespace Tutorial_Systems
