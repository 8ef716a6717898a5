#pragma once
// Tweens: animate any float, vector, quaternion or colour property over time.
//
//   Tweens::Move(transform(), Vector3(0, 4, 0), 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//   Tweens::To([this] { return glow_; }, [this](float v) { glow_ = v; }, 1.0f, 0.3f).SetTarget(this);
//   co_await Tweens::Scale(transform(), 1.2f, 0.2f).SetLoops(2, LoopType::Yoyo).WaitForCompletion();
//
// Every tween should have a target (helpers set it): when the target is destroyed the tween is
// killed without callbacks. The start value is read when the tween starts, after its delay.
// Default ease: OutQuad for tweens, Linear for sequences. Handles are small checked ids:
// using one after its tween ended does nothing. Tweens run in the order they were created,
// in the frame's tween phase; one created during that phase starts in the next frame.
//
// Fades for other classes: Tweens::Fade works for any class with `float alpha() const` and
// `SetAlpha(float)`, or with `Color color() const` and `SetColor(Color)`; anything else goes
// through Tweens::To with a getter and a setter, plus SetTarget.
#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class TweenManager;
class Tween;
class Sequence;

enum class LoopType : std::uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop continues from where the last one ended
};

enum class RotateMode : std::uint8_t {
    Fast,           // shortest way per axis, never more than a half turn
    FastBeyond360,  // the Euler angles as given: 720 on z makes two full turns
    LocalAxisAdd,   // adds the given Euler angles around the object's own axes
};

namespace detail {

enum class TweenValueKind : std::uint8_t { None, Linear, Quaternion };
// Values travel as four floats; quaternions as (x, y, z, w).
using TweenGetter = std::function<Vector4()>;
using TweenSetter = std::function<void(const Vector4&)>;
enum class TweenCallback : std::uint8_t { Start, Update, Complete, Kill };

// A tween's manager as its slot and generation in the object table: the check a Ref makes, in
// two plain words, so that a handle stays as small and as cheap to copy as its record's id.
struct TweenManagerId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    // Null once the manager (with its runtime) is gone.
    TweenManager* Get() const;
    bool operator==(const TweenManagerId&) const = default;
};

// co_await tween.WaitForCompletion(): resumes once the tween has completed or was killed.
struct [[nodiscard]] TweenAwaiter {
    TweenManagerId manager;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle caller) const noexcept;
    void await_resume() const noexcept {}
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: not completed, not killed, its target (if any) not destroyed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Seconds played, loops included, the delay not.
    float Elapsed() const;
    // One loop, or all loops (infinity when endless).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Completing sets the end value and fires OnComplete; both fire OnKill.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    TweenAwaiter WaitForCompletion() const { return {manager_, slot_, generation_}; }

    // 0 for an empty handle; see Tweens::IsActiveId.
    std::uint64_t id() const { return generation_ != 0 ? (std::uint64_t{generation_} << 32) | slot_ : 0; }
    bool operator==(const TweenHandle& o) const {
        return manager_ == o.manager_ && slot_ == o.slot_ && generation_ == o.generation_;
    }

protected:
    TweenHandle(TweenManagerId manager, std::uint32_t slot, std::uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}
    void SetEaseImpl(Ease ease) const;
    void SetCurveImpl(const AnimationCurve& curve) const;
    void SetDelayImpl(float seconds) const;
    void SetLoopsImpl(int loops, LoopType type) const;
    void SetUpdateImpl(bool realTime) const;
    void SetTargetImpl(Object* target) const;
    void SetRelativeImpl(bool relative) const;
    void FromImpl(bool relative) const;
    void SetCallbackImpl(TweenCallback which, std::function<void()> fn) const;
    void SetPausedImpl(bool paused) const;

    TweenManagerId manager_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;

    friend class engine::TweenManager;
    friend class engine::Sequence;
};

