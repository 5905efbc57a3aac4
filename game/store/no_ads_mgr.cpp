/*
 * Tracks a timed advert removal through a stored start, a stored end and a flag. SetLimit writes
 * both times and CheckLimitTime derives the flag from them. Init loads the saved values and runs
 * the same check, and Update repeats it about once a second while a period runs.
 */
#include "game/store/no_ads_mgr.h"

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/data/content_limits.h"
#include "game/data/local_save.h"
#include "game/services/time_mgr.h"
#include "game/store/my_ad_manager.h"

namespace kerbside {

int64_t NoAdsMgr::Now() {
    return TimeMgr::GetTimeStamp(true);
}

void NoAdsMgr::Init() {
    // Stamps within the calendar, so the time left is a difference that cannot overflow.
    m_lastRemoveADTime = LocalSave::GetLongIn(LAST_REMOVE_AD_TIME_KEY, 0, 0, limits::MAX_STAMP);
    m_removeADTime = LocalSave::GetLongIn(REMOVE_AD_TIME_KEY, 0, 0, limits::MAX_STAMP);
    m_limitNotAds = LocalSave::GetBool(LIMIT_NOT_ADS, false);
    m_notAdsPushCount = LocalSave::GetIntIn(NOT_ADS_PUSH_KEY, 0, 0, limits::MAX_COUNT);
    NoAdsPush = 1;
    NoAdsThisTimeBuy = false;
    curCheckTime = 0.f;
    CheckLimitTime();
}

void NoAdsMgr::Update() {
    Update(engine::Clock().UnscaledDeltaTime());
}

void NoAdsMgr::Update(float dt) {
    if (!CanSkipAD()) return;
    curCheckTime += dt;
    if (curCheckTime < checkTime) return;
    // Set to zero rather than reduced by checkTime, so the excess is lost: frames of 0.3 s give a
    // check every 1.2 s.
    curCheckTime = 0.f;
    CheckLimitTime();
}

void NoAdsMgr::SetLimit(int removeDay) {
    if (removeDay <= 0 || removeDay > MAX_REMOVE_DAYS) {
        engine::Log::ErrorF("NoAdsMgr: a removal of {} days is not granted", removeDay);
        return;
    }
    NoAdsThisTimeBuy = true;
    const int64_t now = Now();
    SetLastRemoveADTime(now);
    // Stamps are in seconds and a day has 86400, so 30 days put the end 2592000 after now.
    SetRemoveADTime(now + int64_t(removeDay) * 86400);
    CheckLimitTime();
}

void NoAdsMgr::CheckLimitTime() {
    const int64_t now = Now();
    const int64_t remain = m_removeADTime - now;
    // False while the current time lies before the stored start, as after a clock was set back;
    // the period then sends no message and cannot be ended.
    const bool started = m_lastRemoveADTime <= now;
    // Needs the flag still set. Clearing it below makes later checks skip this step, so an end is
    // handled once.
    if (m_limitNotAds && remain <= 0 && started) MyAdManager::Instance().LimitNotAD();
    if (!m_limitNotAds && remain > 0)
        SetLimitNotAds(true);
    else if (m_limitNotAds && remain <= 0 && started)
        SetLimitNotAds(false);
    // Reads the flag after the change above: a purchase sends the message at once, and the check
    // that ends the period sends none.
    if (m_limitNotAds && started) Send::SendMsg(SendType::LimitNotAdMsg);
}

bool NoAdsMgr::CanSkipAD() const {
    // Leaves the end time out on purpose of Update, which stops when this is false: if a passed
    // end gave false here, Update would never reach the check that ends the period. The answer can
    // therefore stay true for about a second too long.
    return m_limitNotAds && m_lastRemoveADTime <= Now();
}

int64_t NoAdsMgr::GetLimitTime() const {
    return m_removeADTime - Now();
}

void NoAdsMgr::SetLastRemoveADTime(int64_t value) {
    m_lastRemoveADTime = value;
    LocalSave::SetLong(LAST_REMOVE_AD_TIME_KEY, value);
}

void NoAdsMgr::SetRemoveADTime(int64_t value) {
    m_removeADTime = value;
    LocalSave::SetLong(REMOVE_AD_TIME_KEY, value);
}

void NoAdsMgr::SetLimitNotAds(bool value) {
    m_limitNotAds = value;
    LocalSave::SetBool(LIMIT_NOT_ADS, value);
}

}  // namespace kerbside
