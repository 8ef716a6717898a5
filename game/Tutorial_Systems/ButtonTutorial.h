#pragma once
// The first-run hint: a touch icon on the tutorial upgrade button until it is pressed once.
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Tutorial_Systems {

class ButtonTutorial : public engine::Component {
public:
    static constexpr const char* TouchTutorialKey = "TouchTutorialCompleted-0001547861455465";

    bool isTutorialCompleted = false;
    engine::Ref<engine::RectTransform> uiTouchIcon{"uiTouchIcon"};
    engine::Ref<engine::Button> upgradeBtn{"upgradeBtn"};

    void Start() override;
    void OnDisable() override;

    void SyncTouchIcon(engine::Button& button);
    void CompleteTutorial();

private:
    struct Attached {
        engine::Ref<engine::Button> button;
        int listener;
    };
    // The listeners this hint added, one per button, so it can remove exactly those.
    std::vector<Attached> attached_;
};

}  // namespace Tutorial_Systems
