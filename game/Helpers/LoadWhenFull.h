#pragma once
// The end of the loading bar: a short beat once the bar is full, then the loading screen's
// next scene.
#include "engine/core/Runtime.h"

namespace Helpers {

class LoadingScreen;

class LoadWhenFull : public engine::Component {
public:
    static constexpr float Beat = 0.3f;  // seconds of game time on the full bar
    engine::Ref<LoadingScreen> screen{"screen"};

    void Start() override;
    void OnDestroy() override;

private:
    void OnValue(float value);
    engine::Routine LoadAfterBeat();
    int listener_ = 0;
    bool full_ = false;
};

}  // namespace Helpers
