#pragma once
// A callback tied to its owner's life, for the callbacks whose API takes no owner (a tween that
// moves another object, a run-time button listener, a builder's button action): it calls
// `fn` on the owner, a member function or a callable taking T&, while the owner lives, and
// does nothing once it is gone.
//
//   .OnComplete(engine::WhileAlive(this, &ShipModelUpgradesManager::FinishEntry));
//   button.onClick.AddListener(engine::WhileAlive(this, [i](DailyReward& d) { d.ClaimReward(i); }));
#include <functional>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

template <class T, class F>
auto WhileAlive(T* owner, F fn) {
    return [owner = Ref<T>(owner), fn = std::move(fn)](auto&&... args) {
        if (T* target = owner.Get()) std::invoke(fn, *target, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
