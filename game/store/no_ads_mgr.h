#pragma once
// The ad-removal timer.
// It takes its place in the start-up order and the per-frame update. Until the advert side's
// timer lands it only records a bought period (SetLimit), as the purchase grant needs.
#include <cstdint>

#include "game/base/singleton.h"
#include "game/data/local_save.h"
#include "game/services/time_mgr.h"

namespace kerbside {

class NoAdsMgr : public Singleton<NoAdsMgr> {
public:
    void Init() {}
    void Update() {}
    // A purchase of `removeDay` days of removal, from now.
    void SetLimit(int removeDay) {
        const int64_t now = TimeMgr::GetTimeSeconds();
        NoAdsThisTimeBuy = true;
        LocalSave::SetLong(save_keys::LAST_REMOVE_AD_TIME_KEY, now);
        LocalSave::SetLong(save_keys::REMOVE_AD_TIME_KEY, now + int64_t(removeDay) * 86400);
        LocalSave::SetBool(save_keys::LIMIT_NOT_ADS, true);
    }
    bool NoAdsThisTimeBuy = false;
};

}  // namespace kerbside
