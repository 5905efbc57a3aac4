/*
 * Turns frame time into three periodic jobs and compares calendar days to decide when the daily
 * reset is due. Init has to run before Update, since it loads the date that the countdown and the
 * day check start from. The setters write through to LocalSave at once, while SaveAll runs on the
 * autosave timer.
 */
#include "game/services/time_mgr.h"

#include "game/base/send.h"
#include "game/data/local_save.h"

namespace kerbside {

void TimeMgr::Init() {
    m_isNewPlayer = LocalSave::GetBool(IS_NEW_PLAYER, true);
    m_countDay = LocalSave::GetIntIn(COUNT_DAY_KEY, 0, 0, limits::MAX_COUNT);
    m_countMinute = LocalSave::GetIntIn(COUNT_MINUTE_KEY, 0, 0, limits::MAX_COUNT);
    // Without a stored date today is used, so a first start counts 0 days and sends no
    // RefreshDaily.
    m_lastDateTime = LocalSave::GetDate(LAST_DATE_TIME, DateTime::Today());
    if (m_isNewPlayer) {
        LocalSave::SetDate(LAST_DATE_TIME, m_lastDateTime);
        SetIsNewPlayer(false);
    }
    CheckDayInterval();
}

void TimeMgr::Update(float deltaTime) {
    autoSaveTimer += deltaTime;
    if (autoSaveTimer >= autoSaveDuration) {
        autoSaveTimer = 0.f;
        LocalSave::SaveAll();
    }
    secondTime += deltaTime;
    if (secondTime >= 1.f) {
        secondTime = 0.f;
        // Building this text also calls CheckDayInterval, which is how a day change is noticed
        // while the game runs.
        Send::SendMsg(SendType::RefreshRewardPlusTime, Args(GetNexDayIntervalDes()));
    }
    countTime += deltaTime;
    if (countTime >= 60.f) {
        countTime = 0.f;
        // Clamped, so the counter stops at MAX_COUNT instead of overflowing.
        SetCountMinute(ClampedAdd(m_countMinute, 1, 0, limits::MAX_COUNT));
    }
}

void TimeMgr::SetCountMinute(int value) {
    m_countMinute = value;
    LocalSave::SetInt(COUNT_MINUTE_KEY, value);
}

void TimeMgr::SetCountDay(int value) {
    m_countDay = value;
    LocalSave::SetInt(COUNT_DAY_KEY, value);
}

void TimeMgr::SetLastDateTime(const DateTime& value) {
    m_lastDateTime = value;
    LocalSave::SetDate(LAST_DATE_TIME, value);
}

void TimeMgr::SetIsNewPlayer(bool value) {
    m_isNewPlayer = value;
    LocalSave::SetBool(IS_NEW_PLAYER, value);
}

bool TimeMgr::CheckDayInterval() {
    dayInterval = DateTime::Today().WholeDaysSince(m_lastDateTime);
    // However many days have passed, one reset is sent: a last date three days back gives 3, one
    // RefreshDaily, and today becomes the new reference. A result below 1 leaves the date alone.
    if (dayInterval >= 1) {
        Send::SendMsg(SendType::RefreshDaily);
        SetLastDateTime(DateTime::Today());
        dayInterval = 0;
        return true;
    }
    return false;
}

std::string TimeMgr::GetNexDayIntervalDes() {
    // Counts down to the midnight after the stored day: with today stored, 21:30:00 gives
    // "02:30:00".
    if (dayInterval < 1 && !CheckDayInterval())
        return FormatClockSpan(m_lastDateTime.AddDays(1).SecondsSince(DateTime::Now()));
    return "00:00:00";
}

int64_t TimeMgr::GetTimeStamp(bool seconds) {
    return seconds ? WallClock::UnixSeconds() : WallClock::UnixMillis();
}

int64_t TimeMgr::GetTimeStamp(const DateTime& when, bool seconds) {
    int64_t s = when.UnixSeconds();
    return seconds ? s : s * 1000;
}

int64_t TimeMgr::GetTimeSeconds() {
    return WallClock::UnixSeconds();
}

}  // namespace kerbside
