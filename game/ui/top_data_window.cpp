#include "game/ui/top_data_window.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/base/game_global_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/store/currency_mgr.h"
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
    if (std::find(closeWindowName.begin(), closeWindowName.end(), name) == closeWindowName.end())
        closeWindowName.push_back(name);
    ShowCloseButton();
}

void TopDataWindow::OnRemoveTopClose(const MsgArgs& args) {
    std::erase(closeWindowName, MsgArg<std::string>(args, 0));
    ShowCloseButton();
}

void TopDataWindow::OnCloseTap() {
    if (closeWindowName.empty()) return;
    const std::string name = closeWindowName.back();
    closeWindowName.pop_back();
    WindowMgr::Instance().CloseWindow(name);
    ShowCloseButton();
}

void TopDataWindow::ShowCloseButton() {
    if (btnClose) ui::Show(&btnClose->gameObject(), !closeWindowName.empty());
}

int TopDataWindow::FlyingCount() const {
    return int(std::count_if(flyIcons.begin(), flyIcons.end(),
                             [](engine::UiImage* i) { return i->gameObject().ActiveSelf(); }));
}

engine::UiImage* TopDataWindow::TakeFlyIcon() {
    for (engine::UiImage* icon : flyIcons)
        if (!icon->gameObject().ActiveSelf()) return icon;
    engine::GameObject* go = engine::GameObject::Create("FxFly", &gameObject().transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchored(glm::vec2(0.5f), glm::vec2(84.f));
    auto* image = go->AddComponent<engine::UiImage>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    flyIcons.push_back(image);
    return image;
}

void TopDataWindow::OnShowFlyCoin(const MsgArgs& args) {
    const auto kind = MsgArg<CurrencyType>(args, 0);
    const glm::vec3 start = MsgArg<glm::vec3>(args, 1);
    const int count = std::clamp(MsgArg<int>(args, 2), 0, 64);
    const bool anchored = MsgArg<bool>(args, 3);
    auto* rootRect = gameObject().GetComponent<engine::RectTransform>();
    if (!rootRect || count == 0) return;
    // Everything is placed in the bar's own units: the start comes in screen pixels, or as an
    // anchored position of the "Fly" helper.
    glm::vec2 from = anchored ? glm::vec2(start) : rootRect->ScreenToLocal(glm::vec2(start));
    engine::GameObject* target = kind == CurrencyType::Hammer ? imgHammer : imgGold;
    glm::vec2 to =
        target ? rootRect->ScreenToLocal(glm::vec2(ui::ScreenCentre(target))) : glm::vec2(0.f);
    const char* sprite = kind == CurrencyType::Hammer ? "repair" : "coin";
    if (kind == CurrencyType::Gold)
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("金币");
    const glm::vec2 centre = rootRect->LocalRect().Center();
    for (int i = 0; i < count; ++i) {
        engine::UiImage* icon = TakeFlyIcon();
        icon->SetSprite("UI", sprite);
        auto* rect = icon->gameObject().GetComponent<engine::RectTransform>();
        icon->gameObject().SetActive(true);
        // Anchored at the centre: local points are offsets from it.
        const glm::vec2 a = from - centre, b = to - centre;
        // Spread by the golden angle: looks scattered and leaves the game's random stream alone.
        const float angle = glm::radians(137.5f * float(i) + 40.f);
        const glm::vec2 scatter = a + FLY_RADIUS * glm::vec2(-std::sin(angle), std::cos(angle));
        rect->anchoredPosition = a;
        const float t1 = 0.25f + 0.05f * float(i % 4);
        const float t2 = std::max(0.2f, glm::length(b - scatter) / FLY_SPEED);
        engine::ObjectRef ref(&icon->gameObject());
        auto seq = engine::Tweens::CreateSequence();
        seq->Append(engine::Tweens::Float(
            [] { return 0.f; },
            [rect, a, scatter](float t) { rect->anchoredPosition = glm::mix(a, scatter, t); }, 1.f,
            t1, ref));
        auto fly = engine::Tweens::Float(
            [] { return 0.f; },
            [rect, scatter, b](float t) { rect->anchoredPosition = glm::mix(scatter, b, t); }, 1.f,
            t2, ref);
        fly->SetEase(engine::Ease::InQuad);
        seq->Append(fly);
        seq->OnComplete([ref] {
            if (engine::GameObject* go = ref.Get()) go->SetActive(false);
        });
        seq->SetTarget(ref).SetUnscaled(true);
    }
}

}  // namespace kerbside
