/*
 * Supplies wall-clock time, from the system clock plus a skew or from a frozen fake time, and
 * converts it to and from text. One shared state decides which source Now uses, and the setters
 * clamp what they store to years 1 to 9999. Formatting clamps the UTC time, adds the offset and
 * splits the sum into calendar fields. Parsing runs the other way: small readers move a position
 * through the text, Join checks the fields, and subtracting the offset gives UTC.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

using Ticks = DateTime::Ticks;
using TimePoint = DateTime::TimePoint;
using namespace std::chrono;

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr double kTicksPerHour = 3600.0 * kTicksPerSecond;
// Offsets beyond a day are not real zones; keeping them small keeps the sums in range.
constexpr minutes kMaxOffset{23 * 60 + 59};

// The default values mean the system clock with no skew, which UseSystem relies on. The fake time
// and offset count only while `fake` is set.
struct ClockState {
    bool fake = false;
    TimePoint fakeTime{};
    minutes fakeOffset{0};
    Ticks skew{0};  // added to the system clock by Advance
};

// A local static is built on first call, so the clock also works from other static initialisers.
// The state it returns has no lock.
ClockState& State() {
    static ClockState state;
    return state;
}

constexpr TimePoint kMin = TimePoint(sys_days(year{1} / January / 1));
// The last tick of the year 9999, 23:59:59.9999999.
constexpr TimePoint kMax = TimePoint(sys_days(year{9999} / December / 31)) + days{1} - Ticks{1};

TimePoint ClampTime(TimePoint t) { return std::clamp(t, kMin, kMax); }
minutes ClampOffset(minutes m) { return std::clamp(m, -kMaxOffset, kMaxOffset); }

// Adds in doubles first so no sum of extreme values can overflow.
TimePoint AddClamped(TimePoint t, double ticks) {
    t = ClampTime(t);
    // NaN would fail both range tests below and reach llround, which has no defined result for it.
    if (std::isnan(ticks)) return t;
    // The double serves only for the range test. A 2026 date is about 1.8e16 ticks, which a double
    // holds only to the nearest 2, so the sum that is returned is made in whole ticks.
    double target = static_cast<double>(t.time_since_epoch().count()) + ticks;
    if (target >= static_cast<double>(kMax.time_since_epoch().count())) return kMax;
    if (target <= static_cast<double>(kMin.time_since_epoch().count())) return kMin;
    // Near the ends a double's rounding can step a few ticks past the range.
    return ClampTime(t + Ticks{std::llround(ticks)});
}

// Asks for the zone's offset at this very instant, so daylight saving is counted: 19800 seconds
// east of UTC give 330 minutes. A failed lookup falls back to UTC.
minutes LocalOffset(system_clock::time_point now) {
    std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    if (!localtime_r(&tt, &local)) return minutes{0};
    return ClampOffset(duration_cast<minutes>(seconds{local.tm_gmtoff}));
}

struct Fields {
    int year, month, day, hour, minute, second;
    std::int64_t fraction;  // ticks within the second
};

Fields Split(TimePoint local) {
    // floor rounds towards the past, so the time of day is not negative even before 1970: one tick
    // before the epoch gives 1969-12-31 23:59:59 and fraction 9999999.
    auto day = floor<days>(local);
    year_month_day ymd{day};
    std::int64_t tod = (local - day).count();
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(tod / (3600 * kTicksPerSecond)),
            static_cast<int>(tod / (60 * kTicksPerSecond) % 60),
            static_cast<int>(tod / kTicksPerSecond % 60),
            tod % kTicksPerSecond};
}

// Builds a wall time with no offset applied. ok() refuses dates such as month 13 or 29 February in
// a common year. Negative values are not tested for, since ReadDigits cannot produce them.
std::optional<TimePoint> Join(int y, int mo, int d, int h, int mi, int s, std::int64_t fraction) {
    if (y < 1 || y > 9999 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    return TimePoint(sys_days(ymd)) + hours{h} + minutes{mi} + seconds{s} + Ticks{fraction};
}

// Reads minCount to maxCount decimal digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, int minCount, int maxCount, int& out) {
    // Stops at maxCount and leaves further digits for the next reader, so a five-digit year fails
    // at the '-' that should follow. `pos` may have moved even on failure.
    int count = 0;
    out = 0;
    while (pos < text.size() && count < maxCount && text[pos] >= '0' && text[pos] <= '9') {
        out = out * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count >= minCount;
}

// Moves `pos` only on a match, so it can also try an optional character.
bool ReadChar(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime Clock::Now() {
    const ClockState& s = State();
    if (s.fake) return {s.fakeTime, s.fakeOffset};
    auto now = system_clock::now();
    TimePoint utc = AddClamped(time_point_cast<Ticks>(now), static_cast<double>(s.skew.count()));
    // The offset is looked up for the unskewed time, so Advance moves the instant and not the
    // offset.
    return {utc, LocalOffset(now)};
}

void Clock::SetFakeTicks(TimePoint utc, minutes offset) {
    ClockState& s = State();
    s.fake = true;
    s.fakeTime = ClampTime(utc);
    s.fakeOffset = ClampOffset(offset);
}

void Clock::Advance(Ticks by) {
    ClockState& s = State();
    if (s.fake) {
        s.fakeTime = AddClamped(s.fakeTime, static_cast<double>(by.count()));
    } else {
        // The skew never needs to exceed the span of representable times.
        const double span = static_cast<double>((kMax - kMin).count());
        // Both counts become doubles before they are added, so extreme values cannot overflow. The
        // span, about 3.2e18 ticks, fits back into 64 bits.
        double skew = std::clamp(static_cast<double>(s.skew.count()) + static_cast<double>(by.count()), -span, span);
        s.skew = Ticks{static_cast<std::int64_t>(skew)};
    }
}

// Clears the skew as well as the fake time and offset.
void Clock::UseSystem() { State() = ClockState{}; }
bool Clock::IsFake() { return State().fake; }
Clock::TimePoint Clock::MinTime() { return kMin; }
Clock::TimePoint Clock::MaxTime() { return kMax; }

double Clock::HoursBetween(const DateTime& from, const DateTime& to) {
    // Compares instants, so the offsets play no part. The result is negative when `to` is earlier.
    const std::int64_t a = from.utc.time_since_epoch().count(), b = to.utc.time_since_epoch().count();
    std::int64_t diff;
    // Exact in ticks unless the times are so far apart that the difference overflows.
    if (!__builtin_sub_overflow(b, a, &diff)) return static_cast<double>(diff) / kTicksPerHour;
    return (static_cast<double>(b) - static_cast<double>(a)) / kTicksPerHour;
}

DateTime Clock::AddHours(const DateTime& time, double hours) {
    return {AddClamped(time.utc, hours * kTicksPerHour), time.offset};
}

std::string Clock::ToRoundTrip(const DateTime& time) {
    minutes offset = ClampOffset(time.offset);
    Fields f = Split(ClampTime(time.utc) + offset);
    long long offsetMinutes = offset.count();
    // The sign is taken before dividing: -30 minutes has a whole-hour part of 0, which would lose
    // the minus. With it, -330 prints as -05:30.
    char sign = offsetMinutes < 0 ? '-' : '+';
    offsetMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02lld:%02lld", f.year, f.month, f.day,
                  f.hour, f.minute, f.second, static_cast<long long>(f.fraction), sign, offsetMinutes / 60,
                  offsetMinutes % 60);
    return buffer;
}

std::optional<DateTime> Clock::ParseRoundTrip(std::string_view text) {
    std::size_t p = 0;
    int y, mo, d, h, mi, s;
    if (!ReadDigits(text, p, 4, 4, y) || !ReadChar(text, p, '-') || !ReadDigits(text, p, 2, 2, mo) ||
        !ReadChar(text, p, '-') || !ReadDigits(text, p, 2, 2, d) || !ReadChar(text, p, 'T') ||
        !ReadDigits(text, p, 2, 2, h) || !ReadChar(text, p, ':') || !ReadDigits(text, p, 2, 2, mi) ||
        !ReadChar(text, p, ':') || !ReadDigits(text, p, 2, 2, s))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (ReadChar(text, p, '.')) {
        std::size_t start = p;
        int digits;
        if (!ReadDigits(text, p, 1, 7, digits)) return std::nullopt;
        fraction = digits;
        // Pads to seven digits so the number counts ticks: ".25" reads as 25 and becomes
        // 2,500,000. A point needs at least one digit after it.
        for (std::size_t n = p - start; n < 7; ++n) fraction *= 10;
    }
    minutes offset{0};
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        // The sign is kept apart from the hours so that "-00:30" stays negative.
        int sign = text[p++] == '-' ? -1 : 1;
        int oh, om;
        if (!ReadDigits(text, p, 2, 2, oh) || !ReadChar(text, p, ':') || !ReadDigits(text, p, 2, 2, om) || om > 59 ||
            minutes{oh * 60 + om} > kMaxOffset)
            return std::nullopt;
        offset = minutes{sign * (oh * 60 + om)};
    } else {
        // The result is ignored because the Z is optional; anything else left over fails the
        // length check below.
        ReadChar(text, p, 'Z');
    }
    if (p != text.size()) return std::nullopt;
    auto local = Join(y, mo, d, h, mi, s, fraction);
    if (!local) return std::nullopt;
    // Turns wall time into UTC: 09:40 at +02:00 is 07:40 UTC.
    return DateTime{*local - offset, offset};
}

std::string Clock::ToTimeOfDay(const DateTime& time) {
    Fields f = Split(ClampTime(time.utc) + ClampOffset(time.offset));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", f.hour, f.minute, f.second);
    return buffer;
}

std::string Clock::ToGeneral(const DateTime& time) {
    Fields f = Split(ClampTime(time.utc) + ClampOffset(time.offset));
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%04d %d:%02d:%02d %s", f.month, f.day, f.year, hour12, f.minute,
                  f.second, f.hour < 12 ? "AM" : "PM");
    return buffer;
}

std::optional<DateTime> Clock::ParseGeneral(std::string_view text, minutes offset) {
    // An offset out of range is refused here, not clamped as in SetFakeTicks.
    if (offset < -kMaxOffset || offset > kMaxOffset) return std::nullopt;
    std::size_t p = 0;
    int mo, d, y, h, mi, s;
    if (!ReadDigits(text, p, 1, 2, mo) || !ReadChar(text, p, '/') || !ReadDigits(text, p, 1, 2, d) ||
        !ReadChar(text, p, '/') || !ReadDigits(text, p, 4, 4, y) || !ReadChar(text, p, ' ') ||
        !ReadDigits(text, p, 1, 2, h) || !ReadChar(text, p, ':') || !ReadDigits(text, p, 2, 2, mi) ||
        !ReadChar(text, p, ':') || !ReadDigits(text, p, 2, 2, s))
        return std::nullopt;
    // Any text left must be exactly one of these marks, with an hour of 1 to 12. Without a mark
    // the hour stays as read, and Join accepts 0 to 23.
    if (p < text.size()) {
        std::string_view mark = text.substr(p);
        bool am = mark == " AM" || mark == " am";
        bool pm = mark == " PM" || mark == " pm";
        if ((!am && !pm) || h < 1 || h > 12) return std::nullopt;
        // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 9 PM is 21.
        h = h % 12 + (pm ? 12 : 0);
    }
    auto local = Join(y, mo, d, h, mi, s, 0);
    if (!local) return std::nullopt;
    return DateTime{*local - offset, offset};
}

// Takes the offset from Now, so a fake clock's offset applies here too.
std::optional<DateTime> Clock::ParseGeneral(std::string_view text) { return ParseGeneral(text, Now().offset); }

}  // namespace engine
