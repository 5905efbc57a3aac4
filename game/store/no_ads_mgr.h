#pragma once
// The time-limited ad removal: a purchase of 30 days of no interstitials, kept across restarts.
//
// Two stored times bound the period: LastRemoveADTime (when it started) and RemoveADTime (when it
// ends), both Unix seconds as decimal text; LimitNotAds says a period is being tracked. The
// period "runs" while it is tracked and has started (LastRemoveADTime <= now): then, once a
// second, CheckLimitTime sends LimitNotAdMsg (the screens that show the time left refresh), and
// when the end has passed it hands the removal kind back to MyAdManager (which never lowers a
// permanent removal). A period that ended while the game was closed ends at start-up.
//
// A second purchase while a period runs starts a new period from now: the rest of the first is
// not added.
#include <cstdint>

#include "game/base/singleton.h"
#include "game/data/local_save.h"

namespace kerbside {

class NoAdsMgr : public Singleton<NoAdsMgr> {
public:
    static constexpr const char* REMOVE_AD_TIME_KEY = save_keys::REMOVE_AD_TIME_KEY;
    static constexpr const char* LAST_REMOVE_AD_TIME_KEY = save_keys::LAST_REMOVE_AD_TIME_KEY;
    static constexpr const char* NOT_ADS_PUSH_KEY = save_keys::NOT_ADS_PUSH_KEY;
    static constexpr const char* LIMIT_NOT_ADS = save_keys::LIMIT_NOT_ADS;
    static constexpr float checkTime = 1.f;
    // A purchase grants at most this many days (a bad grant cannot overflow the stored end).
    static constexpr int MAX_REMOVE_DAYS = 3650;

    // Reads the stored period, then checks it at once.
    void Init();
    // Once per frame, on real time (a removal ends by the wall clock, not by the game's).
    void Update();
    void Update(float unscaledDeltaTime);

    // A purchase of `removeDay` days of removal, from now (the purchase grant calls it with 30).
    void SetLimit(int removeDay);
    void CheckLimitTime();
    // A removal period runs now.
    bool CanSkipAD() const;
    // Seconds until the period ends (negative once it has).
    int64_t GetLimitTime() const;

    int64_t LastRemoveADTime() const { return m_lastRemoveADTime; }
    void SetLastRemoveADTime(int64_t value);
    int64_t RemoveADTime() const { return m_removeADTime; }
    void SetRemoveADTime(int64_t value);
    bool LimitNotAds() const { return m_limitNotAds; }
    void SetLimitNotAds(bool value);
    int NotAdsPushCount() const { return m_notAdsPushCount; }

    // How many more times this run the ad-removal window may follow an interstitial.
    int NoAdsPush = 1;
    // A period was bought during this run.
    bool NoAdsThisTimeBuy = false;

    // Now in Unix seconds, as every clock of the game reads it.
    static int64_t Now();

private:
    int64_t m_lastRemoveADTime = 0;
    int64_t m_removeADTime = 0;
    bool m_limitNotAds = false;
    int m_notAdsPushCount = 0;
    float curCheckTime = 0.f;
};

}  // namespace kerbside