// The fluent settings, returning the handle's own type so that chains keep it.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    Self SetEase(Ease ease) const { return SetEaseImpl(ease), self(); }
    // The curve is read over its own key range: the first key's time is the start, the last one's the end.
    Self SetEase(const AnimationCurve& curve) const { return SetCurveImpl(curve), self(); }
    // Only before the tween starts.
    Self SetDelay(float seconds) const { return SetDelayImpl(seconds), self(); }
    // loops = -1: endless.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const { return SetLoopsImpl(loops, type), self(); }
    // Real time runs on the unscaled frame time: it ignores the time scale.
    Self SetUpdate(bool realTime) const { return SetUpdateImpl(realTime), self(); }
    Self SetTarget(Object* target) const { return SetTargetImpl(target), self(); }
    Self SetTarget(Object& target) const { return SetTargetImpl(&target), self(); }
    // The end value is added to the start value read when the tween starts.
    Self SetRelative(bool relative = true) const { return SetRelativeImpl(relative), self(); }
    // Plays from the given end value to the current one; jumps to the given value at once.
    Self From(bool relative = false) const { return FromImpl(relative), self(); }
    Self OnStart(std::function<void()> fn) const {
        return SetCallbackImpl(TweenCallback::Start, std::move(fn)), self();
    }
    Self OnUpdate(std::function<void()> fn) const {
        return SetCallbackImpl(TweenCallback::Update, std::move(fn)), self();
    }
    Self OnComplete(std::function<void()> fn) const {
        return SetCallbackImpl(TweenCallback::Complete, std::move(fn)), self();
    }
    // After completing or being killed by a call; not when its target was destroyed.
    Self OnKill(std::function<void()> fn) const { return SetCallbackImpl(TweenCallback::Kill, std::move(fn)), self(); }
    Self Pause() const { return SetPausedImpl(true), self(); }
    Self Play() const { return SetPausedImpl(false), self(); }

protected:
    using TweenHandle::TweenHandle;

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace detail

class Tween final : public detail::TweenSettings<Tween> {
public:
    Tween() = default;

private:
    using TweenSettings::TweenSettings;
    friend class TweenManager;
    friend class Sequence;
};

// A timeline of tweens, intervals and callbacks, played as one tween. Build it before it
// starts; the tweens added belong to it and no longer run, or can be controlled, on their own.
class Sequence final : public detail::TweenSettings<Sequence> {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence Append(const detail::TweenHandle& tween) const;
    // At the start of the item added last.
    Sequence Join(const detail::TweenHandle& tween) const;
    Sequence Insert(float atTime, const detail::TweenHandle& tween) const;
    // At the start, pushing everything else later.
    Sequence Prepend(const detail::TweenHandle& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float atTime, std::function<void()> fn) const;

    operator Tween() const { return Tween(manager_, slot_, generation_); }

private:
    using TweenSettings::TweenSettings;
    friend class TweenManager;
};

