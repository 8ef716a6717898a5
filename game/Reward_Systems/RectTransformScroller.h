#pragma once
// Centres a chosen line of a scrolling list: the content is put under a temporary parent at
// the target, and that parent slides to the centre marker. Interface input is off during the
// move. The move runs on game time, like the rest of the home screen (which is never left
// paused: every way into it resumes the game); a new focus first ends the running one at its target.
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Reward_Systems {

class ScrollHandler;

class RectTransformScroller : public engine::Component {
public:
    engine::Ref<engine::RectTransform> parentRect{"RectTransformScroller.parentRect"};
    engine::Ref<engine::RectTransform> screenCenterRect{"RectTransformScroller.screenCenterRect"};
    float minDuration = 0.3f;  // seconds
    float maxDuration = 1.5f;  // seconds
    float baseSpeed = 1000;
    engine::Ref<engine::Transform> originalParent{"RectTransformScroller.originalParent"};
    engine::Ref<ScrollHandler> scrollHandler{"RectTransformScroller.scrollHandler"};
    engine::Ref<engine::Canvas> mainCanvas{"RectTransformScroller.mainCanvas"};

    // The share of the clamped duration a move takes.
    static constexpr float DurationFactor = 0.6f;

    void OnEnable() override;
    void OnDisable() override;

    void MoveParentForFocus(engine::RectTransform* target);
    void SmoothMoveToCenter(engine::RectTransform* tempRect);

    // Seconds a move over `distance` units takes.
    float MoveDuration(float distance) const;
    bool moving() const { return move_.IsActive(); }

private:
    void EndMove(engine::RectTransform* tempRect);
    engine::GraphicRaycaster* Raycaster() const;

    engine::Tween move_;
};

}  // namespace Reward_Systems
