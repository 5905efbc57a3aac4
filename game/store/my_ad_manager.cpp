/*
 * Decides whether a request for an advert goes on to AdManager and what runs afterwards. The
 * removal kind, loaded in Init, blocks interstitials but not rewarded adverts. An interstitial
 * asked for with the push flag leaves a callback, which OnInterClose runs and which leads to
 * CheckNoAdsWindow. NoAdsMgr calls LimitNotAD when a timed removal ends.
 */
#include "game/store/my_ad_manager.h"

#include "engine/core/log.h"
#include "game/base/game_global_mgr.h"
#include "game/base/message_payloads.h"
#include "game/base/send.h"
#include "game/base/window_service.h"
#include "game/sdk/ad_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/rate_mgr.h"

namespace kerbside {

void MyAdManager::Init() {
    const std::string stored = LocalSave::GetString(REMOVE_AD_TYPE, "None");
    kerbside::RemoveADType type = kerbside::RemoveADType::None;
    // A stored name that matches no kind counts as None for this run; the save keeps the old text
    // until the next SetRemoveADType.
    if (!TryParseEnum(stored, type)) {
        engine::Log::ErrorF("MyAdManager: unknown removal kind \"{}\"; adverts are shown", stored);
        type = kerbside::RemoveADType::None;
    }
    m_removeADType = type;
    interADDoneCallback = nullptr;
}

void MyAdManager::SetRemoveADType(kerbside::RemoveADType type) {
    // Plus to Plus passes and is simply stored again; Plus to NoAds or None returns before the
    // field or the save changes.
    if (m_removeADType == kerbside::RemoveADType::Plus && type != kerbside::RemoveADType::Plus) {
        engine::Log::WarningF("MyAdManager: the removal stays Plus ({} asked)", EnumName(type));
        return;
    }
    m_removeADType = type;
    LocalSave::SetString(REMOVE_AD_TYPE, EnumName(type));
}

void MyAdManager::LogSkipInter() const {
    engine::Log::InfoF("【Skip Inter! IsRemoveAD_{0}:InterTime_{1}】", EnumName(m_removeADType),
                       AdManager::Instance().IsInterstitialCanShow() ? "true" : "false");
}

void MyAdManager::ShowInterstitialAD(bool canCheckInterPush) {
    if (GameGlobalMgr::Instance().NoAD) return;
    AdManager& ads = AdManager::Instance();
    // Returns before the callback is touched, so a skipped request does not drop the callback of
    // an interstitial that is still open.
    if (m_removeADType != kerbside::RemoveADType::None || !ads.IsInterstitialCanShow()) {
        LogSkipInter();
        return;
    }
    interADDoneCallback = nullptr;
    // Set before the advert is requested, so it is in place however soon the close is reported.
    // The handler below runs it on a close and drops it when it gets false.
    if (canCheckInterPush) interADDoneCallback = [this] { CheckNoAdsWindow(); };
    const bool shown = ads.IsInterstitialCanShow() && ads.ShowInterstitialAD([this](bool closed) {
        if (closed)
            OnInterClose();
        else
            interADDoneCallback = nullptr;
    });
    // No interstitial, no push: the callback must not wait for some later advert.
    if (!shown) interADDoneCallback = nullptr;
}

bool MyAdManager::IsInterADTimeReady() const {
    // Asks whether an advert is loaded, while ShowInterstitialAD asks whether one may be shown.
    // Each false answer also writes a log line.
    if (m_removeADType == kerbside::RemoveADType::None &&
        AdManager::Instance().IsInterstitialADReady())
        return true;
    LogSkipInter();
    return false;
}

void MyAdManager::OnInterClose() {
    // Moved out and cleared before it runs, so a callback that asks for another interstitial finds
    // the field empty, and a second close runs nothing.
    std::function<void()> done = std::move(interADDoneCallback);
    interADDoneCallback = nullptr;
    if (done) done();
}

void MyAdManager::ShowRewardAD(AdType adType, std::function<void()> doneCallBack) {
    // Calling an empty std::function throws, so the wrapper tests it first and callers may pass
    // none.
    std::function<void()> wrapper = [done = std::move(doneCallBack)] {
        if (done) done();
    };
    // With adverts switched off for the whole game the benefit is paid at once, without an advert.
    if (GameGlobalMgr::Instance().NoAD) {
        wrapper();
        return;
    }
    AdManager& ads = AdManager::Instance();
    if (!ads.IsRewardADReady()) Send::SendMsg(SendType::ShowAdTip, Args(TipText{NOT_READY_TIP}));
    ads.ShowRewardAD(EnumName(adType), std::move(wrapper));
}

bool MyAdManager::IsRewardADReady() const {
    return AdManager::Instance().IsRewardADReady();
}

void MyAdManager::LimitNotAD() {
    if (m_removeADType == kerbside::RemoveADType::Plus) {
        engine::Log::Info("MyAdManager: a time-limited removal ended; the permanent one stays");
        return;
    }
    // Goes through the setter so that None is saved too and the ended removal does not return at
    // the next start.
    SetRemoveADType(kerbside::RemoveADType::None);
    engine::Log::Error("Reset");
}

void MyAdManager::CheckNoAdsWindow() {
    NoAdsMgr& noAds = NoAdsMgr::Instance();
    // A running timed removal already stops interstitials, so there is nothing to offer.
    if (noAds.CanSkipAD()) return;
    if (m_removeADType == kerbside::RemoveADType::Plus || RateMgr::Instance().IsRateWindowOpen() ||
        noAds.NoAdsPush <= 0)
        return;
    // NoAdsPush starts at 1, so the first offer takes it to 0 and later calls return above.
    noAds.NoAdsPush -= 1;
    // The offer closes the home screen behind it when it opens.
    Windows().OpenWindow("RemoveAdsWindow");
}

}  // namespace kerbside
