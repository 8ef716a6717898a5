#pragma once
// Seeded draws as a test reads them: the outcomes that different seeds give, and the values a
// given order of draws would give on the current stream.
#include <cstdint>
#include <set>

#include "engine/core/Random.h"

namespace kdtest {

// The different values `outcome(seed)` gives for the seeds 1, 2, ... `seeds`. It builds what it
// needs (a harness seeds the stream itself), calls engine::Random::InitState(seed) just before
// the draws under test, and reads the result.
template <class Outcome>
auto OutcomesOverSeeds(int seeds, Outcome outcome) {
    std::set<decltype(outcome(std::uint32_t{1}))> seen;
    for (int s = 1; s <= seeds; ++s) seen.insert(outcome(static_cast<std::uint32_t>(s)));
    return seen;
}

// What `draws` returns on the stream as it stands; the stream is left untouched, so the code
// under test makes the same draws next.
template <class Draws>
auto Predicted(Draws draws) {
    const engine::Random::State state = engine::Random::GetState();
    auto result = draws();
    engine::Random::SetState(state);
    return result;
}

}  // namespace kdtest
