#pragma once
#include "engine/core/Runtime.h"

namespace Audio_Systems {

// Filled in by its own feature; the registry needs the type now.
class BgMusicManager : public engine::Component {
public:
};

}  // namespace Audio_Systems
