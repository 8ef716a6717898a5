#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Seeds the four words from one 32-bit seed; splitmix64 spreads nearby seeds apart.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Random::State Random::Seeded(std::uint32_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix64(x), b = SplitMix64(x);
    Random::State s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                       static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state never leaves zero
    return s;
}

namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Lerp that hits both ends exactly and cannot overflow for ends of opposite sign.
float Lerp(float a, float b, float t) {
    if ((a <= 0 && b >= 0) || (a >= 0 && b <= 0)) return t * b + (1 - t) * a;
    if (t == 1) return b;
    float x = a + t * (b - a);
    return b > a ? (x > b ? b : x) : (x < b ? b : x);
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Runtime::Current().randomState() = Seeded(seed); }
Random::State Random::GetState() { return Runtime::Current().randomState(); }

void Random::SetState(const State& state) {
    State& s = Runtime::Current().randomState();
    s = state;
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

std::uint32_t Random::NextUInt() {
    State& s = Runtime::Current().randomState();
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    // Multiply-and-reject: unbiased, and one draw almost always.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(lo + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.0 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float lo, float hi) { return Lerp(lo, hi, value()); }

glm::vec2 Random::insideUnitCircle() {
    // Rejection keeps it uniform without trigonometry, whose results vary between math libraries.
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}  // namespace engine
