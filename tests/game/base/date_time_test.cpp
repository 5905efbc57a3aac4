#include "game/base/date_time.h"

#include <gtest/gtest.h>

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
    for (const char* text : {"", "12/22/2026 8:05:09", "13/1/2026 1:00:00 AM", "2/30/2026",
                             "2026-12-22", "12/22/2026 0:05:09 AM", "12/22/2026 8:05:09 PM x"})
        EXPECT_FALSE(DateTime::ParseEnUs(text).has_value()) << text;
    EXPECT_EQ(DateTime::ParseEnUs("12/22/2026"), DateTime::FromParts(2026, 12, 22));
}

TEST(DateTimeTest, WholeDaysAreTruncatedCalendarDays) {
    DateTime a = DateTime::FromParts(2026, 12, 31, 23, 0, 0);
    EXPECT_EQ(DateTime::FromParts(2027, 1, 1).WholeDaysSince(a), 0);
    EXPECT_EQ(DateTime::FromParts(2027, 1, 1).WholeDaysSince(a.Date()), 1);
    EXPECT_EQ(DateTime::FromParts(2027, 3, 1).WholeDaysSince(DateTime::FromParts(2027, 2, 28)), 1);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::FromParts(1970, 1, 1));
    EXPECT_EQ(DateTime::FromParts(2026, 12, 22, 20, 5, 9).UnixSeconds(), 1797969909);
}

TEST(DateTimeTest, ClockSpansShowHoursMinutesSeconds) {
    EXPECT_EQ(FormatClockSpan(0), "00:00:00");
    EXPECT_EQ(FormatClockSpan(86399), "23:59:59");
    EXPECT_EQ(FormatClockSpan(-61), "00:01:01");
}

}  // namespace
}  // namespace kerbside
