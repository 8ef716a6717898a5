#pragma once
#include "engine/core/Runtime.h"

namespace Sectors_System {

// Filled in by its own feature; the registry needs the type now.
class SectorManager : public engine::Component {
public:
};

}  // namespace Sectors_System
