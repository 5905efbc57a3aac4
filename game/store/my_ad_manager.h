#pragma once
// The advert manager: ad-removal kind and advert requests.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state
// but the removal kind. Until the advert service arrives its desktop backend completes every
// rewarded advert at once.
#include <functional>

#include "game/base/game_enums.h"
#include "game/base/singleton.h"
#include "game/data/local_save.h"

namespace kerbside {

class MyAdManager : public Singleton<MyAdManager> {
public:
    void Init() {}
    // Shows a rewarded advert; `done` runs when it was watched to the end.
    void ShowRewardAD(AdType type, const std::function<void()>& done) {
        (void)type;
        if (done) done();
    }
    kerbside::RemoveADType GetRemoveADType() const { return m_removeADType; }
    void SetRemoveADType(kerbside::RemoveADType type) {
        m_removeADType = type;
        LocalSave::SetString(save_keys::REMOVE_AD_TYPE, EnumName(type));
    }

private:
    kerbside::RemoveADType m_removeADType = kerbside::RemoveADType::None;
};

}  // namespace kerbside
