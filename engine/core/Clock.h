#pragma once
// The wall clock (local date and time with its UTC offset), injectable so tests can
// set and move it. Game time lives in Time; this is only for calendar rules such as
// daily rewards.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An instant plus the UTC offset it is shown in: local wall time = utc + offset.
struct DateTime {
    // 100 ns ticks, as the round-trip text carries; covers years 1 to 9999 without overflow.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    TimePoint utc{};
    std::chrono::minutes offset{0};

    // The same instant shown as local wall time (a time_point whose fields read as local).
    TimePoint Local() const { return utc + offset; }
    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    using Ticks = DateTime::Ticks;
    using TimePoint = DateTime::TimePoint;

    // Now in local time with the machine's UTC offset, or the fake time while one is set.
    static DateTime Now();
    static TimePoint UtcNow() { return Now().utc; }

    // Freezes the clock at `utc`, shown with `offset` (UTC by default, so tests do not
    // depend on the machine's time zone).
    template <class Duration>
    static void SetFake(std::chrono::time_point<std::chrono::system_clock, Duration> utc,
                        std::chrono::minutes offset = std::chrono::minutes{0}) {
        SetFakeTicks(std::chrono::time_point_cast<Ticks>(utc), offset);
    }
    // Moves the fake time; on the system clock it adds a skew until UseSystem.
    static void Advance(Ticks by);
    static void UseSystem();
    static bool IsFake();

    // Earliest and latest times the text forms can carry (years 1 and 9999).
    static TimePoint MinTime();
    static TimePoint MaxTime();

    // (to - from) in fractional hours.
    static double HoursBetween(const DateTime& from, const DateTime& to);
    // Keeps the offset; clamped to [MinTime, MaxTime]; a NaN adds nothing.
    static DateTime AddHours(const DateTime& time, double hours);

    // "2026-12-26T09:40:47.0000000+00:00": local time, 7 fraction digits, UTC offset.
    static std::string ToRoundTrip(const DateTime& time);
    // Reads the form above; "Z" stands for +00:00, a missing offset means UTC and
    // 0 to 7 fraction digits are accepted. Anything else gives nullopt.
    static std::optional<DateTime> ParseRoundTrip(std::string_view text);

    // "09:40:47": the local time of day on a 24-hour clock.
    static std::string ToTimeOfDay(const DateTime& time);
    // "12/26/2026 9:40:47 AM": local time, month/day/year, 12-hour clock.
    static std::string ToGeneral(const DateTime& time);
    // Reads the form above (the AM/PM mark may be left out for a 24-hour time) as local
    // time at `offset`; the second form uses the clock's current offset.
    static std::optional<DateTime> ParseGeneral(std::string_view text, std::chrono::minutes offset);
    static std::optional<DateTime> ParseGeneral(std::string_view text);

private:
    static void SetFakeTicks(TimePoint utc, std::chrono::minutes offset);
};

}  // namespace engine
