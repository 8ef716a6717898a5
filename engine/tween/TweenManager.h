#pragma once
// The tween manager: one per runtime, run in the frame's tween phase. Game code goes through
// Tween, Sequence and Tweens:: (Tween.h); this header is for the engine and its tests.
//
// Records live in fixed-size chunks, so their addresses never move while a callback runs and
// creates more tweens. A killed record gets a new generation at once (its handles go dead) and
// is cleared at the end of the pass, when no callback of it can still be running.
//
// The runtime owns its manager and destroys it after its last object. Handles and routine
// waits know the manager by its slot and generation in the object table, as a Ref does, so
// once it is gone they read as ended, like a dead tween's.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

namespace detail {

inline constexpr std::uint32_t kNoTween = 0xffffffffu;

struct SequenceItem {
    float at = 0;                    // start on the sequence's timeline
    float span = 0;                  // the child's delay plus all its loops; 0 for a callback
    float last = -1;                 // the child's position when last applied; -1: not reached
    std::uint32_t child = kNoTween;  // kNoTween for a callback
    std::function<void()> callback;
};

struct SequenceData {
    std::vector<SequenceItem> items;  // by start time; equal times in the order added
    float lastStart = 0;              // where Join puts the next item
    float playhead = -1;              // timeline time applied last; -1: before the start
};

struct TweenRecord {
    enum class State : std::uint8_t { Free, Alive, Dead };

    // Read every frame.
    std::uint32_t generation = 1;
    std::uint32_t slot = 0;
    State state = State::Free;
    TweenValueKind kind = TweenValueKind::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool paused = false;
    bool realTime = false;
    bool targeted = false;
    bool hasUpdate = false;
    bool relative = false;
    bool fromSet = false;             // From() fixed both ends
    bool angles = false;              // Euler angles, each axis the short way
    std::uint32_t parent = kNoTween;  // the owning sequence
    int loops = 1;                    // -1: endless
    int loop = 0;                     // the loop playing
    float local = 0;                  // seconds into it
    float delay = 0;
    float delayElapsed = 0;
    float duration = 0;
    Vector4 start{0.0f}, end{0.0f}, change{0.0f};
    Ref<Object> target;
    TweenSetter set;
    std::unique_ptr<AnimationCurve> curve;
    std::unique_ptr<SequenceData> sequence;
    // Read now and then.
    const GameObject* targetObject = nullptr;  // the target's object, for Kill(gameObject); compared only
    TweenGetter get;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
};

}  // namespace detail

class TweenManager final : public Subsystem, public Object {
public:
    using Record = detail::TweenRecord;
    enum class AddMode { Append, Join, Insert, Prepend };

    // Creates the runtime's manager, kept by the runtime and run in its tween phase; calling it
    // again returns the same one.
    static TweenManager& Install(Runtime& runtime);
    // The current runtime's manager, installed on first use; null (after logging) with no runtime.
    static TweenManager* Current();

    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    const std::string& name() const override;
    void Run(FramePhase phase, float dt) override;
    const char* subsystemName() const override { return "Tweens"; }
    // Kills the tweens whose targets are gone; a load that leaves no object at all (also the
    // runtime's end) kills every tween, quietly.
    void OnSceneUnloaded() override;

    int ActiveCount() const;
    std::size_t Capacity() const { return capacity_; }

    // ---- for the handles and Tweens::
    Record* Live(std::uint32_t slot, std::uint32_t generation);
    static Record* RecordOf(const detail::TweenHandle& handle);
    bool IsActive(std::uint32_t slot, std::uint32_t generation);
    // A live top-level record that may still be changed; warns (naming `what`) for a nested one.
    static Record* Editable(const detail::TweenHandle& handle, const char* what);
    Tween CreateTween(detail::TweenValueKind kind, detail::TweenGetter get, detail::TweenSetter set, const Vector4& end,
                      float duration);
    Sequence CreateSequence();
    Tween CreateDelayedCall(float seconds, std::function<void()> fn, Object* owner, bool realTime);
    void SetTarget(Record& record, Object* target);
    void From(Record& record, bool relative);
    void Kill(const detail::TweenHandle& handle, bool complete);
    int KillTarget(const Object& target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object& target);
    void AddToSequence(const detail::TweenHandle& sequence, const detail::TweenHandle& child, AddMode mode, float at);
    void AddInterval(const detail::TweenHandle& sequence, float seconds, bool prepend);
    void AddCallback(const detail::TweenHandle& sequence, std::function<void()> fn, bool append, float at);

private:
    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    explicit TweenManager(Runtime& runtime);
    Record& At(std::uint32_t slot) { return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
    const Record& At(std::uint32_t slot) const { return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
    detail::TweenManagerId Id() const { return {slot(), detail::ObjectTable::Generation(slot())}; }
    Record& Allocate();
    Record& Top(Record& r);
    void Sweep();

    void Step(Record& r, float gameDt, float realDt);
    bool Begin(Record& r);
    void Advance(Record& r, float dt);
    void Seek(Record& r, int loop, float local, bool callbacks);
    void Apply(Record& r, bool callbacks);
    void GotoTimeline(Record& s, float to, bool callbacks);
    void Drive(Record& c, float p, float prev, float span, bool forward, bool callbacks);
    void Finish(Record& r);
    void CompleteRecord(Record& r);
    void KillRecord(Record& r, bool callbacks);
    template <class Match>
    int KillMatching(Match matches, bool complete);
    Record* SequenceForEdit(const detail::TweenHandle& handle, const char* what);

    // Runs user code; an exception is logged and kills the tween (its top sequence) quietly.
    template <class F>
    bool Guarded(Record& r, const char* where, F&& f);
    void Invoke(Record& r, std::function<void()>& fn, const char* where);

    Runtime* runtime_;
    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::uint32_t capacity_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // top-level records in creation order (dead ones until the sweep)
    std::vector<std::uint32_t> dead_;    // killed records waiting to be cleared
    int depth_ = 0;                      // > 0 while a pass or a callback runs: no clearing then
    bool compact_ = false;               // active_ holds records that went into sequences
};

}  // namespace engine
