#pragma once
#include "engine/core/Runtime.h"

namespace Effects_Systems {

// Filled in by its own feature; the registry needs the type now.
class EffectsManager : public engine::Component {
public:
};

}  // namespace Effects_Systems
