/*
 * Brings a chosen rectangle to the height of a centre marker by moving the whole content with it.
 * MoveParentForFocus hangs the content under a temporary rectangle at the target,
 * SmoothMoveToCenter tweens that rectangle, and EndMove gives the content back to originalParent.
 * From start to end of a move the handler's isAutoScrolling flag is up and the canvas raycaster is
 * off; EndMove reverses both.
 */
#include "game/Reward_Systems/RectTransformScroller.h"

#include <cmath>

#include "engine/core/WhileAlive.h"
#include "game/Management_Systems/References.h"
#include "game/Reward_Systems/ScrollHandler.h"

namespace Reward_Systems {

void RectTransformScroller::OnEnable() {
    if (engine::RectTransform* content = parentRect.Get()) originalParent = content->parent();
}

void RectTransformScroller::OnDisable() {
    if (engine::RectTransform* content = parentRect.Get()) engine::Tweens::Kill(*content);
    engine::Tweens::Kill(transform());
}

float RectTransformScroller::MoveDuration(float distance) const {
    // The factor comes after the clamp, so with the default limits a move lasts 0.18 to 0.9
    // seconds. For 900 units the root is 30, 30 / 1000 is raised to 0.3, and 0.6 of that is 0.18.
    return engine::Mathf::Clamp(std::sqrt(distance) / baseSpeed, minDuration, maxDuration) * DurationFactor;
}

engine::GraphicRaycaster* RectTransformScroller::Raycaster() const {
    engine::Canvas* canvas = mainCanvas.Get();
    return canvas ? canvas->GetComponent<engine::GraphicRaycaster>() : nullptr;
}

void RectTransformScroller::MoveParentForFocus(engine::RectTransform* target) {
    engine::RectTransform* content = parentRect.Get();
    if (!target || !content) return;
    // Two moves would fight over the content; the first one lands where it was going.
    if (move_.IsActive()) move_.Complete();
    // Raised only after the earlier move has been ended, because EndMove lowers the same flag.
    if (ScrollHandler* handler = scrollHandler.Get()) handler->isAutoScrolling = true;
    // Taken on enable; a scroller whose panel never showed yet uses the content's parent.
    if (!originalParent) originalParent = content->parent();
    engine::GameObject* temp =
        gameObject().runtime().CreateGameObjectWith<engine::RectTransform>("TempRect", originalParent.Get());
    auto* tempRect = static_cast<engine::RectTransform*>(&temp->transform());
    engine::Vector3 corners[4];
    target->GetWorldCorners(corners);
    // The mean of two opposite corners is the target's centre, wherever its pivot lies.
    tempRect->SetPosition((corners[0] + corners[2]) * 0.5f);
    tempRect->SetLocalScale({1, 1, 1});
    tempRect->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    // The content must keep its world place here, or the list would jump before the slide begins.
    content->SetParent(tempRect, true);
    SmoothMoveToCenter(tempRect);
}

void RectTransformScroller::SmoothMoveToCenter(engine::RectTransform* tempRect) {
    if (!tempRect) return;
    engine::Tweens::Kill(*tempRect);
    if (engine::GraphicRaycaster* ray = Raycaster()) ray->SetEnabled(false);
    // Both heights are local, so the marker has to share the temporary rectangle's parent space
    // for the two to line up.
    const float endHeight = screenCenterRect->localPosition().y;
    const float distance = std::fabs(endHeight - tempRect->localPosition().y);
    engine::Ref<engine::RectTransform> temp(tempRect);
    move_ = engine::Tweens::LocalMoveY(*tempRect, endHeight, MoveDuration(distance))
                .SetEase(Management_Systems::References::GetTransformCurve())
                .OnComplete(engine::WhileAlive(
                    this, [temp](RectTransformScroller& scroller) { scroller.EndMove(temp.Get()); }));
}

void RectTransformScroller::EndMove(engine::RectTransform* tempRect) {
    // The content has to leave the temporary rectangle before that is destroyed, or it would be
    // destroyed along with it.
    if (engine::RectTransform* content = parentRect.Get()) content->SetParent(originalParent.Get(), true);
    if (engine::GraphicRaycaster* ray = Raycaster()) ray->SetEnabled(true);
    if (ScrollHandler* handler = scrollHandler.Get()) handler->isAutoScrolling = false;
    if (tempRect) engine::Destroy(&tempRect->gameObject());
}

}  // namespace Reward_Systems
