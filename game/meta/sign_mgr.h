#pragma once
// The daily sign-in of the framework. No window shows it; the day of the last sign-in is read at
// start-up (yesterday when none is stored, so the first day can be signed).
#include "game/base/date_time.h"
#include "game/base/singleton.h"

namespace kerbside {

class SignMgr : public Singleton<SignMgr> {
public:
    static constexpr char LAST_SIGNED_TIME_KEY[] = "LastSignedTime";

    void Init();
    const DateTime& LastSignedTime() const { return m_lastSignedTime; }
    bool CanSignToday() const;
    // Records today as signed and sends SignDayChange [today's text].
    void SignToday();

private:
    DateTime m_lastSignedTime;
};

}  // namespace kerbside
