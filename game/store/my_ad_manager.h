#pragma once
// The advert manager: ad-removal kind and advert requests.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state.
// Until the advert service arrives its desktop backend completes every rewarded advert at once.
#include <functional>

#include "game/base/game_enums.h"
#include "game/base/singleton.h"

namespace kerbside {

class MyAdManager : public Singleton<MyAdManager> {
public:
    void Init() {}
    // Shows a rewarded advert; `done` runs when it was watched to the end.
    void ShowRewardAD(AdType type, const std::function<void()>& done) {
        (void)type;
        if (done) done();
    }
};

}  // namespace kerbside
