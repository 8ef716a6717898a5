#pragma once
// The battle intro: brings city, shields and ship to their places, shows the day panel,
// then releases the fire lock and starts the wave.
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Helpers {

class PlayerObjectsTweener : public engine::Component {
public:
    engine::Ref<engine::Transform> cityTransform{"cityTransform"};
    engine::Vector3 endScaleCity{1, 1, 1};
    engine::Vector3 endPosCity{0, 0, 0};
    engine::Ref<engine::Transform> shipTransform{"shipTransform"};
    engine::Vector3 endScaleShip{1, 1, 1};
    engine::Vector3 endPosShip{0, 0, 0};
    engine::Ref<engine::Transform> shieldTransform{"shieldTransform"};
    engine::Vector3 endScaleShield{1, 1, 1};
    engine::Vector3 endPosShield{0, 0, 0};
    engine::Ref<engine::CanvasGroup> panelGroup{"panelGroup"};
    float duration = 0.0f;
    float fadeInDuration = 0.5f;
    float visibleDuration = 2.0f;
    float fadeOutDuration = 0.5f;
    float shipMoveDuration = 1.0f;
    bool alreadyDone = false;
    engine::Sequence currentSequence;
    // Raised when the shield row stands in its battle place: on each step of the zoom intro's
    // row move that leaves it within a thousandth of a unit of it, at once in the snap intro.
    engine::Event<> OnShieldsInPlace;

    void Start() override;
    void OnDisable() override { KillCurrentSequence(); }
    void OnDestroy() override { KillCurrentSequence(); }

    void ZoomIn();
    void HardIn();
    void KillCurrentSequence();

private:
    engine::Routine HandleFadeSequence();
};

}  // namespace Helpers
