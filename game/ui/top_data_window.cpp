/*
 * Keeps the currency counters current, closes stacked windows through one shared button and
 * launches the icons that fly to the counters. Other code drives it by messages: GoldChange
 * rereads the totals, ShowTopClose and RemoveTopClose edit a list of window names, and ShowFlyCoin
 * spawns pooled icons under the bar. The close button's visibility follows that list, so each
 * handler that changes it ends in ShowCloseButton. InitMsg and ClearMsg must mirror each other,
 * for the button listeners as well as the four messages.
 */
#include "game/ui/top_data_window.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_global_mgr.h"
#include "game/base/object_pool.h"
#include "game/services/sound_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/ui/fx_coin_proxy.h"
#include "game/ui/hint_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void TopDataWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    txtCoin = ui::Get<engine::Text>(root, "Root/Top/money/Text");
    imgGold = ui::Node(root, "Root/Top/money/Image");
    btnShop = ui::Get<engine::Button>(root, "Root/Top/money/btnShop");
    hammerTR = ui::Node(root, "Root/Top/hammer");
    txtHammer = ui::Get<engine::Text>(root, "Root/Top/hammer/Text");
    imgHammer = ui::Node(root, "Root/Top/hammer/Image");
    btnSetting = ui::Get<engine::Button>(root, "Root/Top/btnSetting");
    btnClose = ui::Get<engine::Button>(root, "Root/Top/btnClose");
    btnGm = ui::Get<engine::Button>(root, "Root/Top/btnGm");
    flyHelp = ui::Node(root, "Fly");
    // Only these three nodes are reported; the buttons may be absent from a template, and the code
    // that uses them checks for null.
    if (!txtCoin || !hammerTR || !txtHammer)
        engine::Log::Error("[ui] TopDataWindow: the template lacks the coin or hammer counter");
    if (btnGm) ui::Show(&btnGm->gameObject(), GameGlobalMgr::Instance().GMMode);
}

void TopDataWindow::OnPreOpen() {
    if (btnClose) ui::Show(&btnClose->gameObject(), false);
    Refresh();
}

void TopDataWindow::OnOpen() {
    if (GameGlobalMgr::Instance().NoHintWin) WindowMgr::Instance().CloseWindow("HintWindow");
}

// Reads both totals from CurrencyMgr rather than from a message, so it can be called at any time
// and repeated without harm.
void TopDataWindow::Refresh() {
    CurrencyMgr& money = CurrencyMgr::Instance();
    Util::SetTextFormatArgs(txtCoin, "{0}", money.Gold());
    ui::Show(hammerTR, money.Hammer() > 0);
    Util::SetTextFormatArgs(txtHammer, "{0}", money.Hammer());
}

void TopDataWindow::InitMsg() {
    auto bind = [this](engine::Button* b, std::function<void()> f) {
        if (b) listeners.emplace_back(b, b->AddListener(std::move(f)));
    };
    // The buttons are bound only while the list is empty, so a second call does not make one tap
    // fire twice.
    if (listeners.empty()) {
        bind(btnShop, [] { WindowMgr::Instance().OpenWindow("ShopWindow"); });
        bind(btnSetting, [] { WindowMgr::Instance().OpenWindow("SettingWindow"); });
        bind(btnClose, [this] { OnCloseTap(); });
        if (GameGlobalMgr::Instance().GMMode)
            bind(btnGm, [] { WindowMgr::Instance().OpenWindow("PauseWindow"); });
    }
    Send::RegisterMsg(SendType::GoldChange, this, &TopDataWindow::OnGoldChange);
    Send::RegisterMsg(SendType::ShowFlyCoin, this, &TopDataWindow::OnShowFlyCoin);
    Send::RegisterMsg(SendType::ShowTopClose, this, &TopDataWindow::OnShowTopClose);
    Send::RegisterMsg(SendType::RemoveTopClose, this, &TopDataWindow::OnRemoveTopClose);
}

void TopDataWindow::ClearMsg() {
    for (auto& [button, handle] : listeners) button->RemoveListener(handle);
    listeners.clear();
    Send::UnregisterMsg(SendType::GoldChange, this, &TopDataWindow::OnGoldChange);
    Send::UnregisterMsg(SendType::ShowFlyCoin, this, &TopDataWindow::OnShowFlyCoin);
    Send::UnregisterMsg(SendType::ShowTopClose, this, &TopDataWindow::OnShowTopClose);
    Send::UnregisterMsg(SendType::RemoveTopClose, this, &TopDataWindow::OnRemoveTopClose);
}

void TopDataWindow::OnGoldChange(const MsgArgs&) {
    Refresh();
}

