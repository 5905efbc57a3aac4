#pragma once
// A calendar date and time of day as the player's clock shows it (local time, no zone attached),
// with the "en-US" text form the save keeps: "12/22/2026 8:05:09 PM" (month/day/year, 12-hour
// clock). Differences are plain calendar arithmetic, as a wall clock reads them; a daylight-saving
// shift does not make a day 23 or 25 hours long here.
//
// WallClock is the one "now" every clock of the game reads: the Unix time in seconds (UTC), and
// the local zone that turns it into the player's calendar. Tests fix it, jump it days ahead or
// back, and fix the zone; the --now flag starts a run at a chosen instant. Nothing else in the
// game reads the system clock for dates, offers or timers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

class DateTime {
public:
    DateTime() = default;  // 1/1/0001 12:00:00 AM
    // Out-of-range parts are clamped to the nearest valid value.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    // Seconds since 1970-01-01 00:00:00 of the same calendar (no zone conversion).
    static DateTime FromUnixSeconds(int64_t seconds);

    // The local calendar time of WallClock's now, whole seconds.
    static DateTime Now();
    // Today at local midnight.
    static DateTime Today();
    // Tests: the local clock reads `now()`, in a zone at UTC (so WallClock reads the same
    // instant); an empty function restores the real clock and zone.
    static void SetNowOverride(std::function<DateTime()> now);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    DateTime Date() const;  // the same day at midnight

    DateTime AddSeconds(int64_t s) const { return DateTime(seconds + s); }
    DateTime AddDays(int days) const { return DateTime(seconds + int64_t(days) * 86400); }
    // Seconds from `other` to this (negative when this is earlier).
    int64_t SecondsSince(const DateTime& other) const { return seconds - other.seconds; }
    // Whole days from `other` to this, truncated toward zero.
    int WholeDaysSince(const DateTime& other) const {
        return static_cast<int>(SecondsSince(other) / 86400);
    }
    int64_t UnixSeconds() const;

    // "12/22/2026 8:05:09 PM".
    std::string ToEnUsText() const;
    // Parses the "en-US" form (seconds optional, "AM"/"PM" in any case, a date alone is midnight).
    static std::optional<DateTime> ParseEnUs(std::string_view text);

    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(int64_t s) : seconds(s) {}
    int64_t seconds = 0;  // since 0001-01-01 00:00:00
};

class WallClock {
public:
    // Now, in Unix seconds and milliseconds.
    static int64_t UnixSeconds();
    static int64_t UnixMillis();
    // Seconds east of UTC of the player's zone at that instant (the fixed zone when one is set).
    static int64_t ZoneOffset(int64_t unixSeconds);
    // The local calendar time of an instant.
    static DateTime LocalTime(int64_t unixSeconds);

    // Now stands still at this instant until moved.
    static void SetFixed(int64_t unixSeconds);
    static void SetFixedMillis(int64_t unixMillis);
    // Now runs with the real clock from this instant on (--now).
    static void StartAt(int64_t unixSeconds);
    // Moves now by that many seconds, ahead or back (negative), whichever way it runs.
    static void Advance(int64_t seconds);
    static void AdvanceDays(int days) { Advance(int64_t(days) * 86400); }
    // A zone fixed at this offset from UTC, or the machine's (nullopt).
    static void SetZoneOffset(std::optional<int64_t> secondsEastOfUtc);
    // The real clock and the machine's zone again.
    static void Reset();
};

// "hh:mm:ss" of a span in seconds, without sign; hours past a day wrap as a clock's do.
std::string FormatClockSpan(int64_t seconds);

}  // namespace kerbside
