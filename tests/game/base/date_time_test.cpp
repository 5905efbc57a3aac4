/*
 * Checks calendar dates, their US text form, and the clock that supplies the current time. The
 * date tests work on fixed values and share nothing. The clock tests change process-wide state
 * through WallClock, so they run on a fixture that resets it afterwards. An instant in Unix
 * seconds passes through a zone offset to become the calendar time DateTime reports; one test goes
 * the other way, feeding in a calendar time and reading back the instant.
 */
#include "game/base/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace kerbside {
namespace {

TEST(DateTimeTest, EnUsTextRoundTrips) {
    struct Case {
        DateTime when;
        const char* text;
    } cases[] = {
        {DateTime::FromParts(2026, 12, 22, 20, 5, 9), "12/22/2026 8:05:09 PM"},
        {DateTime::FromParts(2026, 1, 2), "1/2/2026 12:00:00 AM"},
        {DateTime::FromParts(2024, 2, 29, 12, 0, 0), "2/29/2024 12:00:00 PM"},
        {DateTime::FromParts(1999, 7, 4, 11, 59, 59), "7/4/1999 11:59:59 AM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.when.ToEnUsText(), c.text);
        EXPECT_EQ(DateTime::ParseEnUs(c.text), c.when) << c.text;
    }
}

TEST(DateTimeTest, UnreadableTextsGiveNothing) {
    // Covers a missing AM/PM marker, month 13, 30 February, year-first order, hour 0 on a 12-hour
    // clock and trailing text. Each must yield an empty optional rather than a partly read date.
    for (const char* text : {"", "12/22/2026 8:05:09", "13/1/2026 1:00:00 AM", "2/30/2026",
                             "2026-12-22", "12/22/2026 0:05:09 AM", "12/22/2026 8:05:09 PM x"})
        EXPECT_FALSE(DateTime::ParseEnUs(text).has_value()) << text;
    EXPECT_EQ(DateTime::ParseEnUs("12/22/2026"), DateTime::FromParts(2026, 12, 22));
}

TEST(DateTimeTest, WholeDaysAreTruncatedCalendarDays) {
    DateTime a = DateTime::FromParts(2026, 12, 31, 23, 0, 0);
    // Only one hour separates 23:00 from midnight, so the count is 0 although the calendar day
    // changed. Dropping the time with Date() makes the gap a full 24 hours, which counts as 1.
    EXPECT_EQ(DateTime::FromParts(2027, 1, 1).WholeDaysSince(a), 0);
    EXPECT_EQ(DateTime::FromParts(2027, 1, 1).WholeDaysSince(a.Date()), 1);
    EXPECT_EQ(DateTime::FromParts(2027, 3, 1).WholeDaysSince(DateTime::FromParts(2027, 2, 28)), 1);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::FromParts(1970, 1, 1));
    EXPECT_EQ(DateTime::FromParts(2026, 12, 22, 20, 5, 9).UnixSeconds(), 1797969909);
}

TEST(DateTimeTest, ClockSpansShowHoursMinutesSeconds) {
    EXPECT_EQ(FormatClockSpan(0), "00:00:00");
    EXPECT_EQ(FormatClockSpan(86399), "23:59:59");
    // The sign is dropped: 61 seconds either way is one minute and one second.
    EXPECT_EQ(FormatClockSpan(-61), "00:01:01");
}

// 2026-12-22 20:05:09 UTC.
constexpr int64_t kDecember22 = 1797969909;

struct WallClockTest : testing::Test {
    void TearDown() override { WallClock::Reset(); }
};

TEST_F(WallClockTest, AFixedNowJumpsDaysAheadAndBack) {
    WallClock::SetFixed(kDecember22);
    WallClock::SetZoneOffset(0);
    EXPECT_EQ(DateTime::Now(), DateTime::FromParts(2026, 12, 22, 20, 5, 9));
    struct Step {
        int days;
        DateTime today;
    } steps[] = {
        {2, DateTime::FromParts(2026, 12, 24)},
        {7, DateTime::FromParts(2026, 12, 31)},
        {30, DateTime::FromParts(2027, 1, 30)},
        {-39, DateTime::FromParts(2026, 12, 22)},  // the clock set back
        {-1, DateTime::FromParts(2026, 12, 21)},
    };
    // The steps add up instead of restarting from the 22nd: 2 + 7 + 30 - 39 is 0, which lands back
    // on the starting day, and the last -1 gives the 21st.
    int64_t expected = kDecember22;
    for (const Step& s : steps) {
        WallClock::AdvanceDays(s.days);
        expected += int64_t(s.days) * 86400;
        EXPECT_EQ(WallClock::UnixSeconds(), expected) << s.days;
        EXPECT_EQ(WallClock::UnixMillis(), expected * 1000);
        EXPECT_EQ(DateTime::Today(), s.today) << s.days;
    }
}

TEST_F(WallClockTest, TheZoneTurnsTheInstantIntoThePlayersCalendar) {
    WallClock::SetFixed(kDecember22);
    WallClock::SetZoneOffset(5 * 3600);  // five hours east: already the 23rd
    EXPECT_EQ(DateTime::Now(), DateTime::FromParts(2026, 12, 23, 1, 5, 9));
    WallClock::SetZoneOffset(-8 * 3600);
    EXPECT_EQ(DateTime::Now(), DateTime::FromParts(2026, 12, 22, 12, 5, 9));
    EXPECT_EQ(WallClock::UnixSeconds(), kDecember22);  // the instant is the same
}

TEST_F(WallClockTest, AStartedClockRunsOnFromItsInstant) {
    WallClock::StartAt(kDecember22);
    const int64_t first = WallClock::UnixSeconds();
    EXPECT_GE(first, kDecember22);
    // Real time passes between the start and the read, so up to two seconds are accepted.
    EXPECT_LE(first, kDecember22 + 2);
    WallClock::AdvanceDays(30);
    EXPECT_GE(WallClock::UnixSeconds(), kDecember22 + 30 * 86400);
    WallClock::Reset();
    EXPECT_LT(std::abs(WallClock::UnixSeconds() - std::time(nullptr)), 2);
}

TEST_F(WallClockTest, ALocalOverrideIsReadAsTheSameInstantByEveryClock) {
    DateTime at = DateTime::FromParts(2026, 12, 22, 20, 5, 9);
    // The lambda refers to the local variable, so changing it later moves what both clocks read,
    // and the override has to be removed before the variable goes out of scope.
    DateTime::SetNowOverride([&] { return at; });
    EXPECT_EQ(DateTime::Now(), at);
    EXPECT_EQ(WallClock::UnixSeconds(), kDecember22);
    at = at.AddDays(7);
    EXPECT_EQ(WallClock::UnixSeconds(), kDecember22 + 7 * 86400);
    DateTime::SetNowOverride(nullptr);
    EXPECT_LT(std::abs(WallClock::UnixSeconds() - std::time(nullptr)), 2);
}

}  // namespace
}  // namespace kerbside
