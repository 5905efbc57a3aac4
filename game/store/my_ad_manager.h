#pragma once
// The game's advert rules in front of the advert facade (AdManager): whether the player bought ad
// removal (RemoveADType, stored by name under "REMOVE_AD_TYPE"), whether an interstitial may be
// shown, rewarded adverts whose benefit is paid only when the advert was watched, and the offer
// of ad removal after an interstitial that follows a win of a later level.
//
// The removal kind only ever rises to Plus: Plus is permanent, so neither the end of a
// time-limited removal nor a later NoAds purchase takes it back to NoAds or None.
//
// The push callback (interADDoneCallback) belongs to the one interstitial it was set for: it runs
// when that interstitial closes and is dropped when no interstitial showed or it failed to show,
// so it never runs after some later interstitial.
#include <functional>

#include "game/base/game_enums.h"
#include "game/base/singleton.h"
#include "game/data/local_save.h"

namespace kerbside {

class MyAdManager : public Singleton<MyAdManager> {
public:
    static constexpr const char* REMOVE_AD_TYPE = save_keys::REMOVE_AD_TYPE;
    // The tip shown when a rewarded advert is asked for before one is loaded (a language key).
    static constexpr const char* NOT_READY_TIP = "尚未准备好广告，请稍候！";

    // Reads the removal kind.
    void Init();

    kerbside::RemoveADType GetRemoveADType() const { return m_removeADType; }
    // Stores the kind at once. Lowering Plus is refused (logged): Plus is permanent.
    void SetRemoveADType(kerbside::RemoveADType type);

    // Asks for an interstitial when no removal was bought and the service has one due; with
    // `canCheckInterPush` the ad-removal offer may follow when it closes.
    void ShowInterstitialAD(bool canCheckInterPush);
    // No removal was bought and the service has an interstitial loaded.
    bool IsInterADTimeReady() const;
    // The interstitial this manager asked for closed.
    void OnInterClose();
    // Shows a rewarded advert for `adType`; `done` runs once, after the advert, only when it was
    // watched. Not loaded yet: the not-ready tip shows and the request still goes to the service.
    void ShowRewardAD(AdType adType, std::function<void()> doneCallBack);
    bool IsRewardADReady() const;
    // A time-limited removal ended: the kind goes back to None (never from Plus).
    void LimitNotAD();
    // After an interstitial: offer ad removal, at most NoAdsPush times a run.
    void CheckNoAdsWindow();

    // Runs once when the interstitial asked for closes, or none.
    std::function<void()> interADDoneCallback;

private:
    void LogSkipInter() const;

    kerbside::RemoveADType m_removeADType = kerbside::RemoveADType::None;
};

}  // namespace kerbside
