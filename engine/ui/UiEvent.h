#pragma once
// The event of interface controls: listeners bound in the scene (persistent) and listeners
// added at run time. Invoking calls the persistent ones first, then the run-time ones, each
// in the order added, over a snapshot: listeners added or removed during the call take effect
// from the next call. RemoveAllListeners removes only the run-time listeners.
#include <functional>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    // A scene binding; with an owner, it is skipped (with an error) once the owner is gone.
    void AddPersistentListener(Fn fn, Object* owner = nullptr) {
        persistent_.push_back(Entry{0, std::move(fn), Ref<Object>(owner), owner != nullptr});
    }
    int AddListener(Fn fn) {
        const int id = nextId_++;
        runtime_.push_back(Entry{id, std::move(fn), Ref<Object>(), false});
        return id;
    }
    bool RemoveListener(int id) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it) {
            if (it->id == id) {
                runtime_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { runtime_.clear(); }
    void RemoveAllPersistentListeners() { persistent_.clear(); }
    int persistentListenerCount() const { return static_cast<int>(persistent_.size()); }
    int listenerCount() const { return static_cast<int>(runtime_.size()); }

    void Invoke(Args... args) const {
        if (persistent_.empty() && runtime_.empty()) return;
        std::vector<Entry> snapshot;
        snapshot.reserve(persistent_.size() + runtime_.size());
        snapshot.insert(snapshot.end(), persistent_.begin(), persistent_.end());
        snapshot.insert(snapshot.end(), runtime_.begin(), runtime_.end());
        for (const Entry& e : snapshot) {
            if (e.owned && !e.owner.IsAlive()) {
                Log::Error("An interface event listener's target has been destroyed; the listener is skipped");
                continue;
            }
            Guarded(GuardWording::kWithin, "an interface event listener", {}, [&] { e.fn(args...); });
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
        Ref<Object> owner;
        bool owned;
    };
    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    int nextId_ = 1;
};

}  // namespace engine