void TopDataWindow::OnShowTopClose(const MsgArgs& args) {
    const std::string name = MsgArg<std::string>(args, 0);
    // A name is listed once and keeps its place when sent again: with A, B listed, another A
    // leaves B as the next to close.
    if (std::find(closeWindowName.begin(), closeWindowName.end(), name) == closeWindowName.end())
        closeWindowName.push_back(name);
    ShowCloseButton();
}

void TopDataWindow::OnRemoveTopClose(const MsgArgs& args) {
    // Removes the name wherever it stands, so windows may leave in any order; an unlisted name
    // changes nothing.
    std::erase(closeWindowName, MsgArg<std::string>(args, 0));
    ShowCloseButton();
}

void TopDataWindow::OnCloseTap() {
    if (closeWindowName.empty()) return;
    // Copied and popped before the close, so a RemoveTopClose sent while that window closes finds
    // its name already gone.
    const std::string name = closeWindowName.back();
    closeWindowName.pop_back();
    WindowMgr::Instance().CloseWindow(name);
    ShowCloseButton();
}

void TopDataWindow::ShowCloseButton() {
    if (btnClose) ui::Show(&btnClose->gameObject(), !closeWindowName.empty());
}

int TopDataWindow::FlyingCount() const {
    int n = 0;
    // Looks at direct children only, which is enough because OnShowFlyCoin parents its icons to
    // this transform. Children that are not flying are left out.
    for (engine::Transform* child : transform().Children())
        if (auto* fly = child->gameObject().GetComponent<FxCoinProxy>(); fly && fly->Flying()) ++n;
    return n;
}

void TopDataWindow::OnShowFlyCoin(const MsgArgs& args) {
    const auto kind = MsgArg<CurrencyType>(args, 0);
    const glm::vec3 start = MsgArg<glm::vec3>(args, 1);
    // A request for 200 icons gives 64, and a negative one gives 0, which returns below before any
    // sound or layout work.
    const int count = std::clamp(MsgArg<int>(args, 2), 0, MAX_FLY);
    const bool anchored = MsgArg<bool>(args, 3);
    auto* rootRect = gameObject().GetComponent<engine::RectTransform>();
    if (!rootRect || count == 0) return;
    // Everything is placed in the bar's own units, as offsets from its centre (where the icons
    // are anchored): the start comes in screen pixels, or as an anchored position of the "Fly"
    // helper node.
    glm::vec2 from = rootRect->ScreenToLocal(glm::vec2(start));
    // The helper turns an anchored position into a screen one: it is moved there, layout is forced
    // so its screen centre is up to date, and that centre is read back. Without the helper node
    // the start stays read as screen pixels.
    if (auto* help = ui::RectOf(flyHelp); anchored && help) {
        help->anchoredPosition = glm::vec2(start);
        engine::UiSystem::Get().ForceLayout();
        from = rootRect->ScreenToLocal(glm::vec2(ui::ScreenCentre(flyHelp)));
    }
    // A kind other than gold or hammer has no target: its icons fly to the bar's centre, offset
    // zero, with the coin sprite.
    engine::GameObject* target = kind == CurrencyType::Gold     ? imgGold
                                 : kind == CurrencyType::Hammer ? imgHammer
                                                                : nullptr;
    // Subtracted from both ends to turn local points into offsets from the centre: with the centre
    // at (540, 100), a point at (600, 130) becomes (60, 30).
    const glm::vec2 centre = rootRect->LocalRect().Center();
    const glm::vec2 to = target
                             ? rootRect->ScreenToLocal(glm::vec2(ui::ScreenCentre(target))) - centre
                             : glm::vec2(0.f);
    const char* sprite = kind == CurrencyType::Hammer ? "repair" : "coin";
    // Played once per message, ahead of the loop, however many icons follow.
    if (kind == CurrencyType::Gold)
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("金币");
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go =
            ObjectPool::Instance().GetGO("Particle", "FxFly", &transform(), true);
        auto* fly = go ? go->GetComponent<FxCoinProxy>() : nullptr;
        // An icon the pool cannot supply is skipped and the rest still fly.
        if (!fly) continue;
        // Set at each spawn because coins and hammers share the one "FxFly" prefab.
        if (auto* image = go->GetComponent<engine::UiImage>()) image->SetSprite("UI", sprite);
        // The angle has its own generator: a reward's scatter must not move the level's draws.
        const int angle = std::uniform_int_distribution<int>(0, 360)(scatter);
        fly->Spawn(from - centre, to, FLY_RADIUS, 1.f, angle);
    }
}

}  // namespace kerbside
