#pragma once
// The shop: one vertical scroll of four groups — the banner of special offers (a carousel that
// pages sideways inside the scroll), the ad-removal cards, the best-value pack, and the coin
// packs with the daily free gift. Every purchase runs through the wait window; the grant comes
// from the store, and the shop refreshes all four groups on the messages a grant sends.
//
// Over a level the shop stands the level still: the level's timer pauses (PauseTimer) and the
// frame clock is held once, given back exactly once when the shop closes (or is torn down open).
// The top bar shows its close button for the shop while it is open.
//
// A new calendar day while the shop is open makes the free gift claimable again at once.
#include <memory>

#include "engine/ui/button.h"
#include "game/base/send.h"
#include "game/ui/banner_panel.h"
#include "game/ui/base_window.h"
#include "game/ui/best_value_panel.h"
#include "game/ui/iap_panel.h"
#include "game/ui/no_ads_panel.h"

namespace kerbside {

class ShopWindow : public BaseWindowWrapper<ShopWindow> {
public:
    static constexpr const char* GROUPS = "Root/BG/Scroll/groups";

    ShopWindow() { wantsUpdate = true; }

    // Opens the shop on the first-purchase pack (the carousel's last card, no sliding).
    static void OpenByFirst();

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void OnDestroy() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;
    // Advances the carousel and the removal's time text by real seconds.
    void Tick(float unscaledDt);

    void RefreshList();
    void OnRestoreClick();
    void OnCloseClick();

    bool LocationFirst = false;
    bool HoldsTime() const { return holdsTime; }
    NoAdsPanel* NoAds() { return noAdsPanel.get(); }
    BestValuePanel* BestValue() { return bestValuePanel.get(); }
    BannerPanel* Banner() { return bannerPanel.get(); }
    IAPPanel* Coins() { return iapPanel.get(); }

private:
    void OnRefreshAll(const MsgArgs&) { RefreshList(); }
    void OnNewDay(const MsgArgs&);
    void Release();

    engine::Button* btnRestore = nullptr;
    engine::Button* btnClose = nullptr;
    engine::GameObject* groups = nullptr;
    std::unique_ptr<IAPPanel> iapPanel;
    std::unique_ptr<NoAdsPanel> noAdsPanel;
    std::unique_ptr<BestValuePanel> bestValuePanel;
    std::unique_ptr<BannerPanel> bannerPanel;
    int restoreListener = 0;
    int closeListener = 0;
    bool holdsTime = false;
    bool pausedTimer = false;
    float timeTextClock = 0.f;
};

}  // namespace kerbside
