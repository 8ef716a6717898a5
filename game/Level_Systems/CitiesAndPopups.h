#pragma once
#include "engine/core/Runtime.h"

namespace Level_Systems {

// Filled in by its own feature; the registry needs the type now.
class CitiesAndPopups : public engine::Component {
public:
};

}  // namespace Level_Systems
