/*
 * Turns the first touch into a height for the content, then checks whether an end marker has
 * crossed the screen's centre. A crossing asks the RectTransformScroller to centre the first or
 * last line. The scroller holds isAutoScrolling up for the length of its move, and Drag leaves the
 * content where it is meanwhile.
 */
#include "game/Reward_Systems/ScrollHandler.h"

#include "engine/input/Input.h"
#include "game/Reward_Systems/RectTransformScroller.h"

namespace Reward_Systems {

namespace {

// The mean height of a marker's four world corners.
float CentreHeight(const engine::RectTransform& rect) {
    // Averaging all four corners gives the centre's height whatever the marker's pivot or size.
    engine::Vector3 corners[4];
    rect.GetWorldCorners(corners);
    return (corners[0].y + corners[1].y + corners[2].y + corners[3].y) * 0.25f;
}

}  // namespace

void ScrollHandler::Start() {
    if (!scroller) scroller = engine::FindFirstObjectByType<RectTransformScroller>(true);
}

void ScrollHandler::Update() {
    if (!contentRect) return;
    Drag();
    CheckEnds();
}

void ScrollHandler::Drag() {
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            isDragging = true;
            // The gap between content and finger is kept for the whole drag: content at 100 and a
            // touch at 400 give -300, so a finger moved to 450 puts the content at 150.
            dragOffset = engine::ToVector2(contentRect->localPosition()) - touch.position;
            // During a focus the content sits under its temporary parent: the offset is taken
            // again once it is back, or the list would jump away from the finger.
            offsetStale_ = isAutoScrolling;
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            // The finger may stay down through a focus move; its drag resumes afterwards without a
            // new touch.
            if (!isDragging || isAutoScrolling) break;
            if (offsetStale_) {
                dragOffset = engine::ToVector2(contentRect->localPosition()) - touch.position;
                offsetStale_ = false;
            }
            // Only the height follows the finger; the content's x and z are held at 0.
            contentRect->SetLocalPosition({0, touch.position.y + dragOffset.y, 0});
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled: isDragging = false; break;
    }
}

bool ScrollHandler::IsMinPointAboveCenter() const {
    return CentreHeight(*minContentPoint) > CentreHeight(*screenCenterPoint);
}

bool ScrollHandler::IsMaxPointBelowCenter() const {
    return CentreHeight(*maxContentPoint) < CentreHeight(*screenCenterPoint);
}

void ScrollHandler::CheckEnds() {
    if (IsMinPointAboveCenter()) {
        // One crossing asks for one focus. Without the flag, each frame spent past the end would
        // start the move anew; it drops once the marker is back on its own side.
        if (minIsOutOfBounds) return;
        minIsOutOfBounds = true;
        Focus(scrollLineStart);
    } else {
        minIsOutOfBounds = false;
    }
    if (IsMaxPointBelowCenter()) {
        if (maxIsOutOfBounds) return;
        maxIsOutOfBounds = true;
        Focus(scrollLineEnd);
    } else {
        maxIsOutOfBounds = false;
    }
}

void ScrollHandler::Focus(const engine::Ref<engine::RectTransform>& target) {
    if (RectTransformScroller* s = scroller.Get()) s->MoveParentForFocus(target.Get());
}

}  // namespace Reward_Systems
