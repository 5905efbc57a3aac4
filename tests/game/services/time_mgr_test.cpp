/*
 * Checks the periodic work of the time manager: flushing the store, counting minutes, broadcasting
 * the time left in the day and firing the daily reset. Two kinds of time are driven separately.
 * Seconds passed to Update pace the flush, the minutes and the broadcasts, while the overridden
 * clock decides which day it is. A test therefore moves the clock first and then calls Update or
 * CheckDayInterval to have the change noticed.
 */
#include "game/services/time_mgr.h"

#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "game/base/send.h"
#include "game/data/local_save.h"
#include "tests/game/base/counting_store.h"

namespace kerbside {
namespace {

class TimeMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        Send::ResetForTests();
        TimeMgr::ResetInstanceForTests();
        SetNow(DateTime::FromParts(2026, 12, 22, 20, 5, 9));
        Send::RegisterMsg(SendType::RefreshDaily,
                          BroadcastCallBack(this, 1, [this](const MsgArgs&) { daily++; }));
        Send::RegisterMsg(SendType::RefreshRewardPlusTime,
                          BroadcastCallBack(this, 2, [this](const MsgArgs& a) {
                              texts.push_back(MsgArg<std::string>(a, 0));
                          }));
    }
    void TearDown() override {
        DateTime::SetNowOverride(nullptr);
        Send::ResetForTests();
    }
    void SetNow(DateTime when) {
        now = when;
        // The override reads the member through this at each call, so TearDown has to remove it
        // before the fixture goes away.
        DateTime::SetNowOverride([this] { return now; });
    }
    DateTime now;
    int daily = 0;
    std::vector<std::string> texts;
};

TEST_F(TimeMgrTest, TheStoreIsFlushedEverySixtySecondsOfGameTime) {
    int flushes = 0;
    engine::SetPrefs(std::make_unique<CountingStore>(&flushes));
    TimeMgr::Instance().Init();
    // Half a second is exact in binary, so 119 steps give 59.5 and the next gives exactly 60, with
    // no rounding to blur the limit.
    for (int i = 0; i < 119; ++i) TimeMgr::Instance().Update(0.5f);
    EXPECT_EQ(flushes, 0);  // 59.5 s
    TimeMgr::Instance().Update(0.5f);
    EXPECT_EQ(flushes, 1);  // 60 s
    for (int i = 0; i < 120; ++i) TimeMgr::Instance().Update(0.5f);
    EXPECT_EQ(flushes, 2);
    // The counting store holds a pointer to the local counter, so it is replaced before that
    // counter goes out of scope.
    engine::SetPrefs(engine::PrefStore::OpenInMemory());
}

TEST_F(TimeMgrTest, AFirstStartStoresTodayAndFiresNothing) {
    TimeMgr::Instance().Init();
    EXPECT_EQ(daily, 0);
    EXPECT_EQ(engine::Prefs().GetString("LAST_DATE_TIME", ""), "12/22/2026 12:00:00 AM");
    EXPECT_EQ(engine::Prefs().GetInt("IS_NEW_PLAYER", -1), 0);
    EXPECT_FALSE(TimeMgr::Instance().IsNewPlayer());
}

TEST_F(TimeMgrTest, AStartOnALaterDayFiresTheDailyResetOnce) {
    LocalSave::SetBool("IS_NEW_PLAYER", false);
    // Two days have passed since this date, but the reset fires once for the whole gap, not once
    // per missed day.
    LocalSave::SetString("LAST_DATE_TIME", "12/20/2026 12:00:00 AM");
    TimeMgr::Instance().Init();
    EXPECT_EQ(daily, 1);
    EXPECT_EQ(TimeMgr::Instance().LastDateTime(), DateTime::FromParts(2026, 12, 22));
    EXPECT_EQ(engine::Prefs().GetString("LAST_DATE_TIME", ""), "12/22/2026 12:00:00 AM");
}

