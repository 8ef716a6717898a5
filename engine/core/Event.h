#pragma once
// Multicast events. Listeners are called in the order they were added, over a snapshot, so a
// listener may add or remove listeners (also itself) while the event is raised. A listener
// bound to an owner object is skipped once that object is destroyed.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Object.h"

namespace engine {

using ListenerId = int;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) { return AddEntry(std::move(fn), nullptr); }
    ListenerId AddListener(Object& owner, Fn fn) { return AddEntry(std::move(fn), &owner); }
    bool RemoveListener(ListenerId id) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == listeners_.end()) return false;
        listeners_.erase(it);
        return true;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    bool HasListeners() const {
        return std::any_of(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.Alive(); });
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (e.Alive()) Guarded(GuardWording::kWithin, "an event listener", {}, [&] { e.fn(args...); });
        }
    }

private:
    struct Entry {
        ListenerId id;
        Fn fn;
        Ref<Object> owner;
        bool owned;
        bool Alive() const { return !owned || owner.IsAlive(); }
    };
    ListenerId AddEntry(Fn fn, Object* owner) {
        ListenerId id = nextId_++;
        listeners_.push_back(Entry{id, std::move(fn), Ref<Object>(owner), owner != nullptr});
        return id;
    }
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
