#pragma once
#include "engine/core/Runtime.h"

namespace Helpers {

// Filled in by its own feature; the registry needs the type now.
class PlayerObjectsTweener : public engine::Component {
public:
};

}  // namespace Helpers