TEST_F(TimeMgrTest, AnUnreadableStoredDateIsLoggedAndTodayIsUsed) {
    LocalSave::SetBool("IS_NEW_PLAYER", false);
    // Not in the month/day/year form that the manager stores, so it cannot be read. Falling back
    // to today also means that no reset fires.
    LocalSave::SetString("LAST_DATE_TIME", "2026-12-20");
    engine::LogCapture log;
    TimeMgr::Instance().Init();
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    EXPECT_EQ(daily, 0);
    EXPECT_EQ(TimeMgr::Instance().LastDateTime(), DateTime::FromParts(2026, 12, 22));
}

TEST_F(TimeMgrTest, TheDayChangingWhileRunningIsCaughtByTheNextBroadcast) {
    SetNow(DateTime::FromParts(2026, 12, 22, 23, 59, 58));
    TimeMgr& t = TimeMgr::Instance();
    t.Init();
    t.Update(0.f);  // the first broadcast goes out on the first frame
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.back(), "00:00:02");
    SetNow(DateTime::FromParts(2026, 12, 23, 0, 0, 1));
    t.Update(0.5f);
    EXPECT_EQ(texts.size(), 1u);  // not a whole second yet
    t.Update(0.5f);
    ASSERT_EQ(texts.size(), 2u);
    // The broadcast that notices the new day still shows 00:00:00 and fires the reset. The next
    // one counts to the following midnight: at 00:00:01 that leaves 23:59:59.
    EXPECT_EQ(texts.back(), "00:00:00");
    EXPECT_EQ(daily, 1);
    t.Update(1.f);
    EXPECT_EQ(texts.back(), "23:59:59");
    EXPECT_EQ(daily, 1);
}

TEST_F(TimeMgrTest, MinutesAreCountedAndStored) {
    TimeMgr& t = TimeMgr::Instance();
    t.Init();
    for (int i = 0; i < 59; ++i) t.Update(1.f);
    EXPECT_EQ(t.CountMinute(), 0);
    t.Update(1.f);
    EXPECT_EQ(t.CountMinute(), 1);
    EXPECT_EQ(engine::Prefs().GetInt("CountMinute", 0), 1);
}

TEST_F(TimeMgrTest, JumpsOfDaysResetTheDayOnceEachAndAClockSetBackResetsNothing) {
    DateTime::SetNowOverride(nullptr);
    WallClock::SetZoneOffset(0);
    WallClock::SetFixed(DateTime::FromParts(2026, 12, 22, 20, 5, 9).UnixSeconds());
    TimeMgr& t = TimeMgr::Instance();
    t.Init();
    // From 22 December the clock goes to the 24th, the 31st and 30 January, with one reset each.
    // Going back to the 20th and on to the 29th stays before the latest day seen, so nothing fires
    // until the 31st. Each second check finds the day already handled.
    struct Jump {
        int days;
        int dailyAfter;
    } jumps[] = {{2, 1}, {7, 2}, {30, 3}, {-10, 3}, {9, 3}, {2, 4}};
    for (const Jump& j : jumps) {
        WallClock::AdvanceDays(j.days);
        t.CheckDayInterval();
        t.CheckDayInterval();
        EXPECT_EQ(daily, j.dailyAfter) << j.days;
    }
    EXPECT_EQ(TimeMgr::GetTimeSeconds(), DateTime::FromParts(2027, 1, 31, 20, 5, 9).UnixSeconds());
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), TimeMgr::GetTimeSeconds() * 1000);
    // TearDown clears only the DateTime override, so the fixed wall clock has to be released here.
    WallClock::Reset();
}

TEST_F(TimeMgrTest, TimeStamps) {
    DateTime when = DateTime::FromParts(1970, 1, 2);
    EXPECT_EQ(TimeMgr::GetTimeStamp(when, true), 86400);
    EXPECT_EQ(TimeMgr::GetTimeStamp(when, false), 86400000);
    int64_t s = TimeMgr::GetTimeStamp(true);
    EXPECT_NEAR(static_cast<double>(s), static_cast<double>(TimeMgr::GetTimeSeconds()), 2.0);
    EXPECT_NEAR(static_cast<double>(TimeMgr::GetTimeStamp(false)) / 1000.0, static_cast<double>(s),
                2.0);
}

}  // namespace
}  // namespace kerbside
