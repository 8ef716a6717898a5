#pragma once
#include "engine/core/Runtime.h"

namespace Audio_Systems {

// Filled in by its own feature; the registry needs the type now.
class AudioManager : public engine::Component {
public:
    void StopLaserLoop() {}
};

}  // namespace Audio_Systems
