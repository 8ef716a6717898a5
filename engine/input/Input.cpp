/*
 * Collects touch and mouse events in a queue and turns them into one steady state per frame.
 * Platform and injected events only append to the queue; Run lets the feeds add theirs and then
 * calls Apply, which is where queued events reach the touches and buttons. An event that would put
 * a second change on a touch or button in the same frame is carried over, together with the later
 * events of the same finger or of the mouse. The left button can also drive touch 0, so ids for
 * real fingers are chosen around it. The static Input functions read the result from the newest
 * attached system.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr int kMouseId = -1;  // queue id shared by every mouse event, so their order holds

bool IsEdge(TouchPhase p) { return p == TouchPhase::Began || p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

InputSystem::InputSystem() = default;

// The runtime is called here through a plain pointer, so it must still exist when an attached
// input system is destroyed.
InputSystem::~InputSystem() {
    if (runtime_) runtime_->RemoveSubsystem(this);
}

InputSystem* InputSystem::Current() {
    const Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindNewestSubsystem<InputSystem>() : nullptr;
}

void InputSystem::Attach(Runtime& rt) {
    // Leaving the earlier runtime first keeps this object registered with one runtime at a time,
    // and only once when the same runtime is passed again.
    if (runtime_) runtime_->RemoveSubsystem(this);
    runtime_ = &rt;
    rt.AddSubsystem(this, {FramePhase::Input});
}

void InputSystem::SetViewport(float offsetX, float offsetY, float scale, int logicalW, int logicalH) {
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    // WindowToScreen divides by the scale, so zero, negative and NaN values are replaced by 1.
    scale_ = scale > 0.0f ? scale : 1.0f;
    viewportSet_ = true;
    logicalW_ = std::max(1, logicalW);
    logicalH_ = std::max(1, logicalH);
}

void InputSystem::SetWindowSize(int width, int height) {
    windowW_ = std::max(1, width);
    windowH_ = std::max(1, height);
}

Vector2 InputSystem::WindowToScreen(float windowX, float windowY) const {
    if (!viewportSet_) {
        if (Renderer* r = Renderer::Current()) return r->WindowToScreenPoint(windowX, windowY);
    }
    // With offset (10, 20), scale 2 and logical height 960, window point (110, 220) gives x = 50
    // and yTop = 100, so the result is (50, 860).
    const float x = (windowX - offsetX_) / scale_;
    const float yTop = (windowY - offsetY_) / scale_;
    return {x, static_cast<float>(logicalH_) - yTop};
}

// Returns the id already given to this platform finger, or, when create is set, the lowest id no
// mapped finger holds. Without create an unknown finger gives -1, which PlatformFinger takes as a
// reason to drop the event.
int InputSystem::MapFinger(std::int64_t platformFinger, bool create) {
    for (auto& [platform, ours] : fingers_) {
        if (platform == platformFinger) return ours;
    }
    if (!create) return -1;
    int id = mouseLeftQueued_ ? 1 : 0;  // touch 0 is (or is about to be) the mouse's
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
        // Leaves before the loop's increment, so id is still the free one.
        if (!taken) break;
    }
    fingers_.emplace_back(platformFinger, id);
    return id;
}

void InputSystem::PlatformFinger(std::int64_t platformId, TouchPhase phase, float normalizedX, float normalizedY) {
    Renderer* r = viewportSet_ ? nullptr : Renderer::Current();
    const Vector2 p =
        r ? r->NormalizedToScreenPoint(normalizedX, normalizedY)
          : WindowToScreen(normalizedX * static_cast<float>(windowW_), normalizedY * static_cast<float>(windowH_));
    const int id = MapFinger(platformId, phase == TouchPhase::Began);
    if (id < 0) return;
    InjectTouch(id, phase, p);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // The id is freed as soon as the end is queued, before Apply has seen it. A new finger may
        // get the same id at once; its Began then waits in Apply until the old touch has gone.
        std::erase_if(fingers_, [&](const auto& f) { return f.first == platformId; });
    }
}

void InputSystem::FocusLost() {
    // Cancels go through the queue like other events, so readers see them in the next Input phase.
    // Only queue_ grows here, which is why touches_ can be walked meanwhile.
    for (const Touch& t : touches_) InjectTouch(t.fingerId, TouchPhase::Canceled, t.position);
    for (int b = 0; b < 3; ++b) {
        if (held_[b]) InjectMouse(MouseAction::Up, mouse_, b);
    }
    fingers_.clear();
}

void InputSystem::InjectTouch(int fingerId, TouchPhase phase, Vector2 screenPos) {
    if (phase == TouchPhase::Stationary) return;  // nothing to change
    queue_.push_back(Pending{Pending::Kind::Touch, fingerId, phase, MouseAction::Move, screenPos, false});
}

void InputSystem::InjectMouse(MouseAction action, Vector2 screenPos, int button) {
    if (button < 0 || button > 2) {
        Log::Warning("InjectMouse: button {0} is not 0, 1 or 2", button);
        return;
    }
    // Updated when the event is queued, not when it is applied, so that a finger mapped before the
    // next Apply already avoids id 0.
    if (button == 0 && action != MouseAction::Move) mouseLeftQueued_ = action == MouseAction::Down;
    queue_.push_back(Pending{Pending::Kind::Mouse, button, TouchPhase::Began, action, screenPos, false});
}

void InputSystem::AddFeed(InputFeed* feed) {
    // Null and repeated feeds are ignored, so a feed runs once per frame. The pointer is not
    // owned: a feed must be removed before it is destroyed.
    if (feed && std::find(feeds_.begin(), feeds_.end(), feed) == feeds_.end()) feeds_.push_back(feed);
}

void InputSystem::RemoveFeed(InputFeed* feed) { std::erase(feeds_, feed); }

// Drops the state and the waiting events at once, so readers see no Ended or Canceled phase,
// unlike with FocusLost. Feeds, the viewport and the last mouse position stay.
void InputSystem::Reset() {
    touches_.clear();
    queue_.clear();
    carry_.clear();
    fingers_.clear();
    for (int b = 0; b < 3; ++b) held_[b] = down_[b] = up_[b] = false;
    mouseIsTouch_ = false;
    mouseLeftQueued_ = false;
}

void InputSystem::Run(FramePhase phase, float) {
    if (phase != FramePhase::Input) return;
    const std::uint64_t frame = runtime_ ? runtime_->frameCount() : Time::frameCount();
    // A feed may remove itself while running.
    for (std::size_t i = 0; i < feeds_.size(); ++i) {
        InputFeed* f = feeds_[i];
        f->Feed(*this, frame);
        // If the feed removed itself, the next one has moved into slot i and must not be skipped.
        // At i = 0 the unsigned index wraps and the loop's increment brings it back to 0.
        if (i < feeds_.size() && feeds_[i] != f) --i;
    }
    Apply();
}

// Applies one event to the touch list. True means the event is used up, even if it was ignored;
// false asks Apply to keep it for the next frame. Warnings are limited to events that did not come
// from the mouse, because the button may still release touch 0 after a cancel has removed it.
bool InputSystem::ApplyTouch(const Pending& e, std::vector<int>& changed) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    const bool inject = !e.fromMouse;
    switch (e.phase) {
        case TouchPhase::Began:
            if (it != touches_.end()) {
                if (IsEdge(it->phase)) return false;  // ended this frame: begin again next frame
                if (inject) Log::Warning("Touch {0} began while it is down; ignored", e.id);
                return true;
            }
            touches_.push_back(Touch{e.id, e.pos, {0, 0}, TouchPhase::Began, e.pos, 0, 1});
            changed.push_back(e.id);
            return true;
        case TouchPhase::Moved:
            if (it == touches_.end()) {
                if (inject) Log::Warning("Touch {0} moved while it is not down; ignored", e.id);
                return true;
            }
            if (IsEdge(it->phase)) return false;
            // Several moves in one frame add up: x going 10, 15, 12 leaves a delta of 2. A move to
            // the same place keeps the touch Stationary, so an end in the same frame can still
            // apply.
            if (e.pos != it->position) {
                it->deltaPosition += e.pos - it->position;
                it->position = e.pos;
                it->phase = TouchPhase::Moved;
            }
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (it == touches_.end()) {
                if (inject) Log::Warning("Touch {0} ended while it is not down; ignored", e.id);
                return true;
            }
            if (it->phase != TouchPhase::Stationary) return false;  // one change per frame
            it->deltaPosition = e.pos - it->position;
            it->position = e.pos;
            it->phase = e.phase;
            return true;
        case TouchPhase::Stationary: return true;
    }
    return true;
}

bool InputSystem::ApplyMouse(const Pending& e, bool (&changed)[3]) {
    std::vector<int>& scratch = changedScratch_;
    // InjectMouse lets only buttons 0 to 2 into the queue, so the arrays are indexed without a
    // check here.
    const int b = e.id;
    switch (e.action) {
        case MouseAction::Move:
            if (mouseIsTouch_) {
                Pending t{Pending::Kind::Touch, 0, TouchPhase::Moved, MouseAction::Move, e.pos, true};
                // When the touch must wait, the whole mouse event waits, so the pointer and touch
                // 0 stay in step. The state below is changed only after the touch has accepted the
                // event.
                if (!ApplyTouch(t, scratch)) return false;
            }
            mouse_ = e.pos;
            return true;
        case MouseAction::Down:
            if (held_[b]) return true;
            // A second change of this button in one frame waits: for down, up, down the first
            // applies now, the up next frame and the last down the frame after.
            if (changed[b]) return false;
            if (b == 0 &&
                std::none_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.fingerId == 0; })) {
                Pending t{Pending::Kind::Touch, 0, TouchPhase::Began, MouseAction::Down, e.pos, true};
                if (!ApplyTouch(t, scratch)) return false;
                mouseIsTouch_ = true;
            }
            held_[b] = down_[b] = changed[b] = true;
            mouse_ = e.pos;
            return true;
        case MouseAction::Up:
            if (!held_[b]) return true;
            if (changed[b]) return false;
            if (b == 0 && mouseIsTouch_) {
                Pending t{Pending::Kind::Touch, 0, TouchPhase::Ended, MouseAction::Up, e.pos, true};
                if (!ApplyTouch(t, scratch)) return false;
                mouseIsTouch_ = false;
            }
            held_[b] = false;
            up_[b] = changed[b] = true;
            mouse_ = e.pos;
            return true;
    }
    return true;
}

void InputSystem::Apply() {
    // Touches that ended last frame are gone; the rest hold still until an event moves them.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    const double now = runtime_ ? runtime_->unscaledTime() : Time::unscaledTimeAsDouble();
    const float dt = static_cast<float>(now - lastTime_);
    lastTime_ = now;
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
        t.deltaTime = dt;
    }
    for (int b = 0; b < 3; ++b) down_[b] = up_[b] = false;

    // Each touch and button changes at most once per frame (so a tap inside one frame is still
    // seen as a began and an ended); what cannot apply now waits, keeping its order.
    std::vector<Pending> events;
    // Carried events are older than the queued ones and so go first. The swap also empties carry_,
    // which the loop below fills again.
    events.swap(carry_);
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    std::vector<int> deferredIds;
    std::vector<int> changed;
    bool mouseChanged[3] = {false, false, false};
    for (const Pending& e : events) {
        // Order is kept per key: once finger 2 has a waiting event, its later events wait too,
        // while finger 3 and the mouse go on.
        const int key = e.kind == Pending::Kind::Mouse ? kMouseId : e.id;
        if (std::find(deferredIds.begin(), deferredIds.end(), key) != deferredIds.end()) {
            carry_.push_back(e);
            continue;
        }
        const bool done = e.kind == Pending::Kind::Mouse ? ApplyMouse(e, mouseChanged) : ApplyTouch(e, changed);
        if (!done) {
            carry_.push_back(e);
            deferredIds.push_back(key);
        }
    }
    changedScratch_.clear();
}

// ---- Input ----

int Input::touchCount() {
    InputSystem* s = InputSystem::Current();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = InputSystem::Current();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) {
        Log::Error("Input.GetTouch({0}): index out of range (touchCount is {1})", index, touchCount());
        Touch t;
        t.phase = TouchPhase::Ended;
        return t;
    }
    return s->touches()[static_cast<std::size_t>(index)];
}

Vector3 Input::mousePosition() {
    InputSystem* s = InputSystem::Current();
    return s ? Vector3(s->mousePosition(), 0.0f) : Vector3(0, 0, 0);
}

bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->mouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->mouseButtonUp(button);
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->mouseButton(button);
}

}  // namespace engine
