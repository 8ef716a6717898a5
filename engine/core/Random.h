#pragma once
// The seedable generator (xoshiro128**, written out here so that a run with a seed repeats
// exactly on every standard library). Each runtime keeps its own stream; these calls draw
// from the current runtime's (none: MissingReferenceError, as Time does).
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <glm/vec2.hpp>

namespace engine {

class Random {
public:
    using State = std::array<std::uint32_t, 4>;

    // The state a seed starts a stream in; touches no stream.
    static State Seeded(std::uint32_t seed);
    static void InitState(std::uint32_t seed);
    // For saving and restoring a stream exactly (replays, tests).
    static State GetState();
    static void SetState(const State& state);

    // Uniform in [lo, hi); returns lo, drawing nothing, when hi <= lo.
    static int Range(int lo, int hi);
    // Uniform in [0, count): one Range draw, so a seeded run picks as it always has; 0,
    // drawing nothing, when count is 0.
    static std::size_t Index(std::size_t count) { return static_cast<std::size_t>(Range(0, static_cast<int>(count))); }
    // A uniformly picked element of a container. An empty one throws std::out_of_range, so the
    // step that picks from nothing fails and is logged instead of reading past the end.
    template <class Container>
    static auto& Pick(Container& items) {
        if (std::empty(items)) throw std::out_of_range("Random::Pick: the list to pick from is empty");
        return items[Index(std::size(items))];
    }
    // Uniform in [lo, hi], both ends included; with hi < lo it still runs from lo towards hi.
    static float Range(float lo, float hi);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform inside the unit circle (the rim included).
    static glm::vec2 insideUnitCircle();
    // Raw 32 bits.
    static std::uint32_t NextUInt();
};

}  // namespace engine
