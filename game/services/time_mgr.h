#pragma once
// The player's day bookkeeping and the game's clocks: the day on which the daily reset last ran,
// the new-player flag, a minute counter; a flush of the preference store every 60 seconds, a
// once-per-second broadcast of the time left until tomorrow, and the daily-reset broadcast
// (RefreshDaily) when the calendar day changes, on start-up or while the game runs.
#include <cstdint>

#include "game/base/date_time.h"
#include "game/base/singleton.h"

namespace kerbside {

class TimeMgr : public Singleton<TimeMgr> {
public:
    static constexpr char COUNT_MINUTE_KEY[] = "CountMinute";
    static constexpr char COUNT_DAY_KEY[] = "CountDay";
    static constexpr char LAST_DATE_TIME[] = "LAST_DATE_TIME";
    static constexpr char IS_NEW_PLAYER[] = "IS_NEW_PLAYER";

    void Init();
    // Once per frame with the frame's game time.
    void Update(float deltaTime);

    int CountMinute() const { return m_countMinute; }
    void SetCountMinute(int value);
    int CountDay() const { return m_countDay; }
    void SetCountDay(int value);
    const DateTime& LastDateTime() const { return m_lastDateTime; }
    void SetLastDateTime(const DateTime& value);
    bool IsNewPlayer() const { return m_isNewPlayer; }
    void SetIsNewPlayer(bool value);

    // When the calendar day moved on since the last reset: sends RefreshDaily, stores today and
    // answers true.
    bool CheckDayInterval();
    // "hh:mm:ss" until the next local midnight; "00:00:00" when the day has just changed.
    std::string GetNexDayIntervalDes();

    // Now (UTC) since 1970-01-01, in whole seconds or milliseconds (WallClock's now).
    static int64_t GetTimeStamp(bool seconds);
    // A date-time since 1970-01-01 taken as it is (no zone conversion).
    static int64_t GetTimeStamp(const DateTime& when, bool seconds);
    static int64_t GetTimeSeconds();

    int DayInterval() const { return dayInterval; }

private:
    int m_countMinute = 0;
    int m_countDay = 0;
    DateTime m_lastDateTime;
    bool m_isNewPlayer = true;
    float autoSaveTimer = 0.f;
    float autoSaveDuration = 60.f;
    float countTime = 0.f;
    float secondTime = 1.f;  // the first broadcast goes out on the first frame
    int dayInterval = 0;
};

}  // namespace kerbside
