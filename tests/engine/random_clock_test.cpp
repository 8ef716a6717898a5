/*
 * Checks the random number stream and the clock by exact values where saved runs or texts depend
 * on them, and by statistics where just the spread matters. The random tests seed or set the state
 * of the current runtime's stream, draw, and often compare states to prove how much a call
 * consumed. Two helpers run the generator's output step backwards, so a test can force the lowest
 * or highest raw value. The clock tests share one global clock, which they fake, advance or leave
 * on system time, and which is put back after each test. Formatting and parsing are checked
 * against the same table, then parsing alone with looser and with bad texts.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// ---- Random

class RandomTest : public ::testing::Test {
protected:
    // Runs after rt is constructed, so the seed goes into that runtime's stream and a test starts
    // from the same state whatever ran before it.
    void SetUp() override { Random::InitState(1234); }
    Runtime rt;  // the stream is the runtime's
};

// Inverse of an odd number modulo 2^32 (Newton's iteration).
std::uint32_t InverseOdd(std::uint32_t a) {
    // An odd a satisfies a * a = 1 modulo 8, so a itself is a start with 3 correct bits.
    std::uint32_t x = a;
    // Each round doubles the correct bits: 3, 6, 12, 24, then more than 32. For a = 5 the first
    // round gives 5 * (2 - 25) = -115, and 5 * -115 = -575, which is 1 modulo 64. Unsigned
    // wraparound does the reduction modulo 2^32.
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x;
}

// A state whose next raw output is `out` (the output only depends on the second word).
Random::State StateGiving(std::uint32_t out) {
    // The generator's output is rotl(s1 * 5, 7) * 9, so the steps are undone from the last to the
    // first: divide by 9, rotate right by 7, divide by 5.
    std::uint32_t x = out * InverseOdd(9);
    x = (x >> 7) | (x << 25);
    // The first word is 1 because out = 0 makes the second word 0, and a state of four zero words
    // would never leave zero.
    return {1, x * InverseOdd(5), 0, 0};
}

TEST_F(RandomTest, SequenceIsPinned) {
    // The published xoshiro128** outputs for the state {1, 2, 3, 4}: replays depend on them.
    Random::SetState({1, 2, 3, 4});
    // By hand: 2 * 5 = 10, rotated left by 7 is 1280, times 9 is 11520. The state step then turns
    // the second word into 2 ^ (3 ^ 1) = 0, hence the 0 that follows.
    EXPECT_EQ(Random::NextUInt(), 11520u);
    EXPECT_EQ(Random::NextUInt(), 0u);
    EXPECT_EQ(Random::NextUInt(), 5927040u);
    EXPECT_EQ(Random::NextUInt(), 70819200u);
}

TEST_F(RandomTest, PickDrawsAsARangeOverTheIndicesDoes) {
    // Seeded runs picked with Range(0, size) before Pick existed; their replays depend on it.
    const std::vector<int> items = {10, 11, 12, 13, 14, 15, 16};
    const Random::State start = Random::GetState();
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) expected.push_back(items[static_cast<std::size_t>(Random::Range(0, 7))]);
    // Rewinds the stream, so Pick sees the same raw values as the Range calls did.
    Random::SetState(start);
    std::vector<int> picked;
    for (int i = 0; i < 40; ++i) picked.push_back(Random::Pick(items));
    EXPECT_EQ(picked, expected);
    const Random::State before = Random::GetState();
    EXPECT_EQ(Random::Index(0), 0u);
    EXPECT_EQ(Random::GetState(), before) << "no elements, no draw";
    const std::vector<int> none;
    EXPECT_THROW(Random::Pick(none), std::out_of_range) << "picking from nothing fails the step, it reads nothing";
    EXPECT_EQ(Random::GetState(), before);
}

TEST_F(RandomTest, SameSeedRepeatsAndStateRestores) {
    // Mixes the int, float and disc draws, so a change in how many raw values one of them takes
    // shifts everything after it. Integers below 1000 are exact as floats, which allows comparing
    // with ==.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(static_cast<float>(Random::Range(0, 1000)));
            v.push_back(Random::Range(-5.0f, 5.0f));
            v.push_back(Random::insideUnitCircle().y);
        }
        return v;
    };
    Random::InitState(99);
    auto first = draw();
    Random::InitState(99);
    EXPECT_EQ(draw(), first);
    Random::InitState(100);
    EXPECT_NE(draw(), first);

    // Saved in mid-stream, after the draws from seed 100, so restoring has to bring back the full
    // state and not just a seed.
    auto saved = Random::GetState();
    auto a = draw();
    Random::SetState(saved);
    EXPECT_EQ(draw(), a);
}

TEST_F(RandomTest, EachRuntimeDrawsFromItsOwnStream) {
    Random::NextUInt();
    const Random::State outer = Random::GetState();
    {
        // The new runtime becomes the current one for the static Random calls until it is
        // destroyed at the end of the block.
        Runtime inner;
        EXPECT_EQ(Random::GetState(), Random::Seeded(0)) << "a new runtime starts at seed 0, whatever another drew";
        Random::InitState(99);
        Random::NextUInt();
    }
    EXPECT_EQ(Random::GetState(), outer) << "draws and seeds in another runtime leave this one's stream alone";
}

TEST_F(RandomTest, IntRangeExcludesTheTop) {
    struct Case {
        int lo, hi;
    };
    // INT_MIN to INT_MAX spans 2^32 - 1 values, which does not fit an int, so the width must be
    // computed unsigned. The one-wide ranges, such as -10 to -9, can give nothing but lo.
    for (Case c : {Case{0, 1}, Case{-3, 3}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 1, INT_MAX}, Case{-10, -9}}) {
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
        }
    }
    // An empty range gives lo and draws nothing.
    auto before = Random::GetState();
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::GetState(), before);
}

TEST_F(RandomTest, IntRangeIsEven) {
    int counts[7] = {};
    const int draws = 70000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 7)];
    // 10000 hits are expected per value and 500 either way are allowed, over five standard
    // deviations of about 93. With the fixed seed the counts repeat from run to run.
    for (int c : counts) EXPECT_NEAR(c, draws / 7, draws / 7 / 20);  // within 5 %
}

TEST_F(RandomTest, FloatRangeReachesBothEnds) {
    Random::SetState(StateGiving(0));
    EXPECT_EQ(Random::value(), 0.0f);
    Random::SetState(StateGiving(0xFFFFFFFFu));
    EXPECT_EQ(Random::value(), 1.0f);

    struct Case {
        float lo, hi;
    };
    // Rounding can make lo + (hi - lo) miss hi, and for -FLT_MAX to FLT_MAX the difference
    // overflows to infinity. The pair 10 to -10 shows that the bounds may be reversed: the lowest
    // raw value still gives lo, although lo is the larger one.
    for (Case c : {Case{0.1f, 0.7f}, Case{-3.3f, 2.9f}, Case{10.0f, -10.0f}, Case{-FLT_MAX, FLT_MAX}}) {
        SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi);
        Random::SetState(StateGiving(0));
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo);
        Random::SetState(StateGiving(0xFFFFFFFFu));
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.hi);
        for (int i = 0; i < 1000; ++i) {
            float v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, std::min(c.lo, c.hi));
            ASSERT_LE(v, std::max(c.lo, c.hi));
        }
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST_F(RandomTest, InsideUnitCircleFillsTheDisc) {
    int quadrants[4] = {};
    int nearRim = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        glm::vec2 p = Random::insideUnitCircle();
        float r2 = p.x * p.x + p.y * p.y;
        ASSERT_LE(r2, 1.0f);
        nearRim += r2 > 0.81f;  // the outer ring r > 0.9 holds 19 % of the area
        // Bit 0 is set for negative x and bit 1 for negative y, so (-0.5, 0.5) counts in slot 1
        // and (-0.5, -0.5) in slot 3.
        ++quadrants[(p.x < 0) + 2 * (p.y < 0)];
    }
    for (int q : quadrants) EXPECT_NEAR(q, draws / 4, draws / 40);
    // Expects 3800 of 20000 points, give or take 400. Picking the radius evenly would crowd the
    // centre and leave about 2000 in this ring.
    EXPECT_NEAR(nearRim, draws * 0.19, draws * 0.02);
}

// ---- Clock

class ClockTest : public ::testing::Test {
protected:
    // The clock is not part of the fixture, so a fake time left behind would reach the next test.
    void TearDown() override { Clock::UseSystem(); }
    // 2026-12-26 09:40:47 UTC
    static DateTime::TimePoint Sample() { return sys_days{2026y / 12 / 26} + 9h + 40min + 47s; }
};

TEST_F(ClockTest, FakeClockStandsStillAndAdvances) {
    Clock::SetFake(Sample(), 60min);
    EXPECT_TRUE(Clock::IsFake());
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Clock::Now(), (DateTime{Sample(), 60min}));
    EXPECT_EQ(Clock::Now(), Clock::Now());

    DateTime before = Clock::Now();
    Clock::Advance(25h + 30min);
    EXPECT_DOUBLE_EQ(Clock::HoursBetween(before, Clock::Now()), 25.5);
    EXPECT_DOUBLE_EQ(Clock::HoursBetween(Clock::Now(), before), -25.5);
    EXPECT_EQ(Clock::Now().offset, 60min);

    // Far past the representable range: clamped, no overflow.
    Clock::Advance(DateTime::Ticks::max());
    EXPECT_EQ(Clock::UtcNow(), Clock::MaxTime());
    // Starts from MaxTime, where the clamp above left the clock, and must stop at the other end of
    // the range.
    Clock::Advance(DateTime::Ticks::min());
    EXPECT_EQ(Clock::UtcNow(), Clock::MinTime());

    // Without a second argument the offset is zero, as the +00:00 in the text shows.
    Clock::SetFake(system_clock::time_point(sys_days{2030y / 1 / 1}));
    EXPECT_EQ(Clock::ToRoundTrip(Clock::Now()), "2030-01-01T00:00:00.0000000+00:00");
}

TEST_F(ClockTest, SystemClockFollowsTheMachine) {
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFake());
    double drift =
        Clock::HoursBetween(DateTime{time_point_cast<DateTime::Ticks>(system_clock::now()), 0min}, Clock::Now()) *
        3600.0;
    // The drift is in seconds here. It compares instants, so the machine's own offset does not
    // enter into it.
    EXPECT_LT(std::fabs(drift), 5.0);
    EXPECT_LE(std::abs(Clock::Now().offset.count()), 24 * 60);

    Clock::Advance(48h);  // a skew on the real clock
    drift = Clock::HoursBetween(DateTime{time_point_cast<DateTime::Ticks>(system_clock::now()), 0min}, Clock::Now());
    // In hours this time: 0.01 allows 36 seconds for the test to run.
    EXPECT_NEAR(drift, 48.0, 0.01);
}

TEST_F(ClockTest, AddHours) {
    DateTime t{Sample(), -300min};
    DateTime later = Clock::AddHours(t, 1.5);
    EXPECT_EQ(later.utc - t.utc, 90min);
    EXPECT_EQ(later.offset, -300min);
    EXPECT_EQ(Clock::AddHours(t, -48).utc, Sample() - 48h);
    // The double product may land just below one tick, so the result has to be rounded; cutting it
    // off could give 0.
    EXPECT_EQ(Clock::AddHours(t, 1e-9 / 3600.0 * 100).utc - t.utc, DateTime::Ticks{1});  // 100 ns
    EXPECT_EQ(Clock::AddHours(t, NAN), t);
    // Such a count of ticks fits no integer, and converting it would be undefined, so the clamp
    // must come before the conversion.
    EXPECT_EQ(Clock::AddHours(t, 1e30).utc, Clock::MaxTime());
    EXPECT_EQ(Clock::AddHours(t, -INFINITY).utc, Clock::MinTime());
}

TEST_F(ClockTest, FormatsRoundTripAndGeneralText) {
    struct Case {
        DateTime time;
        const char* roundTrip;
        const char* general;
    };
    // The rows cover a full seven-digit fraction, offsets that change the hour or the date,
    // midnight and noon as 12, a leap day, both ends of the range, and an instant one tick before
    // 1970, whose tick count is negative.
    const Case cases[] = {
        {{Sample(), 0min}, "2026-12-26T09:40:47.0000000+00:00", "12/26/2026 9:40:47 AM"},
        {{Sample() + DateTime::Ticks{1234567}, 330min}, "2026-12-26T15:10:47.1234567+05:30", "12/26/2026 3:10:47 PM"},
        {{Sample(), -600min}, "2026-12-25T23:40:47.0000000-10:00", "12/25/2026 11:40:47 PM"},
        {{sys_days{2027y / 1 / 1}, 0min}, "2027-01-01T00:00:00.0000000+00:00", "1/1/2027 12:00:00 AM"},
        {{sys_days{2027y / 1 / 1} + 12h + 5min + 9s, 0min},
         "2027-01-01T12:05:09.0000000+00:00",
         "1/1/2027 12:05:09 PM"},
        {{sys_days{1969y / 12 / 31} + 24h - DateTime::Ticks{1}, 0min},
         "1969-12-31T23:59:59.9999999+00:00",
         "12/31/1969 11:59:59 PM"},
        {{sys_days{2028y / 2 / 29} + 1h, 0min}, "2028-02-29T01:00:00.0000000+00:00", "2/29/2028 1:00:00 AM"},
        {{Clock::MinTime(), 0min}, "0001-01-01T00:00:00.0000000+00:00", "1/1/0001 12:00:00 AM"},
        {{Clock::MaxTime(), 0min}, "9999-12-31T23:59:59.9999999+00:00", "12/31/9999 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundTrip);
        EXPECT_EQ(Clock::ToRoundTrip(c.time), c.roundTrip);
        EXPECT_EQ(Clock::ToGeneral(c.time), c.general);
        EXPECT_EQ(Clock::ParseRoundTrip(c.roundTrip), c.time);
        // The general form has whole seconds and no offset: it comes back as the same local time.
        auto general = Clock::ParseGeneral(c.general, c.time.offset);
        ASSERT_TRUE(general.has_value());
        EXPECT_EQ(general->offset, c.time.offset);
        // floor matters before 1970: one tick before the epoch floors to 23:59:59, while cutting
        // towards zero would give midnight of the next day.
        EXPECT_EQ(general->Local(), floor<seconds>(c.time.Local()));
    }
}

TEST_F(ClockTest, ParsesLooserRoundTripForms) {
    EXPECT_EQ(Clock::ParseRoundTrip("2026-12-26T09:40:47Z"), (DateTime{Sample(), 0min}));
    EXPECT_EQ(Clock::ParseRoundTrip("2026-12-26T09:40:47"), (DateTime{Sample(), 0min}));
    // Fraction digits count from the left, so .5 is half a second and not five ticks.
    EXPECT_EQ(Clock::ParseRoundTrip("2026-12-26T09:40:47.5+00:00"), (DateTime{Sample() + 500ms, 0min}));
    // The instant is 09:40:47 UTC, but the written offset of 60 minutes is kept beside it.
    EXPECT_EQ(Clock::ParseRoundTrip("2026-12-26T10:40:47.0000000+01:00"), (DateTime{Sample(), 60min}));
    // Without AM or PM the hour is read on the 24-hour clock; the marker may be in lower case.
    EXPECT_EQ(Clock::ParseGeneral("12/26/2026 21:40:47", 0min), (DateTime{Sample() + 12h, 0min}));
    EXPECT_EQ(Clock::ParseGeneral("12/26/2026 9:40:47 pm", 0min), (DateTime{Sample() + 12h, 0min}));
}

TEST_F(ClockTest, BadTextGivesNothing) {
    // Impossible dates and times, eight fraction digits, a dot without digits, malformed offsets,
    // trailing text, wrong digit counts and a number too long for an integer must all be refused,
    // not adjusted to something near.
    for (const char* text : {"",
                             "garbage",
                             "2026-12-26",
                             "2026-13-01T00:00:00Z",
                             "2026-02-29T00:00:00Z",
                             "2026-04-31T00:00:00Z",
                             "2026-12-26T24:00:00Z",
                             "2026-12-26T09:60:00Z",
                             "2026-12-26T09:40:60Z",
                             "2026-12-26T09:40:47.12345678Z",
                             "2026-12-26T09:40:47.Z",
                             "2026-12-26T09:40:47+24:00",
                             "2026-12-26T09:40:47+05:60",
                             "2026-12-26T09:40:47+0530",
                             "2026-12-26T09:40:47Zjunk",
                             "2026-12-26 09:40:47Z",
                             "0000-01-01T00:00:00Z",
                             "+2026-12-26T09:40:47Z",
                             "20261-12-26T09:40:47Z",
                             "2026-1-26T09:40:47Z",
                             "99999999999999999999999"}) {
        EXPECT_FALSE(Clock::ParseRoundTrip(text).has_value()) << text;
    }
    // With a marker the hour must be 1 to 12, so both 0 AM and 13 PM fail. The year needs four
    // digits, and a trailing space is refused too.
    for (const char* text : {"", "12/26/2026", "13/1/2026 1:00:00 AM", "2/29/2026 1:00:00 AM", "12/26/2026 0:40:47 AM",
                             "12/26/2026 13:40:47 PM", "12/26/26 9:40:47 AM", "12/26/2026 9:40 AM",
                             "12/26/2026 9:40:47 XM", "12/26/2026 9:40:47 AM ", "12/26/2026 24:00:00",
                             "0/26/2026 9:40:47 AM", "123/1/2026 9:40:47 AM", "12/26/2026 9:40:47AM"}) {
        EXPECT_FALSE(Clock::ParseGeneral(text, 0min).has_value()) << text;
    }
    // The text is good here; the offset of about 69 days is what makes the call fail.
    EXPECT_FALSE(Clock::ParseGeneral("12/26/2026 9:40:47 AM", minutes{100000}).has_value());
}

}  // namespace
}  // namespace engine
