/*
 * Plays tweens and sequences, one record each, once per frame. Run steps the top-level records:
 * Step waits out the delay, Begin fixes start and end, Advance works out loop and time, and Seek
 * and Apply write the value; for a sequence, GotoTimeline passes its time on to the children
 * through Drive. Handles carry a slot and a generation, and a kill raises the generation so that
 * they stop matching. Getters, setters and callbacks may kill or create tweens at any point, so
 * code that goes on after one checks the generation again, and slots are recycled only while
 * depth_ is 0.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

using detail::kNoTween;
using detail::TweenValueKind;
using State = detail::TweenRecord::State;

namespace {

// Float sums of frame times can stop just short of a delay or duration; within this margin they
// count as arrived.
constexpr float kTolerance = static_cast<float>(kTimeTolerance);
// A sequence crossing more loops than this in one step skips the callbacks of the ones between.
constexpr int kMaxLoopWalk = 1000;

// How a failing getter, setter or callback reads in the log.
constexpr GuardWording kTweenWording{"{0} (in {1} of a tween on '{2}')", "Tween {1} failed on '{2}': {0}"};

// Take the generation before running user code and pass it here afterwards. A kill changes both
// the state and the generation.
bool Alive(const TweenManager::Record& r, std::uint32_t generation) {
    return r.state == State::Alive && r.generation == generation;
}

// A tween without a target is not gone. The targeted flag is needed because target.Get() gives
// null both for a destroyed target and for none.
bool TargetGone(const TweenManager::Record& r) { return r.targeted && !r.target.IsAlive(); }

std::string TargetName(const TweenManager::Record& r) {
    if (Object* o = r.target.Get()) return o->name();
    return r.targeted ? "(destroyed)" : "(no target)";
}

// A curve takes precedence over the ease. Its own time range is stretched over the tween: with
// keys from 2 to 4, t = 0.25 evaluates the curve at 2.5. The result may leave 0..1.
float Progress(const TweenManager::Record& r, float t) {
    if (r.curve) {
        const AnimationCurve& c = *r.curve;
        return c.Evaluate(c.startTime() + Mathf::Clamp01(t) * (c.endTime() - c.startTime()));
    }
    return EaseValue(r.ease, t);
}

// "Adds" b to a. For rotations that is the product a * b, which turns by b about the axes of a.
Vector4 Combine(TweenValueKind kind, const Vector4& a, const Vector4& b) {
    if (kind == TweenValueKind::Quaternion) {
        return detail::PackValue(detail::UnpackValue<Quaternion>(a) * detail::UnpackValue<Quaternion>(b));
    }
    return a + b;
}

Vector4 ValueAt(const TweenManager::Record& r, float e) {
    if (r.kind == TweenValueKind::Quaternion) {
        Quaternion a = detail::UnpackValue<Quaternion>(r.start);
        Quaternion b = detail::UnpackValue<Quaternion>(r.end);
        Quaternion q = glm::slerp(a, b, e);  // unclamped: Back and Elastic overshoot
        if (r.loopType == LoopType::Incremental && r.loop > 0) {
            // step is the rotation that takes a to b. Multiplying its angle by the loop count
            // repeats it that many times, the rotational match for change * loop below.
            Quaternion step = b * glm::inverse(a);
            q = glm::angleAxis(glm::angle(step) * static_cast<float>(r.loop), glm::axis(step)) * q;
        }
        return detail::PackValue(glm::normalize(q));
    }
    Vector4 v = r.start + r.change * e;
    if (r.loopType == LoopType::Incremental) v += r.change * static_cast<float>(r.loop);
    return v;
}

// Negative, infinite and NaN times become 0 with a warning, so the playback arithmetic sees finite
// values from 0 up. A duration of 0 finishes on the first step.
float CleanDuration(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::Warning("{0}: {1} is not a valid number of seconds; using 0", what, seconds);
    return 0.0f;
}

// Keeps depth_ raised while user code may run.
struct DepthScope {
    explicit DepthScope(int& d) : depth(d) { ++depth; }
    // Runs on early returns and exceptions too; a count left raised would stop Sweep from ever
    // recycling slots.
    ~DepthScope() { --depth; }
    int& depth;
};

}  // namespace

// ---------------------------------------------------------------- installation

TweenManager::TweenManager(Runtime& runtime) : runtime_(&runtime) {}

// Can be called repeatedly: the runtime holds one manager, made on the first call and registered
// for the Tweens phase.
TweenManager& TweenManager::Install(Runtime& runtime) {
    if (TweenManager* m = runtime.Single<TweenManager>()) return *m;
    return runtime.SetSingle(std::unique_ptr<TweenManager>(new TweenManager(runtime)), {FramePhase::Tweens});
}

const std::string& TweenManager::name() const {
    static const std::string kName = "TweenManager";
    return kName;
}

// Installs the manager on first use. Without a runtime it logs an error and returns null, which
// the free functions turn into an empty handle, 0 or false.
TweenManager* TweenManager::Current() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) {
        Log::Error("Tweens: there is no engine runtime");
        return nullptr;
    }
    return &Install(*runtime);
}

// ---------------------------------------------------------------- records

TweenManager::Record& TweenManager::Allocate() {
    // Recycles here as well as in Run, so that creating and killing many tweens between frames
    // does not keep growing the storage. Sweep resets dead records, so don't hold a reference to
    // one across this call.
    if (depth_ == 0 && dead_.size() >= 64) Sweep();
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // Records live in fixed chunks and do not move when storage grows. A Record& held during a
        // callback stays valid even if that callback creates more tweens.
        if (capacity_ == chunks_.size() * kChunkSize) chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
        slot = capacity_++;
        At(slot).slot = slot;
    }
    Record& r = At(slot);
    r.state = State::Alive;
    active_.push_back(slot);
    return r;
}

// Turns a slot and generation into a record, or null if that tween has ended. The range check
// comes first because the slot may come from a raw id passed to IsActiveId.
TweenManager::Record* TweenManager::Live(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= capacity_) return nullptr;
    Record& r = At(slot);
    return Alive(r, generation) ? &r : nullptr;
}

// Null for an ended tween and for a handle whose manager is no longer there.
TweenManager::Record* TweenManager::RecordOf(const detail::TweenHandle& h) {
    TweenManager* m = h.manager_.Get();
    return m ? m->Live(h.slot_, h.generation_) : nullptr;
}

// Climbs to the outermost sequence, or returns r itself when it has no parent.
TweenManager::Record& TweenManager::Top(Record& r) {
    Record* t = &r;
    while (t->parent != kNoTween) t = &At(t->parent);
    return *t;
}

// A lost target counts as inactive at once, before the next step gets round to killing the record.
// A child also depends on the target of its outermost sequence.
bool TweenManager::IsActive(std::uint32_t slot, std::uint32_t generation) {
    Record* r = Live(slot, generation);
    return r && !TargetGone(*r) && !TargetGone(Top(*r));
}

// The gate for changes through a handle. Children of a sequence are refused, which keeps the spans
// and times the sequence worked out for them correct. Ended tweens give null without a message.
TweenManager::Record* TweenManager::Editable(const detail::TweenHandle& handle, const char* what) {
    Record* r = RecordOf(handle);
    if (r && r->parent != kNoTween) {
        Log::Warning("Tween {0}: a tween inside a sequence is controlled by its sequence", what);
        return nullptr;
    }
    return r;
}

void TweenManager::Sweep() {
    // Resetting a record destroys its functions, one of which may be running right now, so this
    // waits until no user code is on the stack.
    if (depth_ != 0 || (dead_.empty() && !compact_)) return;
    for (std::uint32_t slot : dead_) {
        Record& r = At(slot);
        const std::uint32_t generation = r.generation;
        r = Record{};
        // The generation must outlive the reset: if it started over, an old handle could match the
        // slot's next tween.
        r.generation = generation;
        r.slot = slot;
        free_.push_back(slot);
    }
    dead_.clear();
    compact_ = false;
    // Also removes tweens that joined a sequence, since the sequence drives them from then on.
    // compact_ asks for this pass when nothing has died.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](std::uint32_t s) {
                                     const Record& r = At(s);
                                     return r.state != State::Alive || r.parent != kNoTween;
                                 }),
                  active_.end());
}

// A sequence counts as one, whatever it contains.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (std::uint32_t s : active_) {
        const Record& r = At(s);
        if (r.state == State::Alive && r.parent == kNoTween && !TargetGone(r)) ++n;
    }
    return n;
}

// ---------------------------------------------------------------- creation

Tween TweenManager::CreateTween(TweenValueKind kind, detail::TweenGetter get, detail::TweenSetter set,
                                const Vector4& end, float duration) {
    // The getter is not called yet. Begin reads the start value once the delay is over, so
    // settings chained onto the new tween still apply.
    Record& r = Allocate();
    r.kind = kind;
    r.get = std::move(get);
    r.set = std::move(set);
    r.end = end;
    r.duration = CleanDuration(duration, "Tween duration");
    return Tween(Id(), r.slot, r.generation);
}

Sequence TweenManager::CreateSequence() {
    Record& r = Allocate();
    // A linear ease lets Apply pass exact times to the timeline; another ease makes the sequence
    // speed up and slow down as a whole.
    r.ease = Ease::Linear;
    r.sequence = std::make_unique<detail::SequenceData>();
    return Sequence(Id(), r.slot, r.generation);
}

// The wait is the delay and the call is OnComplete. If the owner is destroyed first, the record is
// killed without running fn; killing it with complete set runs fn straight away.
Tween TweenManager::CreateDelayedCall(float seconds, std::function<void()> fn, Object* owner, bool realTime) {
    Record& r = Allocate();
    r.delay = CleanDuration(seconds, "DelayedCall");
    r.onComplete = std::move(fn);
    r.realTime = realTime;
    SetTarget(r, owner);
    return Tween(Id(), r.slot, r.generation);
}

// For a component, the owning GameObject is noted too, so that a kill by GameObject also finds
// tweens on its components. A null target clears all three fields.
void TweenManager::SetTarget(Record& r, Object* target) {
    r.target = target;
    r.targeted = target != nullptr;
    r.targetObject = nullptr;
    if (auto* c = dynamic_cast<Component*>(target)) {
        r.targetObject = &c->gameObject();
    } else if (auto* g = dynamic_cast<GameObject*>(target)) {
        r.targetObject = g;
    }
}

// Swaps the ends using the value as it is now. With the value at 5 and an end of 0 it plays from 0
// to 5; with relative and an end of 2 it plays from 7 to 5.
void TweenManager::From(Record& r, bool relative) {
    if (r.started || r.fromSet || r.kind == TweenValueKind::None) {
        Log::Warning("Tween From: only a value tween that has not started can play from its end value");
        return;
    }
    const std::uint32_t generation = r.generation;
    Vector4 current{0.0f};
    DepthScope scope(depth_);
    // A failed getter has already killed the tween inside Guarded, so there is nothing left to
    // undo.
    if (r.get && !Guarded(r, "getter", [&] { current = r.get(); })) return;
    if (!Alive(r, generation)) return;
    r.start = relative ? Combine(r.kind, current, r.end) : r.end;
    r.end = current;
    // Tells Begin that both ends are settled, so it neither reads the start again nor applies
    // relative a second time.
    r.fromSet = true;
    // Shows the start value at once instead of after the delay.
    if (r.set) Guarded(r, "setter", [&] { r.set(r.start); });
}

// ---------------------------------------------------------------- user code

template <class F>
bool TweenManager::Guarded(Record& r, const char* where, F&& f) {
    if (engine::Guarded(
            kTweenWording, where, [&r] { return TargetName(r); }, f))
        return true;
    // One failure ends the whole outermost sequence, without OnKill, so that broken user code does
    // not fail again on each frame.
    KillRecord(Top(r), false);
    return false;
}

void TweenManager::Invoke(Record& r, std::function<void()>& fn, const char* where) {
    if (!fn) return;
    // Held aside while it runs, so that replacing it from inside does not destroy it mid-call.
    std::function<void()> running;
    running.swap(fn);
    {
        DepthScope scope(depth_);
        Guarded(r, where, running);
    }
    // Puts the function back for later loops unless the call stored a new one.
    if (!fn) fn.swap(running);
}

// ---------------------------------------------------------------- playback

void TweenManager::Run(FramePhase phase, float dt) {
    if (phase != FramePhase::Tweens) return;
    const float realDt = runtime_->unscaledDeltaTime();
    {
        DepthScope scope(depth_);
        // Tweens created during the pass start in the next one.
        const std::size_t n = active_.size();
        // Goes by index because a callback may append to active_ and move its storage. Entries are
        // not removed during the pass, as Sweep does nothing while depth_ is raised.
        for (std::size_t i = 0; i < n; ++i) Step(At(active_[i]), dt, realDt);
    }
    // Must come after the scope closes; inside it, depth_ would still be raised and Sweep would
    // return at once.
    Sweep();
}

void TweenManager::Step(Record& r, float gameDt, float realDt) {
    // Children are skipped even if they are still listed in active_; stepping them here would play
    // them twice.
    if (r.state != State::Alive || r.parent != kNoTween || r.paused) return;
    if (TargetGone(r)) {
        KillRecord(r, false);
        return;
    }
    float dt = r.realTime ? realDt : gameDt;
    if (!(dt > 0.0f)) return;  // frozen while the time scale is 0
    if (!r.started) {
        r.delayElapsed += dt;
        if (r.delayElapsed + kTolerance < r.delay) return;
        // Time beyond the delay goes into playback. With a delay of 0.5 and 0.53 elapsed, the
        // tween starts 0.03 in, so its timing does not depend on the frame rate.
        dt = std::max(0.0f, r.delayElapsed - r.delay);
        if (!Begin(r)) return;
    }
    Advance(r, dt);
}

// Runs once, as playback starts, and settles start, end and change in that order, since each
// builds on the one before. Returns false if the getter failed or user code killed the tween.
bool TweenManager::Begin(Record& r) {
    const std::uint32_t generation = r.generation;
    // Set before any user code, so that From, SetDelay and SetRelative are already refused inside
    // the getter and OnStart.
    r.started = true;
    if (r.kind != TweenValueKind::None && !r.fromSet) {
        if (r.get) {
            Vector4 v{0.0f};
            if (!Guarded(r, "getter", [&] { v = r.get(); }) || !Alive(r, generation)) return false;
            r.start = v;
        }
        if (r.relative) r.end = Combine(r.kind, r.start, r.end);
    }
    if (r.angles) {
        // Takes the shorter way on each axis: start 350 and end 10 become an end of 370.
        for (int i = 0; i < 3; ++i) r.end[i] = r.start[i] + Mathf::DeltaAngle(r.start[i], r.end[i]);
    }
    r.change = r.end - r.start;
    Invoke(r, r.onStart, "OnStart");
    return Alive(r, generation);
}

void TweenManager::Advance(Record& r, float dt) {
    const std::uint32_t generation = r.generation;
    bool done = r.duration <= 0.0f;
    int loop = r.loop;
    float local = r.local;
    if (!done) {
        local += dt;
        if (local + kTolerance >= r.duration) {
            // The cap keeps the conversion to int in range when a tiny duration meets a long
            // frame.
            float crossed = std::min(std::floor((local + kTolerance) / r.duration), 1e6f);
            if (r.loops >= 0 && static_cast<float>(r.loop) + crossed >= static_cast<float>(r.loops)) {
                done = true;
            } else {
                loop += static_cast<int>(crossed);
                // The tolerance can count a loop as crossed slightly early, which would make the
                // remainder negative without the max.
                local = std::max(0.0f, local - crossed * r.duration);
            }
        }
    }
    if (done) {
        // Rests on the end of the last loop, not the start of one that does not exist: 3 loops end
        // at loop 2 with local equal to the duration.
        loop = r.loops > 0 ? r.loops - 1 : r.loop;
        local = r.duration;
    }
    Seek(r, loop, local, true);
    if (!Alive(r, generation)) return;
    if (r.hasUpdate) {
        Invoke(r, r.onUpdate, "OnUpdate");
        if (!Alive(r, generation)) return;
    }
    if (done) Finish(r);
}

void TweenManager::Seek(Record& r, int loop, float local, bool callbacks) {
    // A plain tween can jump straight to its new loop. A sequence has to play through the loops
    // between, or their callbacks and child tweens would be skipped.
    if (r.sequence && loop > r.loop) {
        const std::uint32_t generation = r.generation;
        if (loop - r.loop > kMaxLoopWalk) r.loop = loop - 1;
        // Play each loop to its end so that its callbacks fire, then rewind or turn round.
        while (r.loop < loop) {
            r.local = r.duration;
            Apply(r, callbacks);
            if (!Alive(r, generation)) return;
            if (r.loopType != LoopType::Yoyo) {
                // Rewinds silently so that children return to their start values before the next
                // loop. Yoyo skips this because its next loop runs back from the same end.
                GotoTimeline(r, 0.0f, false);
                if (!Alive(r, generation)) return;
                r.sequence->playhead = -1.0f;  // callbacks at 0 fire again
            }
            ++r.loop;
            r.local = 0.0f;
        }
    }
    r.loop = loop;
    r.local = local;
    Apply(r, callbacks);
}

void TweenManager::Apply(Record& r, bool callbacks) {
    // Odd Yoyo loops run backwards: loop 1 with duration 2 and local 0.5 shows time 1.5.
    const bool backwards = r.loopType == LoopType::Yoyo && (r.loop & 1);
    if (r.sequence && !r.curve && r.ease == Ease::Linear) {
        // Exact timeline times, so that items meet on their boundaries.
        GotoTimeline(r, backwards ? r.duration - r.local : r.local, callbacks);
        return;
    }
    // A zero duration counts as fully played, which also avoids dividing by zero.
    float t = r.duration > 0.0f ? r.local / r.duration : 1.0f;
    if (backwards) t = 1.0f - t;
    const float e = Progress(r, t);
    if (r.sequence) {
        // An overshooting ease is clamped, as the timeline has nothing before 0 or after its end.
        GotoTimeline(r, Mathf::Clamp01(e) * r.duration, callbacks);
        return;
    }
    if (r.kind == TweenValueKind::None || !r.set) return;
    const Vector4 v = ValueAt(r, e);
    Guarded(r, "setter", [&] { r.set(v); });
}

void TweenManager::GotoTimeline(Record& s, float to, bool callbacks) {
    // Moves the playhead to a new time, runs the callbacks passed on the way and places each child
    // tween.
    detail::SequenceData& q = *s.sequence;
    const std::uint32_t generation = s.generation;
    const float from = q.playhead;
    const bool forward = to >= from;
    // Stored before any callback runs, so that a callback completing this sequence from inside
    // does not fire itself again.
    q.playhead = to;
    // Items are fixed once a sequence plays. Forward in time order, backward in reverse, so
    // that tweens chained on one property hand over in the right order.
    const std::size_t n = q.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        detail::SequenceItem& it = q.items[forward ? k : n - 1 - k];
        if (it.child == kNoTween) {
            // The time left behind is excluded and the time reached is included. A callback at 1.0
            // fires when moving from 0.9 to 1.0 but not from 1.0 to 1.1, nor when a Yoyo turns
            // round on it.
            bool crossed = forward ? (from < it.at && it.at <= to) : (to <= it.at && it.at < from);
            if (callbacks && crossed && it.callback) {
                Invoke(s, it.callback, "sequence callback");
                if (!Alive(s, generation)) return;
            }
            continue;
        }
        // A negative last marks a child not reached yet. It is left alone so that it reads its
        // start value when its turn comes, not earlier.
        if (it.last < 0.0f && to < it.at) continue;
        const float p = Mathf::Clamp(to - it.at, 0.0f, it.span);
        // A child that is waiting at one of its ends is not written again, which leaves the
        // property free for the next tween on it.
        if (p == it.last) continue;
        const float prev = it.last;
        it.last = p;
        Drive(At(it.child), p, prev, it.span, forward, callbacks);
        if (!Alive(s, generation)) return;
    }
}

// Places a child p seconds into its slot, where span covers its delay and all its loops. The
// sequence's clock decides alone: the child's own pause and real-time settings are not consulted.
void TweenManager::Drive(Record& c, float p, float prev, float span, bool forward, bool callbacks) {
    if (c.state != State::Alive) return;
    if (TargetGone(c)) {
        KillRecord(c, false);  // the sequence goes on without it
        return;
    }
    const std::uint32_t generation = c.generation;
    float q = p - c.delay;
    // Inside the child's delay. One that has not begun keeps waiting; one that has is being
    // rewound and is held at its start.
    if (q < 0.0f) {
        if (!c.started) return;
        q = 0.0f;
    }
    if (!c.started && !Begin(c)) return;
    const int loops = std::max(c.loops, 1);
    int loop = loops - 1;
    float local = c.duration;
    // At the full span the defaults above stand, which is exactly the end of the last loop. Before
    // it, a delay of 0.5, duration 1, 3 loops and p = 2 give q = 1.5, so loop 1 at local 0.5.
    if (c.duration > 0.0f && p < span) {
        loop = std::min(static_cast<int>(q / c.duration), loops - 1);
        local = std::min(q - static_cast<float>(loop) * c.duration, c.duration);
    }
    // A nested sequence moving forward needs Seek to play the loops it crosses; other children can
    // be set directly.
    if (c.sequence && forward) {
        Seek(c, loop, local, callbacks);
    } else {
        c.loop = loop;
        c.local = local;
        Apply(c, callbacks);
    }
    if (!Alive(c, generation)) return;
    if (c.sequence && !forward && p == 0.0f) c.sequence->playhead = -1.0f;  // rewound: its callbacks at 0 fire again
    if (!callbacks) return;
    if (c.hasUpdate) {
        Invoke(c, c.onUpdate, "OnUpdate");
        if (!Alive(c, generation)) return;
    }
    // Fires when the end is crossed, not on each step spent there. The child stays alive
    // afterwards so that the sequence can rewind or replay it; it is killed along with the
    // sequence.
    if (forward && p >= span && prev < span) Invoke(c, c.onComplete, "OnComplete");
}

// OnComplete runs while the handle is still valid, so it may kill the tween itself; hence the
// check before the kill that runs OnKill.
void TweenManager::Finish(Record& r) {
    const std::uint32_t generation = r.generation;
    Invoke(r, r.onComplete, "OnComplete");
    if (Alive(r, generation)) KillRecord(r, true);
}

void TweenManager::CompleteRecord(Record& r) {
    const std::uint32_t generation = r.generation;
    if (TargetGone(r)) {
        KillRecord(r, false);
        return;
    }
    // Starts the tween at once, whatever is left of its delay, since the end value depends on what
    // Begin reads.
    if (!r.started && !Begin(r)) return;
    // Endless loops complete the loop playing.
    Seek(r, r.loops > 0 ? r.loops - 1 : r.loop, r.duration, true);
    if (Alive(r, generation)) Finish(r);
}

// Marks the record dead before any callback, so a kill from inside OnKill returns at the first
// line and handles already read as ended. The slot is just queued here; its functions stay in
// place until Sweep.
void TweenManager::KillRecord(Record& r, bool callbacks) {
    if (r.state != State::Alive) return;
    r.state = State::Dead;
    ++r.generation;
    dead_.push_back(r.slot);
    if (r.sequence) {
        for (detail::SequenceItem& it : r.sequence->items) {
            // Children go first, so their OnKill runs before that of the sequence.
            if (it.child != kNoTween) KillRecord(At(it.child), callbacks);
        }
    }
    if (callbacks) Invoke(r, r.onKill, "OnKill");
}

// ---------------------------------------------------------------- kills

void TweenManager::Kill(const detail::TweenHandle& handle, bool complete) {
    Record* r = Editable(handle, complete ? "Complete" : "Kill");
    if (!r) return;
    DepthScope scope(depth_);
    if (complete) {
        CompleteRecord(*r);
    } else {
        // With the target gone, OnKill is skipped, since it might use the destroyed object.
        KillRecord(*r, !TargetGone(*r));
    }
}

namespace {
// object is set when the caller asked for a GameObject, and then tweens on its components match
// too.
bool TargetIs(const TweenManager::Record& r, const Object& target, const GameObject* object) {
    return r.targeted && !TargetGone(r) && (r.target.Get() == &target || (object && r.targetObject == object));
}
}  // namespace

template <class Match>
int TweenManager::KillMatching(Match matches, bool complete) {
    int killed = 0;
    DepthScope scope(depth_);
    // The count is taken up front, so tweens created by OnComplete or OnKill during the pass
    // survive it.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = At(active_[i]);
        if (r.state != State::Alive || r.parent != kNoTween) continue;
        // Tweens with a lost target are cleared on the way but not counted as killed.
        if (TargetGone(r)) {
            KillRecord(r, false);
            continue;
        }
        if (!matches(r)) continue;
        ++killed;
        if (complete) {
            CompleteRecord(r);
        } else {
            KillRecord(r, true);
        }
    }
    return killed;
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    const auto* object = dynamic_cast<const GameObject*>(&target);
    return KillMatching([&](const Record& r) { return TargetIs(r, target, object); }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const Record&) { return true; }, complete);
}

// Paused and delayed tweens count. A sequence is judged by its own target, not by those of its
// children.
bool TweenManager::IsTweening(const Object& target) {
    const auto* object = dynamic_cast<const GameObject*>(&target);
    for (std::uint32_t s : active_) {
        const Record& r = At(s);
        if (r.state == State::Alive && r.parent == kNoTween && TargetIs(r, target, object)) return true;
    }
    return false;
}

void TweenManager::OnSceneUnloaded() {
    // With no objects left, tweens without a target go too; otherwise just those whose target was
    // unloaded. OnKill does not run in either case.
    const bool nothingLeft = runtime_->objects().empty();
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = At(active_[i]);
        if (r.state == State::Alive && r.parent == kNoTween && (nothingLeft || TargetGone(r))) KillRecord(r, false);
    }
    Sweep();
}

// ---------------------------------------------------------------- sequences

TweenManager::Record* TweenManager::SequenceForEdit(const detail::TweenHandle& handle, const char* what) {
    Record* s = Editable(handle, what);
    if (!s) return nullptr;
    if (!s->sequence) {
        Log::Error("Sequence {0}: the handle is not a sequence", what);
        return nullptr;
    }
    // GotoTimeline walks the items by index and keeps references into the list while callbacks
    // run, so the list must not change once the sequence has started.
    if (s->started) {
        Log::Error("Sequence {0}: the sequence has started already; build it before it plays", what);
        return nullptr;
    }
    return s;
}

namespace {
// Keeps items sorted by time, which GotoTimeline relies on. upper_bound puts a new item after
// those at the same time, so ties play in the order they were added.
void InsertItem(detail::SequenceData& q, detail::SequenceItem item) {
    auto it = std::upper_bound(q.items.begin(), q.items.end(), item.at,
                               [](float at, const detail::SequenceItem& i) { return at < i.at; });
    q.items.insert(it, std::move(item));
}
void Shift(TweenManager::Record& s, float by) {
    for (detail::SequenceItem& it : s.sequence->items) it.at += by;
    // Moves along with the items, so that a later Join still lines up with the same one.
    s.sequence->lastStart += by;
    s.duration += by;
}
}  // namespace

void TweenManager::AddToSequence(const detail::TweenHandle& sequence, const detail::TweenHandle& child, AddMode mode,
                                 float at) {
    // Indexed by the AddMode value, so the order must match the enumerators.
    static constexpr const char* names[] = {"Append", "Join", "Insert", "Prepend"};
    const char* what = names[static_cast<int>(mode)];
    Record* s = SequenceForEdit(sequence, what);
    if (!s) return;
    // Slots have meaning only within one manager, so a tween from another is rejected before its
    // slot is looked up here.
    Record* c = child.manager_.Get() == this ? Live(child.slot_, child.generation_) : nullptr;
    if (!c) {
        Log::Error("Sequence {0}: the tween is empty, has ended or belongs to another runtime", what);
        return;
    }
    // A sequence as its own parent would make Top loop forever. Longer cycles cannot form, because
    // Editable already refused a sequence that has a parent.
    if (c == s) {
        Log::Error("Sequence {0}: a sequence cannot contain itself", what);
        return;
    }
    if (c->parent != kNoTween) {
        Log::Error("Sequence {0}: the tween is in a sequence already", what);
        return;
    }
    if (c->started) {
        Log::Error("Sequence {0}: the tween has started already", what);
        return;
    }
    if (c->loops < 0) {
        // The sequence needs a finite span to place what follows.
        Log::Warning("Sequence {0}: endless loops inside a sequence play once", what);
        c->loops = 1;
    }
    // The full time the child takes up: delay 0.5, duration 1 and 3 loops make 3.5. It stays right
    // because Editable refuses changes to the child from here on.
    const float span = c->delay + c->duration * static_cast<float>(c->loops);
    detail::SequenceData& q = *s->sequence;
    switch (mode) {
        case AddMode::Append: at = s->duration; break;
        case AddMode::Join: at = q.lastStart; break;
        case AddMode::Insert: at = CleanDuration(at, "Sequence Insert time"); break;
        case AddMode::Prepend:
            // Makes room at the front by moving everything else later by the length of the new
            // child.
            Shift(*s, span);
            at = 0.0f;
            break;
    }
    detail::SequenceItem item;
    item.at = at;
    item.span = span;
    item.child = c->slot;
    InsertItem(q, std::move(item));
    // The next Join starts together with this item.
    q.lastStart = at;
    s->duration = std::max(s->duration, at + span);
    c->parent = s->slot;
    // The child is still in active_; Step skips it by its parent until the next Sweep takes it
    // out.
    compact_ = true;
}

void TweenManager::AddInterval(const detail::TweenHandle& sequence, float seconds, bool prepend) {
    Record* s = SequenceForEdit(sequence, prepend ? "PrependInterval" : "AppendInterval");
    if (!s) return;
    seconds = CleanDuration(seconds, "Sequence interval");
    if (prepend) {
        Shift(*s, seconds);
    } else {
        // No item is stored for a gap; the next Append just starts later. With duration 2 and an
        // interval of 1, the duration becomes 3 and a Join after it starts at 2.
        s->sequence->lastStart = s->duration;
        s->duration += seconds;
    }
}

void TweenManager::AddCallback(const detail::TweenHandle& sequence, std::function<void()> fn, bool append, float at) {
    Record* s = SequenceForEdit(sequence, append ? "AppendCallback" : "InsertCallback");
    if (!s) return;
    detail::SequenceItem item;
    item.at = append ? s->duration : CleanDuration(at, "Sequence callback time");
    item.callback = std::move(fn);
    s->sequence->lastStart = item.at;
    // A callback takes no time itself, but one inserted past the end makes the sequence long
    // enough to reach it.
    s->duration = std::max(s->duration, item.at);
    InsertItem(*s->sequence, std::move(item));
}

// ---------------------------------------------------------------- handles

namespace detail {

// Looked up afresh on each use, so handles may outlive the manager; callers test for null. The
// cast relies on the id having come from a TweenManager.
TweenManager* TweenManagerId::Get() const { return static_cast<TweenManager*>(ObjectTable::At(slot, generation)); }

bool TweenAwaiter::await_ready() const noexcept {
    TweenManager* m = manager.Get();
    return !m || !m->IsActive(slot, generation);
}

void TweenAwaiter::await_suspend(Routine::Handle caller) const noexcept {
    std::uint32_t s = slot, g = generation;
    // Captures copies, not this, so the condition does not depend on the awaiter's lifetime. The
    // wait ends alike for a finished tween, a killed one and a lost target.
    WaitUntil([id = manager, s, g] {
        TweenManager* m = id.Get();
        return !m || !m->IsActive(s, g);
    }).await_suspend(caller);
}

bool TweenHandle::IsActive() const {
    TweenManager* m = manager_.Get();
    return m && m->IsActive(slot_, generation_);
}

// True during the delay as well, since the tween is active and not paused.
bool TweenHandle::IsPlaying() const {
    TweenManager::Record* r = TweenManager::RecordOf(*this);
    return r && !r->paused && IsActive();
}

// Counts finished loops but not the delay: loop 2, duration 1.5 and local 0.5 give 3.5. An ended
// tween gives 0.
float TweenHandle::Elapsed() const {
    TweenManager::Record* r = TweenManager::RecordOf(*this);
    return r ? static_cast<float>(r->loop) * r->duration + r->local : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenManager::Record* r = TweenManager::RecordOf(*this);
    if (!r) return 0.0f;
    if (!includeLoops) return r->duration;
    if (r->loops < 0) return std::numeric_limits<float>::infinity();
    return r->duration * static_cast<float>(r->loops);
}

// The index of the current loop equals the number finished before it. Once the tween has ended
// this is 0, not the total.
int TweenHandle::CompletedLoops() const {
    TweenManager::Record* r = TweenManager::RecordOf(*this);
    return r ? r->loop : 0;
}

void TweenHandle::Kill(bool complete) const {
    if (TweenManager* m = manager_.Get()) m->Kill(*this, complete);
}

void TweenHandle::SetEaseImpl(Ease ease) const {
    if (TweenManager::Record* r = TweenManager::Editable(*this, "SetEase")) {
        r->ease = ease;
        // Progress prefers a curve, so one left in place would hide the new ease.
        r->curve.reset();
    }
}

void TweenHandle::SetCurveImpl(const AnimationCurve& curve) const {
    TweenManager::Record* r = TweenManager::Editable(*this, "SetEase");
    if (!r) return;
    if (curve.length() == 0) {
        Log::Warning("Tween SetEase: the animation curve has no keys; keeping the ease");
        return;
    }
    // Keeps its own copy, so the caller may change or drop the curve afterwards.
    r->curve = std::make_unique<AnimationCurve>(curve);
}

void TweenHandle::SetDelayImpl(float seconds) const {
    TweenManager::Record* r = TweenManager::Editable(*this, "SetDelay");
    if (!r) return;
    if (r->started) {
        Log::Warning("Tween SetDelay: the tween has started already");
        return;
    }
    r->delay = CleanDuration(seconds, "Tween SetDelay");
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type) const {
    if (TweenManager::Record* r = TweenManager::Editable(*this, "SetLoops")) {
        // Negative counts become -1 for endless, and 0 becomes 1.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
}

void TweenHandle::SetUpdateImpl(bool realTime) const {
    if (TweenManager::Record* r = TweenManager::Editable(*this, "SetUpdate")) r->realTime = realTime;
}

void TweenHandle::SetTargetImpl(Object* target) const {
    if (TweenManager::Record* r = TweenManager::Editable(*this, "SetTarget")) {
        // Needs no null check: Editable has just found the record through the same manager.
        manager_.Get()->SetTarget(*r, target);
    }
}

void TweenHandle::SetRelativeImpl(bool relative) const {
    TweenManager::Record* r = TweenManager::Editable(*this, "SetRelative");
    if (!r) return;
    // Begin reads the flag once, and From has already settled both ends, so a later change would
    // have no effect.
    if (r->started || r->fromSet) {
        Log::Warning("Tween SetRelative: set it before the tween starts (and before From)");
        return;
    }
    r->relative = relative;
}

void TweenHandle::FromImpl(bool relative) const {
    if (TweenManager::Record* r = TweenManager::Editable(*this, "From")) manager_.Get()->From(*r, relative);
}

void TweenHandle::SetCallbackImpl(TweenCallback which, std::function<void()> fn) const {
    TweenManager::Record* r = TweenManager::Editable(*this, "callback");
    if (!r) return;
    switch (which) {
        case TweenCallback::Start: r->onStart = std::move(fn); break;
        case TweenCallback::Update:
            // Advance and Drive test this flag instead of the function, so the two must be set
            // together.
            r->hasUpdate = static_cast<bool>(fn);
            r->onUpdate = std::move(fn);
            break;
        case TweenCallback::Complete: r->onComplete = std::move(fn); break;
        case TweenCallback::Kill: r->onKill = std::move(fn); break;
    }
}

void TweenHandle::SetPausedImpl(bool paused) const {
    if (TweenManager::Record* r = TweenManager::Editable(*this, paused ? "Pause" : "Play")) {
        // A paused tween is not stepped at all, so its delay stops counting as well.
        r->paused = paused;
    }
}

Tween MakeTween(TweenValueKind kind, TweenGetter get, TweenSetter set, const Vector4& end, float duration) {
    TweenManager* m = TweenManager::Current();
    // Without a runtime the result is an empty Tween, on which chained settings do nothing, so
    // callers can chain without a check.
    return m ? m->CreateTween(kind, std::move(get), std::move(set), end, duration) : Tween{};
}

}  // namespace detail

Sequence Sequence::Append(const detail::TweenHandle& tween) const {
    if (TweenManager* m = manager_.Get()) m->AddToSequence(*this, tween, TweenManager::AddMode::Append, 0.0f);
    return *this;
}
// Starts with the item added last, or at the start of an interval if that came last.
Sequence Sequence::Join(const detail::TweenHandle& tween) const {
    if (TweenManager* m = manager_.Get()) m->AddToSequence(*this, tween, TweenManager::AddMode::Join, 0.0f);
    return *this;
}
// atTime counts from the start of the sequence; an invalid time is replaced by 0 with a warning.
Sequence Sequence::Insert(float atTime, const detail::TweenHandle& tween) const {
    if (TweenManager* m = manager_.Get()) m->AddToSequence(*this, tween, TweenManager::AddMode::Insert, atTime);
    return *this;
}
Sequence Sequence::Prepend(const detail::TweenHandle& tween) const {
    if (TweenManager* m = manager_.Get()) m->AddToSequence(*this, tween, TweenManager::AddMode::Prepend, 0.0f);
    return *this;
}
Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenManager* m = manager_.Get()) m->AddInterval(*this, seconds, false);
    return *this;
}
Sequence Sequence::PrependInterval(float seconds) const {
    if (TweenManager* m = manager_.Get()) m->AddInterval(*this, seconds, true);
    return *this;
}
Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    if (TweenManager* m = manager_.Get()) m->AddCallback(*this, std::move(fn), true, 0.0f);
    return *this;
}
Sequence Sequence::InsertCallback(float atTime, std::function<void()> fn) const {
    if (TweenManager* m = manager_.Get()) m->AddCallback(*this, std::move(fn), false, atTime);
    return *this;
}

// ---------------------------------------------------------------- Tweens::

namespace Tweens {

Sequence NewSequence() {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreateSequence() : Sequence{};
}

Tween DelayedCall(float seconds, std::function<void()> fn, Object* owner, bool realTime) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreateDelayedCall(seconds, std::move(fn), owner, realTime) : Tween{};
}

int Kill(const Object& target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillTarget(target, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}

bool IsTweening(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target);
}

// The id holds the generation in its upper 32 bits and the slot in the lower 32:
// 0x0000000300000005 is slot 5, generation 3. An id of 0 stands for no tween.
bool IsActiveId(std::uint64_t id) {
    TweenManager* m = TweenManager::Current();
    return m && id != 0 && m->IsActive(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(id >> 32));
}

int ActiveCount() {
    TweenManager* m = TweenManager::Current();
    return m ? m->ActiveCount() : 0;
}

}  // namespace Tweens

}  // namespace engine
