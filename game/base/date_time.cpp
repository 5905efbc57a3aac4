/*
 * Does calendar arithmetic on a single count of seconds since 0001-01-01 and supplies the current
 * time to it. DateTime splits that count into days and seconds of the day; CivilFromDays turns the
 * days into year, month and day, and DaysFromCivil goes the other way. The current time comes from
 * the override function if one is set, else from a fixed instant, else from the system clock plus
 * a shift. The override and the clock state are process-wide, so a change lasts until it is
 * replaced or Reset is called.
 */
#include "game/base/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>

namespace kerbside {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March so that a leap day falls at the very end; January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 0001-01-01 the shifted year is 0 and doe is 306, and 306 - 719468 + 719162 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // shift 1970 → 0001
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    // Together the two shifts add 306, which moves the origin from 0001-01-01 back to 0000-03-01,
    // where a 400-year era of 146097 days starts.
    z -= 719162;
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// month must be 1 to 12, as it indexes the table. 2000 and 2024 are leap years, 1900 is not.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

constexpr int64_t kUnixEpochDays = 719162;  // 1970-01-01 counted from 0001-01-01

std::function<DateTime()>& NowOverride() {
    static std::function<DateTime()> fn;
    return fn;
}

// How now differs from the system clock: fixed at an instant, or shifted by an offset.
struct ClockState {
    std::optional<int64_t> fixedMillis;
    int64_t shiftMillis = 0;
    std::optional<int64_t> zoneOffset;
};

ClockState& Clock() {
    static ClockState state;
    return state;
}

int64_t SystemMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whole seconds, rounded down also before 1970.
int64_t FloorSeconds(int64_t millis) {
    // Plain division would round -1 ms up to 0; adding 999 first gives -1, and -1000 ms gives -1
    // as well.
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

// Takes at most maxDigits digits from the front of s and leaves the rest; with no digit there, s
// and out stay as they were. Callers pass 2 or 4, so the value can't overflow an int.
bool ReadNumber(std::string_view& s, int& out, int maxDigits) {
    size_t n = 0;
    while (n < s.size() && n < static_cast<size_t>(maxDigits) &&
           std::isdigit(static_cast<unsigned char>(s[n])))
        n++;
    if (n == 0) return false;
    std::from_chars(s.data(), s.data() + n, out);
    s.remove_prefix(n);
    return true;
}

bool Expect(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

void SkipSpaces(std::string_view& s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // Clamped after year and month because its limit depends on both: 31 February 2023 becomes 28
    // February.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime(days * 86400 + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromUnixSeconds(int64_t s) {
    return DateTime(kUnixEpochDays * 86400 + s);
}

DateTime DateTime::Now() {
    if (NowOverride()) return NowOverride()();
    return WallClock::LocalTime(WallClock::UnixSeconds());
}

DateTime DateTime::Today() {
    return Now().Date();
}

void DateTime::SetNowOverride(std::function<DateTime()> now) {
    // Leaves the state in Clock() untouched; while an override is set, it hides any fixed instant,
    // shift or zone kept there.
    NowOverride() = std::move(now);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(seconds / 86400, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(seconds / 86400, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(seconds / 86400, y, m, d);
    return d;
}
int DateTime::Hour() const {
    return static_cast<int>(seconds % 86400 / 3600);
}
int DateTime::Minute() const {
    return static_cast<int>(seconds % 3600 / 60);
}
int DateTime::Second() const {
    return static_cast<int>(seconds % 60);
}
DateTime DateTime::Date() const {
    return DateTime(seconds - seconds % 86400);
}
int64_t DateTime::UnixSeconds() const {
    return seconds - kUnixEpochDays * 86400;
}

std::string DateTime::ToEnUsText() const {
    int y, m, d;
    CivilFromDays(seconds / 86400, y, m, d);
    int h = Hour();
    // Hour 0 prints as 12 AM, 12 as 12 PM and 20 as 8 PM.
    int h12 = h % 12 == 0 ? 12 : h % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", m, d, y, h12, Minute(), Second(),
                       h < 12 ? "AM" : "PM");
}

std::optional<DateTime> DateTime::ParseEnUs(std::string_view s) {
    SkipSpaces(s);
    int month = 0, day = 0, year = 0;
    if (!ReadNumber(s, month, 2) || !Expect(s, '/') || !ReadNumber(s, day, 2) || !Expect(s, '/') ||
        !ReadNumber(s, year, 4))
        return std::nullopt;
    // The month is checked before DaysInMonth uses it as an index. Bad dates are refused here, so
    // FromParts has nothing left to clamp.
    if (month < 1 || month > 12 || year < 1 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    SkipSpaces(s);
    if (s.empty()) return FromParts(year, month, day);
    int hour = 0, minute = 0, second = 0;
    if (!ReadNumber(s, hour, 2) || !Expect(s, ':') || !ReadNumber(s, minute, 2))
        return std::nullopt;
    // The comma operator drops the colon and then reads the seconds; a colon with no digit after
    // it fails the parse.
    if (!s.empty() && s.front() == ':' && (s.remove_prefix(1), !ReadNumber(s, second, 2)))
        return std::nullopt;
    SkipSpaces(s);
    if (s.size() < 2) return std::nullopt;
    char a = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    char b = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    if ((a != 'A' && a != 'P') || b != 'M') return std::nullopt;
    s.remove_prefix(2);
    SkipSpaces(s);
    if (!s.empty() || hour < 1 || hour > 12 || minute > 59 || second > 59) return std::nullopt;
    // 12 counts as 0 before the PM half day is added: 12 AM gives 0, 12 PM gives 12 and 8 PM gives
    // 20.
    int h24 = hour % 12 + (a == 'P' ? 12 : 0);
    return FromParts(year, month, day, h24, minute, second);
}

int64_t WallClock::UnixMillis() {
    if (NowOverride()) return NowOverride()().UnixSeconds() * 1000;
    const ClockState& c = Clock();
    return c.fixedMillis ? *c.fixedMillis : SystemMillis() + c.shiftMillis;
}

int64_t WallClock::UnixSeconds() {
    return FloorSeconds(UnixMillis());
}

// The offset is looked up for the given instant, so the machine's zone yields the daylight-saving
// offset in force at that time. If the conversion fails, the result is 0.
int64_t WallClock::ZoneOffset(int64_t unixSeconds) {
    if (NowOverride()) return 0;
    if (Clock().zoneOffset) return *Clock().zoneOffset;
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

DateTime WallClock::LocalTime(int64_t unixSeconds) {
    return DateTime::FromUnixSeconds(unixSeconds + ZoneOffset(unixSeconds));
}

void WallClock::SetFixed(int64_t unixSeconds) {
    Clock().fixedMillis = unixSeconds * 1000;
}

void WallClock::SetFixedMillis(int64_t unixMillis) {
    Clock().fixedMillis = unixMillis;
}

void WallClock::StartAt(int64_t unixSeconds) {
    Clock().fixedMillis.reset();
    // Stores the distance to the system clock rather than the instant itself, so time runs on from
    // there.
    Clock().shiftMillis = unixSeconds * 1000 - SystemMillis();
}

void WallClock::Advance(int64_t seconds) {
    ClockState& c = Clock();
    if (c.fixedMillis)
        *c.fixedMillis += seconds * 1000;
    else
        c.shiftMillis += seconds * 1000;
}

void WallClock::SetZoneOffset(std::optional<int64_t> secondsEastOfUtc) {
    Clock().zoneOffset = secondsEastOfUtc;
}

void WallClock::Reset() {
    Clock() = ClockState();
    NowOverride() = nullptr;
}

std::string FormatClockSpan(int64_t s) {
    // Whole days drop out: 90061 s is one day and 01:01:01, and prints as 01:01:01.
    if (s < 0) s = -s;
    return fmt::format("{:02}:{:02}:{:02}", s / 3600 % 24, s / 60 % 60, s % 60);
}

}  // namespace kerbside
