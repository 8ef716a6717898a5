#pragma once
// The one guard around code the engine calls out to: entry points, routine steps, tween and
// physics callbacks, listeners, subsystems, builders. A MissingReferenceError or any other
// std::exception is caught here, written to the log at error level, and the caller goes on
// with the next call. Templates, not std::function: per-frame passes guard every component.
//
//   Guarded(GuardWording::kStepOn, "Update", component, [&] { component.Update(); });
#include <concepts>
#include <exception>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// How a failure reads in the log. Both forms get the error's text as {0}, the step that ran
// as {1} and the name of what it ran on as {2}.
struct GuardWording {
    std::string_view missing;  // for a MissingReferenceError
    std::string_view failed;   // for any other error

    static const GuardWording kStep;    // "<error> (in <step>)", "<step> failed: <error>"
    static const GuardWording kStepOn;  // "<error> (in <step> of '<name>')", "<step> failed on '<name>': <error>"
    static const GuardWording kNamed;   // "<step> '<name>' failed: <error>"
    static const GuardWording kWithin;  // "<error> (in <step>)"
    static const GuardWording kBare;    // "<error>"
    // "<error> (in <name>, <step> phase)", "<name> failed in the <step> phase: <error>"
    static const GuardWording kSubsystem;
};

inline constexpr GuardWording GuardWording::kStep{"{0} (in {1})", "{1} failed: {0}"};
inline constexpr GuardWording GuardWording::kStepOn{"{0} (in {1} of '{2}')", "{1} failed on '{2}': {0}"};
inline constexpr GuardWording GuardWording::kNamed{"{1} '{2}' failed: {0}", "{1} '{2}' failed: {0}"};
inline constexpr GuardWording GuardWording::kWithin{"{0} (in {1})", "{0} (in {1})"};
inline constexpr GuardWording GuardWording::kBare{"{0}", "{0}"};
inline constexpr GuardWording GuardWording::kSubsystem{"{0} (in {2}, {1} phase)", "{2} failed in the {1} phase: {0}"};

// The one catch block. Runs `fn()`; an error it throws goes to `onError(error, isMissingReference)`.
// Returns whether `fn` returned normally.
template <class F, class OnError>
bool CatchErrors(F&& fn, OnError&& onError) {
    try {
        fn();
        return true;
    } catch (const MissingReferenceError& e) {
        onError(e, true);
    } catch (const std::exception& e) {
        onError(e, false);
    }
    return false;
}

namespace detail {
// What a guarded call ran on, read only when it failed: a name, an object, or a callable giving a name.
inline std::string_view GuardName(std::string_view name) { return name; }
inline std::string_view GuardName(const Object& object) { return object.name(); }
template <std::invocable F>
auto GuardName(const F& name) {
    return name();
}
}  // namespace detail

// Runs `fn()`, logging a failure in `wording` and carrying on. Returns whether `fn` returned normally.
template <class F, class On = std::string_view>
bool Guarded(const GuardWording& wording, const char* step, const On& on, F&& fn) {
    return CatchErrors(fn, [&](const std::exception& e, bool missing) {
        Log::Error(missing ? wording.missing : wording.failed, e.what(), step, detail::GuardName(on));
    });
}

}  // namespace engine
