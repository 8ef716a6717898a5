#pragma once
// The pause as a player sees it: the game's time scale at 0 for some seconds of real time.
// Game-time behaviours stand still through it; real-time ones (button feedback, panel
// fly-ins, a few delays) go on.
#include "engine/core/Runtime.h"
#include "support/Harness.h"

namespace kdtest {

// Steps `seconds` of real time with the game paused, then puts the time scale back.
inline void Paused(Harness& h, double seconds) {
    const float scale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    h.Seconds(seconds);
    engine::Time::SetTimeScale(scale);
}

// Whether `reading` (any value that compares) changed over `seconds` of pause.
template <class Reading>
bool ChangesWhilePaused(Harness& h, double seconds, Reading reading) {
    const auto before = reading();
    const float scale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    h.Seconds(seconds);
    const bool changed = !(reading() == before);
    engine::Time::SetTimeScale(scale);
    return changed;
}

}  // namespace kdtest
