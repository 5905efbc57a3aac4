/*
 * Binds one shop card to the first store product found for the "BestValue" reward and sells it.
 * Refresh passes that product to the card, which shows its price and keeps just its id. A tap
 * looks the id up again, opens the wait window and then starts the purchase; success shows the
 * pack's contents. The card stays hidden until a product has arrived.
 */
#include "game/ui/best_value_panel.h"

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/store/iap_data.h"
#include "game/store/my_iap_manager.h"
#include "game/store/prop_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/reward_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

BestValueView::BestValueView(engine::GameObject* cardGO) : ItemGO(cardGO), self(cardGO) {
    btnBuy = ui::Get<engine::Button>(cardGO, "Root/btnBuy");
    txtCount = ui::Get<engine::Text>(cardGO, "Root/btnBuy/txtCount");
    if (!btnBuy) engine::Log::Error("[ui] BestValueView: the card lacks Root/btnBuy");
    if (btnBuy) buyListener = btnBuy->AddListener([this] { Buy(); });
    ui::Show(ItemGO, false);
}

BestValueView::~BestValueView() {
    // The card object may be destroyed before this view, and btnBuy is a bare pointer into it, so
    // the reference is checked before the button is touched.
    if (self.Get() && btnBuy && buyListener) btnBuy->RemoveListener(buyListener);
}

void BestValueView::SetData(const IAPData* product) {
    productId = product ? product->id : std::string();
    if (!product) return;
    Util::SetText(txtCount, product->PriceText());
    ui::Show(ItemGO, true);
}

void BestValueView::Buy() {
    if (productId.empty() || !MyIAPManager::Instance().GetIAPData(productId)) return;
    IAPWaitWindow::ShowWindow([](bool ok) {
        if (!ok) return;
        if (auto pack = PropMgr::Instance().GetPropList("BestValue"))
            RewardWindow::ShowRewards(*pack);
    });
    MyIAPManager::Instance().Purchase(productId);
}

BestValuePanel::BestValuePanel(engine::GameObject* group) {
    if (engine::GameObject* cardGO = ui::Node(group, "BestValue"))
        card = std::make_unique<BestValueView>(cardGO);
}

void BestValuePanel::Refresh() {
    if (card) card->SetData(MyIAPManager::Instance().FirstOfReward("BestValue"));
}

void BestValuePanel::RefeshFitter() {
    engine::UiSystem::Get().ForceLayout();
}

}  // namespace kerbside
