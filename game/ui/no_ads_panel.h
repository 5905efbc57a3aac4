#pragma once
// The shop's ad-removal group: the 30-day card (with its sale when the sale table runs one), the
// permanent card, and the time text of a running removal. The whole group hides once the
// permanent removal is owned.
#include <memory>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/base/send.h"
#include "game/ui/no_ads_view.h"

namespace kerbside {

class NoAdsPanel {
public:
    explicit NoAdsPanel(engine::GameObject* group);
    ~NoAdsPanel();
    NoAdsPanel(const NoAdsPanel&) = delete;
    NoAdsPanel& operator=(const NoAdsPanel&) = delete;

    void Refresh();
    void RefreshLimit();
    void RefreshLimitTime();
    void InitMsg();
    void ClearMsg();
    void RefeshFitter();

    bool IsShown() const { return groupGO && groupGO->ActiveSelf(); }
    NoAdsView* NoAds() { return noAds.get(); }
    NoAdsView* NoAdsMax() { return noAdsMax.get(); }

private:
    void OnLimitNotAd(const MsgArgs&) { RefreshLimit(); }

    engine::GameObject* groupGO = nullptr;
    std::unique_ptr<NoAdsView> noAds;
    std::unique_ptr<NoAdsView> noAdsMax;
    engine::Text* txtTime = nullptr;
    bool listening = false;
};

}  // namespace kerbside
