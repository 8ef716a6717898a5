#pragma once
// Lets one finger drag the challenge list up and down, and pulls it back to the first or last
// line when it is dragged past either end. Dragging waits while a focus move runs.
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace Reward_Systems {

class RectTransformScroller;

class ScrollHandler : public engine::Component {
public:
    engine::Ref<engine::RectTransform> contentRect{"ScrollHandler.contentRect"};
    engine::Ref<engine::RectTransform> screenCenterPoint{"ScrollHandler.screenCenterPoint"};
    engine::Ref<engine::RectTransform> maxContentPoint{"ScrollHandler.maxContentPoint"};
    engine::Ref<engine::RectTransform> minContentPoint{"ScrollHandler.minContentPoint"};
    engine::Ref<engine::RectTransform> scrollLineStart{"ScrollHandler.scrollLineStart"};
    engine::Ref<engine::RectTransform> scrollLineEnd{"ScrollHandler.scrollLineEnd"};
    engine::Vector2 dragOffset{0, 0};
    bool isDragging = false;
    bool minIsOutOfBounds = false;
    bool maxIsOutOfBounds = false;
    bool isAutoScrolling = false;
    engine::Ref<RectTransformScroller> scroller{"ScrollHandler.scroller"};

    void Start() override;
    void Update() override;

    bool IsMinPointAboveCenter() const;
    bool IsMaxPointBelowCenter() const;

private:
    void Drag();
    void CheckEnds();
    void Focus(const engine::Ref<engine::RectTransform>& target);

    bool offsetStale_ = false;
};

}  // namespace Reward_Systems
