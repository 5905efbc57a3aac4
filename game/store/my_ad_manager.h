#pragma once
// The game's advert rules in front of the advert service: whether the player bought ad removal
// (RemoveADType, stored by name under "REMOVE_AD_TYPE"), whether an interstitial may be shown,
// rewarded adverts whose benefit is paid only when the advert was watched, and the offer of ad
// removal after some interstitials.
//
// The removal kind only ever rises to Plus: Plus is permanent, so neither the end of a
// time-limited removal nor a later NoAds purchase takes it back to NoAds or None.
#include <functional>

#include "game/base/game_enums.h"
#include "game/base/singleton.h"
#include "game/data/local_save.h"

namespace kerbside {

class MyAdManager : public Singleton<MyAdManager> {
public:
    static constexpr const char* REMOVE_AD_TYPE = save_keys::REMOVE_AD_TYPE;

    void Init();

    kerbside::RemoveADType GetRemoveADType() const { return m_removeADType; }
    // Stores the kind at once. Lowering Plus is refused (logged): Plus is permanent.
    void SetRemoveADType(kerbside::RemoveADType type);

    // Shows a rewarded advert; `done` runs once, after the advert, only when it was watched.
    void ShowRewardAD(AdType type, const std::function<void()>& done);
    // A time-limited removal ended: the kind goes back to None (never from Plus).
    void LimitNotAD();

private:
    kerbside::RemoveADType m_removeADType = kerbside::RemoveADType::None;
};

}  // namespace kerbside
