#pragma once
// Panel fly-ins. Whenever its panel is shown the game pauses (where the scene has a game
// manager), the listed elements jump to offset places and fly back one row after another on
// real time; each row's delay counts from the start of the row before it. Hiding stops the
// tweens, leaves the elements where they are and resumes the game, unless another pausing
// panel still shows. There is no fly-out.
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace Ui_Systems {

struct UITweenItem {
    engine::Ref<engine::RectTransform> rectTransform{"UITweenItem.rectTransform"};  // may be empty
    engine::Vector2 offset{0, 0};  // interface units from the recorded place
    float startDelay = 0;          // seconds of real time after the row before starts
};

struct UITweenItemExtended {
    engine::Ref<engine::RectTransform> rectTransform{"UITweenItemExtended.rectTransform"};
    engine::Vector2 positionOffset{0, 0};
    engine::Vector3 rotationOffset{0, 0, 0};  // degrees, about the element's own axes
    float startDelay = 0;
};

// What the two twins share: the pause, the recorded places, the row walk and the kill.
class UIFlyIn : public engine::Component {
public:
    std::vector<engine::Tween> activeTweens;
    // Recorded the first time an element is met, never refreshed.
    std::vector<std::pair<engine::Ref<engine::RectTransform>, engine::Vector2>> originalPositions;
    float moveSpeed = 0.5f;  // seconds of each move
    engine::AnimationCurve easingCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void OnEnable() override;
    void OnDisable() override;
    void KillAllTweens();
    engine::Routine AnimateUIElements();

protected:
    virtual int RowCount() const = 0;
    virtual engine::RectTransform* RowElement(int row) const = 0;
    virtual float RowDelay(int row) const = 0;
    virtual void PlaceRow(int row, engine::RectTransform& element) = 0;
    virtual void TweenRow(int row, engine::RectTransform& element) = 0;
    const engine::Vector2& RecordPosition(engine::RectTransform& element);
    engine::Tween MoveBack(engine::RectTransform& element);

private:
    bool OtherPausingPanelShown() const;
};

// The row list and its access, the same for both twins.
template <class Row>
class UIFlyInRows : public UIFlyIn {
public:
    std::vector<Row> tweenItems;

protected:
    int RowCount() const override { return static_cast<int>(tweenItems.size()); }
    engine::RectTransform* RowElement(int row) const override { return Item(row).rectTransform.Get(); }
    float RowDelay(int row) const override { return Item(row).startDelay; }
    const Row& Item(int row) const { return tweenItems[static_cast<std::size_t>(row)]; }
};

class UITweenManager : public UIFlyInRows<UITweenItem> {
public:
    UITweenManager() { moveSpeed = 0; }  // no default: each panel sets its own

protected:
    void PlaceRow(int row, engine::RectTransform& element) override;
    void TweenRow(int row, engine::RectTransform& element) override;
};

class UITweenerExtended : public UIFlyInRows<UITweenItemExtended> {
public:
    std::vector<std::pair<engine::Ref<engine::RectTransform>, engine::Quaternion>> originalRotations;
    float rotationSpeed = 0.5f;  // seconds of each rotation

protected:
    void PlaceRow(int row, engine::RectTransform& element) override;
    void TweenRow(int row, engine::RectTransform& element) override;

private:
    const engine::Quaternion& RecordRotation(engine::RectTransform& element);
};

}  // namespace Ui_Systems
