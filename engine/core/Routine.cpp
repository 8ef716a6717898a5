/*
 * Runs coroutines in steps on behalf of components. Start gives a routine an entry and runs its
 * first step at once; later steps come from Run, which resumes an entry when its wait is over. A
 * co_await inside a routine reaches that entry through the promise and leaves its wait there, then
 * control falls back to Resume. Routines awaited directly share the caller's entry, whose leaf is
 * the innermost frame to resume. Ended entries stay in the list until the end of Run, so
 * references and indexes hold while steps run.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/BlockCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

RoutineScheduler* RoutineScheduler::current = nullptr;

namespace {
RoutineWait MakeWait(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    return w;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return detail::CachedAllocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { detail::CachedFree(frame, size); }

// An ended part passes control straight to its parent within the same step. If the entry was
// stopped, the parent must not go on, so control returns to Resume, which destroys the whole
// chain. Only a frame without a parent marks the entry finished.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent && p.entry && !p.entry->stopped) {
        p.entry->leaf = p.parent;
        return p.parent;
    }
    if (p.entry && !p.parent) p.entry->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Thrown again inside the guard, so that a step's failure is logged like any other call's.
    try {
        Guarded(GuardWording::kBare, "a routine", {}, [] { throw; });
    } catch (...) {
        Log::Error("unknown error in a routine");
    }
    // The whole routine ends, not only the part that failed.
    if (entry) entry->stopped = true;
}

// The awaited routine has not run yet, as it suspends at its start; returning its handle starts it
// now. It takes over the caller's entry, so its own waits land where Run looks.
std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    promise_type& p = handle_.promise();
    p.parent = caller;
    p.entry = caller.promise().entry;
    if (p.entry) p.entry->leaf = handle_;
    return handle_;
}

// Id 0 or no current scheduler counts as ended, so awaiting such a handle does not suspend.
bool Coroutine::IsRunning() const {
    return id_ != 0 && RoutineScheduler::current && RoutineScheduler::current->IsRunning(id_);
}

void Coroutine::await_suspend(Routine::Handle caller) const noexcept {
    RoutineEntry* entry = caller.promise().entry;
    if (!entry) return;
    entry->wait = RoutineWait{};
    entry->wait.kind = RoutineWait::Kind::Routine;
    entry->wait.routineId = id_;
    entry->wait.frame = Time::frameCount();
}

void detail::WaitAwaiter::await_suspend(Routine::Handle caller) noexcept {
    RoutineEntry* entry = caller.promise().entry;
    if (!entry) return;
    wait.frame = Time::frameCount();
    // Until here target holds a duration; it becomes a point in time when the wait begins.
    // WaitForSeconds(0.5f) awaited at game time 10.0 gives 10.5.
    if (wait.kind == RoutineWait::Kind::GameSeconds) wait.target += Time::timeAsDouble();
    if (wait.kind == RoutineWait::Kind::RealSeconds) wait.target += Time::unscaledTimeAsDouble();
    entry->wait = std::move(wait);
}

detail::WaitAwaiter NextFrame() { return {MakeWait(RoutineWait::Kind::NextFrame)}; }

detail::WaitAwaiter WaitForSeconds(float seconds) {
    RoutineWait w = MakeWait(RoutineWait::Kind::GameSeconds);
    w.target = seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineWait w = MakeWait(RoutineWait::Kind::RealSeconds);
    w.target = seconds;
    return {std::move(w)};
}

// The condition is first called by Run in a later frame, so one that already holds still costs a
// frame.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w = MakeWait(RoutineWait::Kind::Until);
    w.condition = std::move(condition);
    return {std::move(w)};
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    RoutineWait w = MakeWait(RoutineWait::Kind::While);
    w.condition = std::move(condition);
    return {std::move(w)};
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        // The root frame owns the Routine objects it awaits, so destroying it frees the nested
        // frames too.
        if (e->root) e->root.destroy();
        e->root = {};
    }
    entries_.clear();
}

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!owner.isActiveAndEnabled()) {
        Log::Error("Coroutine couldn't be started because the component on '{0}' is inactive", owner.name());
        return Coroutine{};
    }
    Routine::Handle h = routine.Release();
    if (!h) return Coroutine{};
    std::unique_ptr<RoutineEntry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<RoutineEntry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
        *entry = RoutineEntry{};
    }
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->ownerRaw = &owner;
    entry->root = h;
    entry->leaf = h;
    h.promise().entry = entry.get();
    RoutineEntry& e = *entry;
    entries_.push_back(std::move(entry));
    // Counted before the first step, since that step may call StopAll, which returns early on a
    // count of 0, or may end and lower the count.
    ++owner.routineCount;
    Resume(e);
    return Coroutine(e.id);
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    e.running = true;
    // Cleared before the step, because the step writes its next wait here.
    e.wait = RoutineWait{};
    e.leaf.resume();
    e.running = false;
    if (e.finished || e.stopped || e.root.done()) Finish(e);
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (e.root) {
        // The handle is taken out first: destroying the frame runs the destructors of its locals,
        // and one that stops this routine again must not destroy it twice. The released flag
        // likewise keeps the owner's count from dropping twice.
        Routine::Handle root = e.root;
        e.root = {};
        root.destroy();
    }
    if (!e.released) {
        e.released = true;
        if (Component* c = e.owner.Get()) --c->routineCount;
    }
    // Both flags together mean that Finish is through. One alone can occur during a step: finished
    // from the final suspend, stopped from Stop or an exception.
    e.finished = true;
    e.stopped = true;
    e.wait = RoutineWait{};
    dirty_ = true;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    for (auto& e : entries_) {
        if (e->id != id) continue;
        if (e->finished && e->stopped) return;
        // A coroutine may be destroyed only while suspended, so a routine that stops itself is
        // marked here and ended by Resume.
        if (e->running) {
            e->stopped = true;  // ends once it suspends
        } else {
            Finish(*e);
        }
        return;
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.routineCount <= 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.ownerRaw != &owner || (e.finished && e.stopped)) continue;
        if (e.running) {
            e.stopped = true;
        } else {
            Finish(e);
        }
    }
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    for (const auto& e : entries_) {
        if (e->id == id) return !(e->finished && e->stopped) && e->root && !e->root.done();
    }
    return false;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !(e->finished && e->stopped); }));
}

void RoutineScheduler::Run(std::uint64_t frame, double gameTime, double realTime) {
    constexpr double tolerance = kTimeTolerance;
    // Goes by index and reads the size anew, as a step may start routines and grow the list. Those
    // are reached in this pass too, but a wait begun in frame 7 is not ready while frame is 7.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.finished && e.stopped) continue;
        if (e.running) continue;
        if (!e.owner.IsAlive()) {
            Finish(e);
            continue;
        }
        const RoutineWait& w = e.wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame: ready = frame > w.frame; break;
            case RoutineWait::Kind::GameSeconds: ready = frame > w.frame && gameTime + tolerance >= w.target; break;
            case RoutineWait::Kind::RealSeconds: ready = frame > w.frame && realTime + tolerance >= w.target; break;
            case RoutineWait::Kind::Until:
            case RoutineWait::Kind::While:
                if (frame > w.frame) {
                    bool holds = true;
                    auto check = [&] { holds = w.condition(); };
                    // A condition that throws ends its routine.
                    if (w.condition && !Guarded(GuardWording::kBare, "a routine's wait", {}, check)) {
                        Finish(e);
                        continue;
                    }
                    ready = w.kind == RoutineWait::Kind::Until ? holds : !holds;
                }
                break;
            // Has no frame test: if the awaited routine ended earlier in this pass, the waiter
            // goes on in the same frame.
            case RoutineWait::Kind::Routine: ready = !IsRunning(w.routineId); break;
        }
        if (ready) Resume(*entries_[i]);
    }
    if (dirty_) {
        // Ended entries go to the spares for the next Start; the others keep their order.
        std::size_t kept = 0;
        // With A, B, C and B ended, B goes to the spares, C moves to index 1 and the resize drops
        // the emptied tail. A is moved onto itself, which unique_ptr allows.
        for (auto& e : entries_) {
            if (e->finished && e->stopped && !e->running) {
                spare_.push_back(std::move(e));
            } else {
                entries_[kept++] = std::move(e);
            }
        }
        entries_.resize(kept);
        dirty_ = false;
    }
}

}  // namespace engine
