#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine each frame.
//
//   Routine Spawner::SpawnLoop(float delay) {
//       while (true) { Spawn(); co_await WaitForSeconds(delay); }
//   }
//   StartCoroutine(SpawnLoop(0.5f));
//
// Write routines as member functions taking parameters by value: a lambda coroutine's
// captures dangle once the lambda is gone.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
struct RoutineEntry;

struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, While, Routine };
    Kind kind = Kind::None;
    double target = 0;        // the time to reach, for the two kinds of seconds
    std::uint64_t frame = 0;  // the frame the wait began in; it never resumes in that frame
    std::function<bool()> condition;
    std::uint64_t routineId = 0;  // for waiting on another started routine
};

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<promise_type> parent;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block cache (BlockCache.h): a routine started every kill allocates none.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine runs it as a part of the caller until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A started routine; can be stopped later, also after it has ended.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }
    // co_await handle: waits until that routine has ended.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle caller) const noexcept;
    void await_resume() const noexcept {}

private:
    std::uint64_t id_ = 0;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame, also while paused.
detail::WaitAwaiter NextFrame();
// Waits N seconds of game time (frozen while the time scale is 0); N <= 0 resumes next frame.
detail::WaitAwaiter WaitForSeconds(float seconds);
// Waits N seconds of real time.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// Checked each frame.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

struct RoutineEntry {
    std::uint64_t id = 0;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;
    RoutineWait wait;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    bool released = false;  // its owner's count no longer includes it
};

class RoutineScheduler {
public:
    ~RoutineScheduler();
    Coroutine Start(Component& owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(Component& owner);
    bool IsRunning(std::uint64_t id) const;
    // Resumes every routine whose wait is over, in the order they were started.
    void Run(std::uint64_t frame, double gameTime, double realTime);
    std::size_t Count() const;
    void Clear();

    static RoutineScheduler* current;

private:
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::vector<std::unique_ptr<RoutineEntry>> spare_;  // finished entries, reused by Start
    std::uint64_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace engine
