/*
 * Tracks one product's limited offer by comparing the clock with LimitStart. SetLimitStart should
 * run before the offer is checked, because CheckCanBuy looks only at the buying window and the
 * count and does not start a new cycle.
 */
#include "game/store/charge_info.h"

#include <algorithm>

#include "game/services/time_mgr.h"

namespace kerbside {

ChargeInfo ChargeInfo::Fresh(const std::string& id) {
    ChargeInfo info;
    info.IapID = id;
    info.Version = LIMIT_TIME_VERSION;
    info.LimitStart = TimeMgr::GetTimeSeconds();
    return info;
}

bool ChargeInfo::NeedReset() const {
    return Version != LIMIT_TIME_VERSION || TimeMgr::GetTimeSeconds() > LimitStart + CYCLE_SECONDS;
}

void ChargeInfo::SetLimitStart() {
    if (!NeedReset()) return;
    LimitStart = TimeMgr::GetTimeSeconds();
    BuyTime = 0;
    BuyNum = 0;
    Version = LIMIT_TIME_VERSION;
}

int ChargeInfo::GetBuyNum() {
    // LimitStart and Version stay untouched, so NeedReset remains true and SetLimitStart can still
    // begin the new cycle.
    if (NeedReset()) {
        BuyNum = 0;
        BuyTime = 0;
        return 0;
    }
    return BuyNum;
}

bool ChargeInfo::CheckCanBuy() const {
    if (TimeMgr::GetTimeSeconds() > LimitStart + BUY_SECONDS) return false;
    return BuyNum <= 0;
}

int64_t ChargeInfo::GetLastTime() const {
    // With the clock set back an hour just after the start, 176400 seconds would remain; the clamp
    // gives 172800.
    return std::clamp<int64_t>(LimitStart + BUY_SECONDS - TimeMgr::GetTimeSeconds(), 0,
                               BUY_SECONDS);
}

void ChargeInfo::AddBuyNum() {
    BuyNum += 1;
    BuyTime = TimeMgr::GetTimeSeconds();
    Version = LIMIT_TIME_VERSION;
}

}  // namespace kerbside