namespace detail {

inline Vector4 PackValue(float v) { return {v, 0, 0, 0}; }
inline Vector4 PackValue(const Vector2& v) { return {v.x, v.y, 0, 0}; }
inline Vector4 PackValue(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
inline Vector4 PackValue(const Vector4& v) { return v; }
inline Vector4 PackValue(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector4 PackValue(const Color& c) { return {c.r, c.g, c.b, c.a}; }

template <class T>
T UnpackValue(const Vector4& v);
template <>
inline float UnpackValue<float>(const Vector4& v) {
    return v.x;
}
template <>
inline Vector2 UnpackValue<Vector2>(const Vector4& v) {
    return {v.x, v.y};
}
template <>
inline Vector3 UnpackValue<Vector3>(const Vector4& v) {
    return {v.x, v.y, v.z};
}
template <>
inline Vector4 UnpackValue<Vector4>(const Vector4& v) {
    return v;
}
template <>
inline Quaternion UnpackValue<Quaternion>(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
template <>
inline Color UnpackValue<Color>(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

// The value type a tween of end values of type E animates; void when there is none.
template <class E>
struct TweenValueTraits {
    using type = std::conditional_t<std::is_arithmetic_v<E>, float, void>;
};
template <class E>
    requires(std::is_same_v<E, Vector2> || std::is_same_v<E, Vector3> || std::is_same_v<E, Vector4> ||
             std::is_same_v<E, Quaternion> || std::is_same_v<E, Color>)
struct TweenValueTraits<E> {
    using type = E;
};
template <class E>
using TweenValueOf = typename TweenValueTraits<E>::type;

// Null handle (after logging) when there is no runtime.
Tween MakeTween(TweenValueKind kind, TweenGetter get, TweenSetter set, const Vector4& end, float duration);

template <class T, class G, class S>
Tween MakeTypedTween(G&& getter, S&& setter, const T& end, float duration) {
    static_assert(std::is_invocable_v<std::decay_t<G>&>, "the getter takes no arguments");
    static_assert(std::is_convertible_v<std::invoke_result_t<std::decay_t<G>&>, T>,
                  "the getter must return the end value's type");
    static_assert(std::is_invocable_v<std::decay_t<S>&, T>, "the setter must take the end value's type");
    constexpr TweenValueKind kind = std::is_same_v<T, Quaternion> ? TweenValueKind::Quaternion : TweenValueKind::Linear;
    return MakeTween(
        kind, [g = std::forward<G>(getter)]() mutable -> Vector4 { return PackValue(static_cast<T>(g())); },
        [s = std::forward<S>(setter)](const Vector4& v) mutable { s(UnpackValue<T>(v)); }, PackValue(end), duration);
}

template <class T>
Tween BindTarget(const Tween& tween, T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return tween.SetTarget(static_cast<Object*>(const_cast<std::remove_const_t<T>*>(target)));
    } else {
        return tween;
    }
}

}  // namespace detail

template <class T>
concept AlphaFadable = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept ColorFadable = requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};

namespace Tweens {

// Generic tweens through a getter and a setter, for float (any number), Vector2/3/4,
// Quaternion (spherical, the short way) and Color. Set a target with SetTarget.
template <class G, class S, class E>
    requires(!std::is_void_v<detail::TweenValueOf<E>>)
Tween To(G&& getter, S&& setter, const E& end, float duration) {
    using T = detail::TweenValueOf<E>;
    return detail::MakeTypedTween<T>(std::forward<G>(getter), std::forward<S>(setter), static_cast<T>(end), duration);
}

// A float from `from` to `to` handed to `setter`, bound to `target`.
template <class S>
Tween Float(Object& target, float from, float to, float duration, S&& setter) {
    return To([from] { return from; }, std::forward<S>(setter), to, duration).SetTarget(target);
}

// Transform helpers; the transform is the target.
Tween Move(Transform& transform, const Vector3& end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween LocalMove(Transform& transform, const Vector3& end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween Rotate(Transform& transform, const Vector3& eulerEnd, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const Vector3& eulerEnd, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform& transform, const Quaternion& end, float duration);
Tween LocalRotateQuaternion(Transform& transform, const Quaternion& end, float duration);
// Local scale.
Tween Scale(Transform& transform, const Vector3& end, float duration);
Tween Scale(Transform& transform, float end, float duration);
// Hops `numJumps` times, `jumpPower` high along world up, landing on `end` (world position).
Tween Jump(Transform& transform, const Vector3& end, float jumpPower, int numJumps, float duration);
// The same in the parent's space: `end` is a local position, the hops go along local up.
Tween LocalJump(Transform& transform, const Vector3& end, float jumpPower, int numJumps, float duration);
// Swings around the local position/scale towards `punch` and back, settling at the start.
// `vibrato`: half swings over the duration; `elasticity` in [0, 1]: how far it swings back.
Tween PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Random offsets of the local position/scale up to `strength` on each axis, `vibrato` new
// offsets over the duration, fading out if asked, back at the start at the end. The offsets
// are seeded from Random, so a seeded run repeats.
Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                    bool fadeOut = true);
Tween ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10, bool fadeOut = true);

// Alpha of anything with alpha()/SetAlpha(float), or the alpha of color()/SetColor(Color).
template <class T>
    requires AlphaFadable<T> || ColorFadable<T> Tween Fade(T& target, float end, float duration) {
        T* p = &target;
        if constexpr (AlphaFadable<T>) {
            return detail::BindTarget(
                To([p] { return static_cast<float>(p->alpha()); }, [p](float a) { p->SetAlpha(a); }, end, duration), p);
        } else {
            return detail::BindTarget(To([p] { return static_cast<Color>(p->color()).a; },
                                         [p](float a) {
                                             Color c = p->color();
                                             c.a = a;
                                             p->SetColor(c);
                                         },
                                         end, duration),
                                      p);
        }
    }
// Whole colour of anything with color()/SetColor(Color).
template <ColorFadable T>
Tween ColorTo(T& target, const Color& end, float duration) {
    T* p = &target;
    return detail::BindTarget(
        To([p] { return static_cast<Color>(p->color()); }, [p](const Color& c) { p->SetColor(c); }, end, duration), p);
}

Sequence NewSequence();
// Calls `fn` after `seconds`; killed with `owner` (null: bound to nothing).
Tween DelayedCall(float seconds, std::function<void()> fn, Object* owner, bool realTime = false);

// Kills the tweens whose target is `target` or, for a game object, one of its components.
// Returns how many were killed.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object& target);
bool IsActiveId(std::uint64_t id);
// Running tweens and sequences, not counting the tweens inside sequences.
int ActiveCount();

}  // namespace Tweens

}  // namespace engine
