#pragma once
// The advert manager: ad-removal kind and advert requests.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state.
// Until the advert service arrives its desktop backend completes every rewarded advert at once and
// has no interstitial to show.
#include <functional>

#include "game/base/game_enums.h"
#include "game/base/singleton.h"

namespace kerbside {

class MyAdManager : public Singleton<MyAdManager> {
public:
    void Init() {}
    // Shows a rewarded advert; `done` runs when it was watched to the end.
    void ShowRewardAD(AdType type, std::function<void()> done) {
        (void)type;
        if (done) done();
    }
    // Asks for an interstitial (none to show yet).
    void ShowInterstitialAD(bool canCheckInterPush) { (void)canCheckInterPush; }
    // No removal was bought and an interstitial is loaded (none is, yet).
    bool IsInterADTimeReady() const { return false; }
    kerbside::RemoveADType GetRemoveADType() const { return kerbside::RemoveADType::None; }
};

}  // namespace kerbside
