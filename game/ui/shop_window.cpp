#include "game/ui/shop_window.h"

#include <string>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/services/time_mgr.h"
#include "game/store/my_iap_manager.h"
#include "game/store/shop_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void ShopWindow::OpenByFirst() {
    ShopWindow* shop = Instance();
    if (!shop) return;
    shop->LocationFirst = true;
    // Opening an open window does nothing, so an open shop pages its banner to the pack here.
    if (shop->hasOpen) {
        if (shop->bannerPanel) shop->bannerPanel->Refresh(true);
        return;
    }
    WindowMgr::Instance().OpenWindow(Name());
}

void ShopWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    btnRestore = ui::Get<engine::Button>(root, "Root/BG/Scroll/groups/btnRestore");
    btnClose = ui::Get<engine::Button>(root, "Root/BG/Top/btnClose");
    groups = ui::Node(root, GROUPS);
    const std::string base = std::string(GROUPS) + "/";
    engine::GameObject* coins = ui::Node(root, base + "IAP");
    engine::GameObject* noAds = ui::Node(root, base + "NoAds");
    engine::GameObject* bestValue = ui::Node(root, base + "BestValue");
    engine::GameObject* banner = ui::Node(root, base + "BannerRoot");
    if (!groups || !coins || !noAds || !bestValue || !banner) {
        engine::Log::Error("[ui] ShopWindow: the template lacks one of its four groups");
        return;
    }
    iapPanel = std::make_unique<IAPPanel>(
        coins, ui::ChildTemplate(WindowName(), base + "IAP/" + IAPPanel::ITEM));
    noAdsPanel = std::make_unique<NoAdsPanel>(noAds);
    bestValuePanel = std::make_unique<BestValuePanel>(bestValue);
    bannerPanel = std::make_unique<BannerPanel>(
        banner, ui::ChildTemplate(WindowName(), base + "BannerRoot/NodeRoot/NodeTip"));
}

void ShopWindow::RefreshList() {
    if (noAdsPanel) noAdsPanel->Refresh();
    if (bestValuePanel) bestValuePanel->Refresh();
    if (bannerPanel) bannerPanel->Refresh(LocationFirst);
    if (iapPanel) iapPanel->Refresh();
}

void ShopWindow::OnPreOpen() {
    ShopMgr::Instance().InitLimitTimeList();
    MyIAPManager::Instance().CheckIAPInit();
    RefreshList();
    Send::SendMsg(SendType::PauseTimer, Args(true));
    pausedTimer = true;
    // Over a level the level stands still while the player shops.
    if (GameStateMgr::Instance().curState == GameState::Battle && !holdsTime) {
        engine::Clock().HoldTime();
        holdsTime = true;
    }
    if (btnRestore) ui::Show(&btnRestore->gameObject(), false);
}

void ShopWindow::OnOpen() {
    engine::UiSystem::Get().ForceLayout();
    if (noAdsPanel) {
        noAdsPanel->InitMsg();
        noAdsPanel->RefeshFitter();
    }
    if (bannerPanel) {
        bannerPanel->RefeshFitter();
        bannerPanel->InitMsg();
    }
    if (iapPanel) iapPanel->RefeshFitter();
    Send::SendMsg(SendType::ShowTopClose, Args(std::string(Name())));
}

void ShopWindow::OnPreClose() {
    LocationFirst = false;
    if (bannerPanel) bannerPanel->EndVisit();
    if (noAdsPanel) noAdsPanel->ClearMsg();
    if (bannerPanel) bannerPanel->ClearMsg();
    // Closed by its own button, the top bar must not keep a close button for it.
    Send::SendMsg(SendType::RemoveTopClose, Args(std::string(Name())));
    Release();
}

void ShopWindow::Release() {
    if (holdsTime) engine::Clock().ReleaseTime();
    holdsTime = false;
    if (!pausedTimer) return;
    pausedTimer = false;
    Send::SendMsg(SendType::PauseTimer, Args(false));
}

void ShopWindow::OnDestroy() {
    // Torn down while open (the end of a game): the clock must not stay held; the managers may
    // be gone, so nobody else is told.
    if (holdsTime) engine::Clock().ReleaseTime();
    holdsTime = false;
}

void ShopWindow::InitMsg() {
    if (btnRestore && !restoreListener)
        restoreListener = btnRestore->AddListener([this] { OnRestoreClick(); });
    if (btnClose && !closeListener)
        closeListener = btnClose->AddListener([this] { OnCloseClick(); });
    Send::RegisterMsg(SendType::UseItemChange, this, &ShopWindow::OnRefreshAll);
    Send::RegisterMsg(SendType::UnLockItemSuccess, this, &ShopWindow::OnRefreshAll);
    Send::RegisterMsg(SendType::RefreshPurchView, this, &ShopWindow::OnRefreshAll);
    Send::RegisterMsg(SendType::RemoveAd, this, &ShopWindow::OnRefreshAll);
    Send::RegisterMsg(SendType::RefreshDaily, this, &ShopWindow::OnNewDay);
}

void ShopWindow::ClearMsg() {
    if (btnRestore && restoreListener) btnRestore->RemoveListener(restoreListener);
    if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
    restoreListener = closeListener = 0;
    Send::UnregisterMsg(SendType::UseItemChange, this, &ShopWindow::OnRefreshAll);
    Send::UnregisterMsg(SendType::UnLockItemSuccess, this, &ShopWindow::OnRefreshAll);
    Send::UnregisterMsg(SendType::RefreshPurchView, this, &ShopWindow::OnRefreshAll);
    Send::UnregisterMsg(SendType::RemoveAd, this, &ShopWindow::OnRefreshAll);
    Send::UnregisterMsg(SendType::RefreshDaily, this, &ShopWindow::OnNewDay);
}

void ShopWindow::OnNewDay(const MsgArgs&) {
    // The store has reset the day's counters before this handler (it listens from start-up).
    if (iapPanel) iapPanel->RefreshFree();
}

void ShopWindow::Update() {
    if (hasOpen) Tick(engine::Clock().UnscaledDeltaTime());
}

void ShopWindow::Tick(float dt) {
    if (bannerPanel) bannerPanel->Tick(dt);
    timeTextClock += dt;
    if (timeTextClock < 1.f) return;
    timeTextClock = 0.f;
    if (noAdsPanel) noAdsPanel->RefreshLimitTime();
    // The game looks at the calendar on game time, which stands still while the shop is open
    // over a level: the shop looks itself, so a midnight in the shop frees the gift at once.
    TimeMgr::Instance().CheckDayInterval();
}

void ShopWindow::OnRestoreClick() {
    IAPWaitWindow::ShowWindow();
    MyIAPManager::Instance().RestorePurchase();
}

void ShopWindow::OnCloseClick() {
    CloseWindow();
}

}  // namespace kerbside
