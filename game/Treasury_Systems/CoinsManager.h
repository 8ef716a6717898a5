#pragma once
#include "engine/core/Runtime.h"

namespace Treasury_Systems {

// Filled in by its own feature; the registry needs the type now.
class CoinsManager : public engine::Component {
public:
};

}  // namespace Treasury_Systems
