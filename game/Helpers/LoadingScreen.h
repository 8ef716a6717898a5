#pragma once
// The simulated loading screen: the slider and "LOADING...{0}%" fill over a random duration;
// the next scene loads only when the scene asks for it (LoadHomeScene).
#include <string>

#include "engine/core/Runtime.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Helpers {

class LoadingScreen : public engine::Component {
public:
    engine::Ref<engine::Slider> loadingSlider{"loadingSlider"};
    engine::Ref<engine::Text> loadingText{"loadingText"};
    float minLoadingDuration = 0;  // seconds
    float maxLoadingDuration = 0;
    float randomDuration = 0;
    int sceneIndexToLoad = 0;

    void Start() override;
    engine::Routine FakeLoading();
    void LoadHomeScene();

    // "LOADING...{0}%" for a progress in [0, 1], the percentage rounded half to even.
    static std::string ProgressText(float progress);
};

}  // namespace Helpers
