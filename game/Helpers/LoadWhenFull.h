#pragma once
// The end of the loading bar: a short beat on the full bar, then the loading screen's next
// scene.
#include "engine/core/Runtime.h"

namespace Helpers {

class LoadingScreen;

class LoadWhenFull : public engine::Component {
public:
    static constexpr float Beat = 0.3f;  // seconds of game time on the full bar
    engine::Ref<LoadingScreen> screen{"screen"};

    void Start() override;

private:
    engine::Routine Wait();
};

}  // namespace Helpers
