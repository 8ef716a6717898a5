#pragma once
// Pointer events for the interface. The EventSystem reads the frame's first touch (the mouse
// acts as touch 0) and sends the events to the topmost raycast target under it, or rather to
// the first component on that object or above it that handles the event.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputScript.h"

namespace engine {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Vector2 screenPosition{0, 0};
    int sortingOrder = 0;
};

struct PointerEventData {
    int pointerId = 0;            // the touch's finger id (the mouse is 0 too)
    Vector2 position{0, 0};       // pixels from the bottom-left of the screen
    Vector2 delta{0, 0};          // since the previous frame
    Vector2 pressPosition{0, 0};  // where the press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;  // the object under the pointer
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerDrag = nullptr;   // the object being dragged
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The first active component implementing T on `object` or its ancestors, or null.
template <class T>
T* FindEventHandler(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (auto* h = dynamic_cast<T*>(c.get()); h && c->isActiveAndEnabled()) return h;
        }
    }
    return nullptr;
}
// The object that handles T for `object` (see FindEventHandler), or null.
template <class T>
GameObject* FindEventHandlerObject(GameObject* object) {
    T* h = FindEventHandler<T>(object);
    return h ? &dynamic_cast<Component*>(h)->gameObject() : nullptr;
}

class EventSystem : public Component {
public:
    // Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10.0f;

    // The enabled event system that routes input (the last one enabled), or null.
    static EventSystem* current();

    // Every raycast target under `screenPoint`, topmost first: higher canvas sorting order,
    // then later in the hierarchy (a later sibling or a child above its parent).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
    // Whether the pointer (the first touch, else the mouse) is over a raycast target.
    bool IsPointerOverGameObject() const;

    // A press and release on `target` at its rect centre, sent at once: down, up and click go
    // to the handlers of the topmost target at that point, which must be `target` or below
    // it. Returns false (with a warning) when the object is covered or cannot take a pointer.
    bool Click(GameObject& target);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Process(Vector2 pos, bool pressed, bool released, int pointerId);
    void Hover(GameObject* now);
    void ReleasePress(bool cancelClick);
    GameObject* Topmost(Vector2 pos, RaycastResult* hit);

    PointerEventData data_;
    std::vector<Ref<GameObject>> hovered_;  // the entered chain, innermost first
    std::vector<RaycastResult> hits_;
    Ref<GameObject> press_;
    Ref<GameObject> drag_;
    Ref<GameObject> click_;
    bool pressing_ = false;
    bool touchActive_ = false;
    Vector2 lastMouse_{-1e9f, -1e9f};
};

// A scripted click: the active object named `name` in `rt`, pressed through the current event
// system (what the program gives InputScript::Start).
ScriptClick ClickByName(Runtime& rt, const std::string& name);

}  // namespace engine
