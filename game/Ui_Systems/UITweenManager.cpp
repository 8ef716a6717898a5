/*
 * Drives panel entrances from a list of rows. OnEnable kills leftover tweens, pauses the game,
 * puts each element at its offset place and starts AnimateUIElements, which waits out the delays
 * and calls TweenRow. The base class owns this sequence, while the two subclasses decide what a
 * row offsets and tweens: position alone, or position and rotation. Both measure from places
 * recorded once, so an interrupted entrance does not shift the resting layout.
 */
#include "game/Ui_Systems/UITweenManager.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Helpers/Removal.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/UiManager.h"

namespace Ui_Systems {

using Audio_Systems::SoundClipType;
using Management_Systems::References;

void UIFlyIn::OnEnable() {
    KillAllTweens();
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, SoundClipType::TweenIn);
    if (auto* gm = References::GameManager.Get()) gm->PauseGame(false);
    // Placed before the coroutine starts, so a row with a long delay waits at its offset instead
    // of showing at rest and then jumping.
    for (int row = 0; row < RowCount(); ++row) {
        if (engine::RectTransform* element = RowElement(row)) PlaceRow(row, *element);
    }
    StartCoroutine(AnimateUIElements());
}

void UIFlyIn::OnDisable() {
    KillAllTweens();
    // A panel going away with its scene is not hidden: only a control that leaves resumes.
    if (Helpers::BeingRemoved(gameObject())) return;
    auto* gm = References::GameManager.Get();
    if (gm && !OtherPausingPanelShown()) gm->ResumeGame();
}

bool UIFlyIn::OtherPausingPanelShown() const {
    // A result popup or another fly-in still on screen keeps the game paused.
    if (auto* ui = References::UiManager.Get(); ui && ui->PausingPopupShown()) return true;
    for (UIFlyIn* other : gameObject().runtime().FindObjectsByType<UIFlyIn>()) {
        // This panel is skipped because it is the one closing; its own state must not hold the
        // pause.
        if (other != this && other->isActiveAndEnabled()) return true;
    }
    return false;
}

void UIFlyIn::KillAllTweens() {
    for (const engine::Tween& t : activeTweens) t.Kill(false);
    // Also clears tweens on recorded elements that are missing from activeTweens.
    for (auto& [element, place] : originalPositions) {
        if (engine::RectTransform* e = element.Get()) engine::Tweens::Kill(*e, false);
    }
    activeTweens.clear();
}

engine::Routine UIFlyIn::AnimateUIElements() {
    for (int row = 0; row < RowCount(); ++row) {
        // A row without an element is passed over along with its delay.
        if (!RowElement(row)) continue;
        // Delays add up: 0.1, 0.2 and 0 start the rows at about 0.1, 0.3 and 0.3 s, the last two
        // in the same frame.
        if (const float delay = RowDelay(row); delay > 0) co_await engine::WaitForSecondsRealtime(delay);
        // The element may have gone during the wait.
        engine::RectTransform* element = RowElement(row);
        if (!element) continue;
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, SoundClipType::TweenInSmall);
        TweenRow(row, *element);
    }
}

// The first call for an element must come before it is offset, which PlaceRow ensures; a later
// first call would record the offset place as home. The returned reference lasts only until
// another element is recorded, as the vector may reallocate.
const engine::Vector2& UIFlyIn::RecordPosition(engine::RectTransform& element) {
    for (auto& [e, place] : originalPositions) {
        if (e.Get() == &element) return place;
    }
    originalPositions.emplace_back(engine::Ref<engine::RectTransform>(&element), element.anchoredPosition());
    return originalPositions.back().second;
}

engine::Tween UIFlyIn::MoveBack(engine::RectTransform& element) {
    // SetUpdate(true) runs the tween on real time, so it still moves while the game is paused.
    engine::Tween t =
        engine::Tweens::AnchorPos(element, RecordPosition(element), moveSpeed).SetEase(easingCurve).SetUpdate(true);
    activeTweens.push_back(t);
    return t;
}

void UITweenManager::PlaceRow(int row, engine::RectTransform& element) {
    // Added to the recorded place, not the current one: with x recorded at 100 and an offset of
    // -500, each showing starts at -400, even after a half-finished flight.
    element.SetAnchoredPosition(RecordPosition(element) + Item(row).offset);
}

void UITweenManager::TweenRow(int, engine::RectTransform& element) { MoveBack(element); }

const engine::Quaternion& UITweenerExtended::RecordRotation(engine::RectTransform& element) {
    for (auto& [e, rotation] : originalRotations) {
        if (e.Get() == &element) return rotation;
    }
    originalRotations.emplace_back(engine::Ref<engine::RectTransform>(&element), element.localRotation());
    return originalRotations.back().second;
}

void UITweenerExtended::PlaceRow(int row, engine::RectTransform& element) {
    const UITweenItemExtended& item = Item(row);
    element.SetAnchoredPosition(RecordPosition(element) + item.positionOffset);
    // The operand order matters: swapped, the offset would turn about the parent's axes.
    element.SetLocalRotation(RecordRotation(element) * engine::Euler(item.rotationOffset));
}

void UITweenerExtended::TweenRow(int, engine::RectTransform& element) {
    // Move and rotation start together but have separate durations, so either may end first.
    MoveBack(element);
    activeTweens.push_back(engine::Tweens::LocalRotateQuaternion(element, RecordRotation(element), rotationSpeed)
                               .SetEase(easingCurve)
                               .SetUpdate(true));
}

}  // namespace Ui_Systems
