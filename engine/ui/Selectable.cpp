/*
 * Tracks pointer state for controls, tints their graphic to match, and turns clicks and drags into
 * events. Pointer handlers only set flags; LateUpdate derives the state from them each frame and
 * fades the tint towards its colour, so a change of interactability needs no notification. Slider
 * changes go through Set, which clamps, moves the visuals and then raises the event. Dragging
 * converts the pointer to a fraction of the track and ends in that same path.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Format.h"
#include "engine/ui/Canvas.h"

namespace engine {

// ---- Selectable ----

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

// The order decides: Disabled wins over any pointer state. A press that leaves the control shows
// Normal, but pointerDown_ stays set, so coming back shows Pressed again.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Flags from before the control was disabled may be stale, so it starts afresh and takes its
    // colour without a fade.
    pointerDown_ = pointerInside_ = false;
    ApplyTint(true);
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->SetTint(Color::White());
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    Color target = colors.normalColor;
    switch (currentState()) {
        case State::Normal: target = colors.normalColor; break;
        case State::Highlighted: target = colors.highlightedColor; break;
        case State::Pressed: target = colors.pressedColor; break;
        case State::Disabled: target = colors.disabledColor; break;
    }
    target = target * colors.colorMultiplier;
    if (instant || colors.fadeDuration <= 0.0f) {
        g->SetTint(target);
        to_ = target;
        fading_ = false;
        return;
    }
    // A new target starts from the tint now shown, so an interrupted fade does not jump. With a
    // duration of 0.1 and frames of 0.02, the first step already reaches t = 0.2, taking white
    // towards 0.784 to about 0.957.
    if (!(target == to_)) {
        from_ = g->tint();
        to_ = target;
        fadeElapsed_ = 0;
        fading_ = true;
    }
    if (fading_) {
        // Unscaled time lets the fade run on while game time is slowed or stopped.
        fadeElapsed_ += Time::unscaledDeltaTime();
        const float t = Mathf::Clamp01(fadeElapsed_ / colors.fadeDuration);
        g->SetTint(Lerp(from_, to_, t));
        if (t >= 1.0f) fading_ = false;
    }
}

void Selectable::LateUpdate() { ApplyTint(false); }

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    // A press counts as inside even if no enter event came before it.
    pointerInside_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Slider ----

float Slider::Clamp(float v) const {
    // A non-finite value becomes the minimum. The bounds are sorted first, so a range with min
    // above max still clamps.
    if (!std::isfinite(v)) v = min_;
    v = Mathf::Clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = static_cast<float>(RoundToInt(v));
    return v;
}

void Slider::Set(float v, bool notify) {
    const float c = Clamp(v);
    // Compares after clamping: asking for 5 when the value is already at a maximum of 1 raises
    // nothing.
    if (c == value_) return;
    value_ = c;
    // Runs before the event, so listeners find the fill and handle already moved.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
    // Needed even though Set also updates: it returns early when the value stays the same, yet
    // raising the maximum from 10 to 20 moves a value of 5 from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == whole_) return;
    whole_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so it reads as 0.
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(n))); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn(0, 0), mx(1, 1);
        if (reverse) {
            mn[axis] = 1.0f - n;
        } else {
            mx[axis] = n;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn(0, 0), mx(1, 1);
        mn[axis] = mx[axis] = reverse ? 1.0f - n : n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::DragTo(const PointerEventData& e) {
    // The pointer's place along the area the fill (or handle) moves in.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area) {
        if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->parent());
    }
    // Last resort when neither handle nor fill has a rect as parent: the slider's own rect.
    if (!area) area = dynamic_cast<RectTransform*>(&transform());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, nullptr, local)) return;
    const Rect r = area->rect();
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const float size = r.size()[axis];
    if (size <= 0.0f) return;
    // With a track from -100 to 100, a local position of 50 gives 150 / 200 = 0.75, or 0.25 once
    // reversed. Pointers beyond the track stick to its ends.
    float n = Mathf::Clamp01((local[axis] - r.min()[axis]) / size);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The override has to call the base, or the pressed state would not be recorded.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) DragTo(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) DragTo(e);
}

}  // namespace engine
