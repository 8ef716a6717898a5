/*
 * Turns the frame's touch or mouse position into enter, exit, down, up, click and drag calls on
 * interface components. Update chooses the pointer source. For a touch, Process raycasts,
 * refreshes the hover chain, then starts, drags or ends a press; a mouse only refreshes the hover.
 * ReleasePress is the common end of a press, with or without a click. These steps share data_,
 * which handlers receive by reference, while the targets themselves are held as Refs between
 * frames. Click is a separate path that sends a whole press in one call with its own event data.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiGraph.h"

namespace engine {

namespace {
// Enabled event systems in the order they were enabled; the back one is current().
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

// Runs `fn` on every active component of exactly `object` that implements T.
template <class T, class F>
void Send(GameObject* object, F&& fn) {
    // Null is accepted, so callers can pass a failed handler lookup or an emptied Ref straight in.
    if (!object) return;
    // Components may be added by a handler: walk by index over the count at the start.
    const std::size_t n = object->components().size();
    // The second bound matters when a handler shrinks the list; components added meanwhile lie
    // past n and do not get this event.
    for (std::size_t i = 0; i < n && i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        auto* h = dynamic_cast<T*>(c);
        // Tested when the component's turn comes, so one that an earlier handler has just disabled
        // is skipped.
        if (!h || !c->isActiveAndEnabled()) continue;
        Runtime::Guard("a pointer event handler", [&] { fn(*h); });
    }
}
}  // namespace

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() {
    // Erasing first keeps each system in the list once and moves a re-enabled one to the back,
    // which makes it current.
    std::erase(Systems(), this);
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    // Leaves the list before any handler runs, so current() no longer names this system during the
    // up, end-drag and exit events below.
    std::erase(Systems(), this);
    // Whatever was pressed or hovered is let go, without a click.
    if (pressing_) ReleasePress(true);
    Hover(nullptr);
    touchActive_ = false;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    static thread_local std::vector<UiEntry> entries;
    CollectUiEntries(entries);
    // Walked backwards: the entry collected last becomes results.front(), which Topmost takes as
    // the hit.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->raycastable || !it->graphic->raycastTarget) continue;
        if (!it->graphic->HitTest(screenPoint)) continue;
        results.push_back(RaycastResult{&it->graphic->gameObject(), it->graphic, screenPoint, it->sortingOrder});
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

// Uses hits_ as a scratch buffer and copies the front result out, since the next raycast
// overwrites it. On a miss `hit` still gets the position, with null objects.
GameObject* EventSystem::Topmost(Vector2 pos, RaycastResult* hit) {
    RaycastAll(pos, hits_);
    if (hits_.empty()) {
        if (hit) *hit = RaycastResult{nullptr, nullptr, pos, 0};
        return nullptr;
    }
    if (hit) *hit = hits_.front();
    return hits_.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject() const {
    // Raycasts at the present position instead of reading pointerEnter, so the answer does not
    // depend on whether Update has already run this frame.
    const Vector2 pos = Input::touchCount() > 0 ? Input::GetTouch(0).position : Vector2(Input::mousePosition());
    std::vector<RaycastResult>& hits = const_cast<EventSystem*>(this)->hits_;
    RaycastAll(pos, hits);
    return !hits.empty();
}

// Sends only the difference between two chains. Going from button A to its sibling B under panel
// P, the chain changes from A, P to B, P: A gets an exit, B gets an enter, and P gets neither.
void EventSystem::Hover(GameObject* now) {
    // The entered chain is the hit object and its ancestors: leave what is no longer in it
    // (innermost first), then enter what is new (outermost first).
    static thread_local std::vector<GameObject*> chain;
    chain.clear();
    for (Transform* t = now ? &now->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
    // Set before the events go out, so exit handlers already see the object the pointer moved to.
    data_.pointerEnter = now;
    std::vector<Ref<GameObject>> old;
    old.swap(hovered_);
    auto wasHovered = [&](GameObject* g) {
        return std::any_of(old.begin(), old.end(), [g](const Ref<GameObject>& r) { return r.Get() == g; });
    };
    for (const Ref<GameObject>& r : old) {
        GameObject* g = r.Get();  // empty once destroyed
        if (!g || std::find(chain.begin(), chain.end(), g) != chain.end()) continue;
        Send<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (wasHovered(*it)) continue;
        Send<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }
    hovered_.clear();
    // Stored as Refs because an entered object may be destroyed before the next call.
    for (GameObject* g : chain) hovered_.emplace_back(g);
}

// Sends up, then click, then end drag, and clears the press state only afterwards, so handlers can
// still read pointerPress, pointerDrag and dragging. With `cancelClick` the up and end-drag events
// are still sent.
void EventSystem::ReleasePress(bool cancelClick) {
    GameObject* press = press_.Get();
    GameObject* drag = drag_.Get();
    GameObject* click = click_.Get();
    GameObject* hit = data_.pointerCurrentRaycast.gameObject;
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // The release must resolve to the same click handler as the press did. Pressing a button's
    // icon and releasing on its label counts, because both lookups climb to the button.
    if (!cancelClick && data_.eligibleForClick && click && FindEventHandlerObject<IPointerClickHandler>(hit) == click) {
        data_.clickCount = 1;
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging && drag) Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    press_ = nullptr;
    drag_ = nullptr;
    click_ = nullptr;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
    data_.eligibleForClick = false;
    pressing_ = false;
}

void EventSystem::Process(Vector2 pos, bool pressed, bool released, int pointerId) {
    // A press starts with zero delta; otherwise the jump from wherever the pointer was last seen
    // would look like movement.
    data_.delta = pressed ? Vector2(0, 0) : pos - data_.position;
    data_.position = pos;
    data_.pointerId = pointerId;
    RaycastResult hit;
    GameObject* over = Topmost(pos, &hit);
    data_.pointerCurrentRaycast = hit;
    // Hover comes first, so an object gets its enter before its down.
    Hover(over);

    if (pressed) {
        data_.pressPosition = pos;
        data_.pointerPressRaycast = hit;
        data_.eligibleForClick = true;
        data_.dragging = false;
        data_.clickCount = 0;
        GameObject* down = FindEventHandlerObject<IPointerDownHandler>(over);
        Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
        click_ = FindEventHandlerObject<IPointerClickHandler>(over);
        // With no down handler, the click handler's object owns the press and receives the up
        // event.
        press_ = down ? down : click_.Get();
        // The drag target is fixed at the press, so it keeps receiving the drag after the pointer
        // leaves it.
        drag_ = FindEventHandlerObject<IDragHandler>(over);
        data_.pointerPress = press_.Get();
        data_.pointerDrag = drag_.Get();
        pressing_ = true;
    } else if (pressing_) {
        GameObject* drag = drag_.Get();
        // Measured from the press, not per frame. With a threshold of 10, a press at (100, 100)
        // becomes a drag at (106, 108), exactly 10 pixels away.
        if (!data_.dragging && drag && Distance(pos, data_.pressPosition) >= dragThreshold) {
            data_.dragging = true;
            Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
            // When the same object owns both press and drag, the press stays eligible, and a
            // release over it still clicks.
            if (press_.Get() != drag) {
                // A drag of something else (a list under a button) takes the press away.
                Send<IPointerUpHandler>(press_.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
                data_.eligibleForClick = false;
                press_ = nullptr;
                data_.pointerPress = nullptr;
            }
        }
        // Also runs in the step that began the drag, so the movement that crossed the threshold is
        // reported.
        if (data_.dragging && drag && data_.delta != Vector2(0, 0)) {
            Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
        }
    }
    // Comes after the drag step, so the last movement is delivered before the up event.
    if (released && pressing_) ReleasePress(false);
}

void EventSystem::Update() {
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        const bool began = t.phase == TouchPhase::Began;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A touch is followed only from its Began phase; one already down when this system was
        // enabled is ignored until a new touch begins.
        if (began || touchActive_) {
            Process(t.position, began, ended && t.phase == TouchPhase::Ended, t.fingerId);
            // A cancelled touch is not passed to Process as a release, because that could click;
            // it ends here instead.
            if (t.phase == TouchPhase::Canceled && pressing_) ReleasePress(true);
            touchActive_ = !ended;
            if (ended) Hover(nullptr);
        }
        // Kept up to date during touches, so the mouse position does not count as a move once the
        // touch is over.
        lastMouse_ = Vector2(Input::mousePosition());
        return;
    }
    if (touchActive_) {
        // The touch went away without an end (input reset): let go without a click.
        if (pressing_) ReleasePress(true);
        Hover(nullptr);
        touchActive_ = false;
    }
    // A mouse without a button down only hovers.
    const Vector2 mouse = Vector2(Input::mousePosition());
    // Hover is refreshed only when the mouse moves. The far-off starting value of lastMouse_ makes
    // the first pass count as a move.
    if (mouse != lastMouse_) {
        lastMouse_ = mouse;
        data_.position = mouse;
        RaycastResult hit;
        Hover(Topmost(mouse, &hit));
    }
}

ScriptClick ClickByName(Runtime& rt, const std::string& name) {
    GameObject* target = rt.Find(name);
    if (!target) return ScriptClick::NoObject;
    EventSystem* es = EventSystem::current();
    if (!es) return ScriptClick::NoEventSystem;
    return es->Click(*target) ? ScriptClick::Landed : ScriptClick::Missed;
}

// Checks that the pointer would really reach `target`, then sends the events at once. data_,
// press_ and hovered_ are left alone, so a real press in progress keeps its state.
bool EventSystem::Click(GameObject& target) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Click on '{0}': the event system is switched off", target.name());
        return false;
    }
    auto* rt = dynamic_cast<RectTransform*>(&target.transform());
    if (!rt || !target.activeInHierarchy()) {
        Log::Warning("Click on '{0}': it is not an active interface object", target.name());
        return false;
    }
    // World x and y are used directly as screen pixels.
    const Vector3 c = rt->WorldCenter();
    const Vector2 pos(c.x, c.y);
    RaycastResult hit;
    GameObject* over = Topmost(pos, &hit);
    if (!over) {
        Log::Warning("Click on '{0}': nothing takes the pointer at its centre ({1}, {2})", target.name(), pos.x, pos.y);
        return false;
    }
    // A hit on a descendant is accepted, such as a label drawn over its button.
    if (over != &target && !over->transform().IsChildOf(&target.transform())) {
        Log::Warning("Click on '{0}': it is covered by '{1}'", target.name(), over->name());
        return false;
    }
    PointerEventData e;
    e.position = e.pressPosition = pos;
    e.pointerCurrentRaycast = e.pointerPressRaycast = hit;
    e.pointerEnter = over;
    e.eligibleForClick = true;
    GameObject* down = FindEventHandlerObject<IPointerDownHandler>(over);
    GameObject* click = FindEventHandlerObject<IPointerClickHandler>(over);
    e.pointerPress = down ? down : click;
    // Enter and exit go to the hit object alone, not to its ancestors as in Hover.
    Send<IPointerEnterHandler>(over, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    Send<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.clickCount = 1;
    Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    Send<IPointerExitHandler>(over, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    // True means the pointer reached the target; it does not promise that a handler was found.
    return true;
}

}  // namespace engine
