#pragma once
// Controls that take the pointer: Selectable (interactable state and colour tint), Button
// (click event) and Slider (a value between a minimum and a maximum).
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of real time
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition : std::uint8_t { None, ColorTint };
    enum class State : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Tinted by the transition; the graphic on the same object when left empty.
    Ref<Graphic> targetGraphic{"targetGraphic"};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    State currentState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void ApplyTint(bool instant);
    bool pointerInside_ = false;
    bool pointerDown_ = false;

private:
    bool interactable_ = true;
    Color from_ = Color::White();
    Color to_ = Color::White();
    float fadeElapsed_ = 0;
    bool fading_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    // Raises onClick when the button is active and interactable.
    void OnPointerClick(PointerEventData& e) override;
    // The same as a click, from code.
    void Press();
};

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect{"fillRect"};
    Ref<RectTransform> handleRect{"handleRect"};
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool v);
    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged only on a real change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Puts the fill and handle where the value says.
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    void DragTo(const PointerEventData& e);
    float Clamp(float v) const;
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
