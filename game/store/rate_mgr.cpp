/*
 * Opens the rating window when a ShowRate message names a level that lvPassDic holds; ShowRate
 * separately passes a request on to the platform's in-app review.
 */
#include "game/store/rate_mgr.h"

#include <algorithm>

#include "game/base/window_service.h"
#include "game/sdk/in_app_review.h"

namespace kerbside {

void RateMgr::Init() {
    rateWindowOpen = false;
    Send::RegisterMsg(SendType::ShowRate, this, &RateMgr::OnShowRate);
}

void RateMgr::Clear() {
    // Must name the same message, object and handler as Init did.
    Send::UnregisterMsg(SendType::ShowRate, this, &RateMgr::OnShowRate);
}

void RateMgr::OnShowRate(const MsgArgs& args) {
    ShowRateWindow(MsgArg<int>(args, 0));
}

void RateMgr::ShowRateWindow(int level) {
    if (std::find(lvPassDic.begin(), lvPassDic.end(), level) == lvPassDic.end()) return;
    Windows().OpenWindow("RateWindow");
}

void RateMgr::ShowRate() {
    InAppReview::Request();
}

}  // namespace kerbside
