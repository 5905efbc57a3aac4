/*
 * Allows a sign-in once at least one whole day lies between the stored day and today. SignToday
 * does not repeat that check, so a caller asks CanSignToday first.
 */
#include "game/meta/sign_mgr.h"

#include "game/base/send.h"
#include "game/data/local_save.h"

namespace kerbside {

void SignMgr::Init() {
    m_lastSignedTime = LocalSave::GetDate(LAST_SIGNED_TIME_KEY, DateTime::Today().AddDays(-1));
}

bool SignMgr::CanSignToday() const {
    return DateTime::Today().WholeDaysSince(m_lastSignedTime.Date()) >= 1;
}

void SignMgr::SignToday() {
    m_lastSignedTime = DateTime::Today();
    LocalSave::SetDate(LAST_SIGNED_TIME_KEY, m_lastSignedTime);
    Send::SendMsg(SendType::SignDayChange, Args(m_lastSignedTime.ToEnUsText()));
}

}  // namespace kerbside
