/*
 * Runs the piggy bank window: a win-streak bar with rewards placed along it, and a button that
 * sells the pack or sends the player back to play. InitCtrl matches the template's children with
 * table rows into rewardDic, and Refresh redraws bar, rewards and button from PiggyBankMgr. A
 * claim is stored, redrawn and shown, and then the cycle check runs. A purchase reports to
 * OnPurchaseDone, while the grant and the pack display arrive as messages bound in InitMsg. Two
 * fields carry state onward: lightOn from Refresh to Update, entryLevel from OnBuyClick to
 * OnPreClose.
 */
#include "game/ui/piggy_bank_window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/data/prop_stock.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_iap_manager.h"
#include "game/store/props_base.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/msg_tip_window.h"
#include "game/ui/reward_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {
namespace {

constexpr const char* WINDOW = "PiggyBankWindow";
constexpr const char* HAMMER_TYPE = "Hammer";

// A child's name that is a reward id: decimal digits only, and not too long to be one.
bool ReadId(const std::string& name, int& id) {
    // At most six digits keep std::stoi within int, so it cannot throw. On false, id is left as it
    // was.
    if (name.empty() || name.size() > 6) return false;
    for (char c : name)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    id = std::stoi(name);
    return true;
}

}  // namespace

float PiggyBankWindow::RewardX(int winVal, float startX, float endX) {
    // Low counts are shortened by the same divisor as in BarFill, so the items and the fill follow
    // one rule.
    const float f = winVal < SHORT_FILL_BELOW ? winVal / SHORT_FILL_DIVISOR : float(winVal);
    // f is a float, so the share of MAX_WIN_STREAK keeps its fraction. A count of 0 lands on
    // startX, and half the maximum, if not shortened, lands midway. Because of fabs the offset is
    // added towards larger x, whichever end is further right.
    return startX + f / PiggyBankMgr::MAX_WIN_STREAK * std::fabs(endX - startX);
}

float PiggyBankWindow::BarFill(int winStreak, float winStreakPro) {
    return winStreak >= SHORT_FILL_BELOW ? winStreakPro : winStreakPro / SHORT_FILL_DIVISOR;
}

void PiggyBankWindow::InitCtrl() {
    engine::GameObject* go = &gameObject();
    root = ui::Node(go, "Root");
    top = ui::Node(go, "Root/Top");
    bottom = ui::Node(go, "Root/Bottom");
    btnBuy = ui::Get<engine::Button>(go, "Root/Bottom/btnBuy");
    imgHammer = ui::Node(go, "Root/Bottom/btnBuy/imgHammer");
    txtPrice = ui::Get<engine::Text>(go, "Root/Bottom/btnBuy/imgHammer/txtPrice");
    textDes = ui::Node(go, "Root/Bottom/btnBuy/textDes");
    barStart = ui::RectOf(ui::Node(go, "Root/Bottom/progress bar_BJ/Start"));
    barEnd = ui::RectOf(ui::Node(go, "Root/Bottom/progress bar_BJ/End"));
    barImage = ui::Get<engine::UiImage>(go, "Root/Bottom/progress bar_BJ/progress bar");
    txtProBar = ui::Get<engine::Text>(go, "Root/Bottom/progress bar_BJ/txtProBar");
    light = ui::Node(go, "Root/Bottom/light");
    packPanel = ui::Node(go, "Root/imgProp");
    engine::GameObject* rewards = ui::Node(go, "Root/Bottom/Rewards");
    if (!root || !btnBuy || !barStart || !barEnd || !barImage || !rewards || !packPanel)
        engine::Log::Error("[ui] PiggyBankWindow: the template lacks some of its controls");

    // Children are matched to the table by name: a node named "3" takes row 3. A node whose name
    // is no number, or has no row, is switched off.
    if (rewards)
        for (engine::Transform* child : rewards->transform().Children()) {
            engine::GameObject& node = child->gameObject();
            int id = 0;
            const RefPiggyBank* row = nullptr;
            if (ReadId(node.Name(), id)) row = RefPiggyBank::cacheMap.Find(id);
            if (!row) {
                node.SetActive(false);
                continue;
            }
            auto item = std::make_unique<RewardItemView>(&node, *row);
            // Captures the id rather than the item; OnClaim looks it up in rewardDic again.
            if (item->button) item->button->AddListener([this, id] { OnClaim(id); });
            // Refresh and OnBuyClick test this id; 0 stands for a window without a hammer.
            if (row->propType == HAMMER_TYPE) hammerID = id;
            rewardDic[id] = std::move(item);
        }
    // The reverse check: a table row without a node cannot be claimed in this window, so it is
    // logged.
    for (const auto& [id, row] : RefPiggyBank::cacheMap)
        if (!rewardDic.count(id))
            engine::Log::ErrorF("[ui] PiggyBankWindow: reward {} has no item in the window", id);
    FillPackPanel();
}

void PiggyBankWindow::FillPackPanel() {
    engine::GameObject* list = ui::Node(packPanel, "props");
    auto tmpl = ui::ChildTemplate(WindowName(), "Root/imgProp/prop");
    // The window's own prop node is only a pattern, so it is hidden; the visible entries are
    // copies placed under props.
    if (engine::GameObject* prop = ui::Node(packPanel, "prop")) prop->SetActive(false);
    if (!list || !tmpl) return;
    const PropPiggyBank pack;
    for (const PropItem& item : pack.Items()) {
        // An item without an icon gets no entry at all, not even its count.
        if (!item.IconImg) continue;
        engine::GameObject* copy = tmpl->Instantiate(&list->transform());
        copy->SetActive(true);
        if (auto* image = ui::Get<engine::UiImage>(copy, "Image"))
            image->SetSprite("UI", *item.IconImg);
        Util::SetTextFormatArgs(ui::Get<engine::Text>(copy, "Text"), "x{0}", item.Value);
    }
}

void PiggyBankWindow::OnPreOpen() {
    // Reset for each opening; a value left over from an earlier one would make OnPreClose take the
    // level route.
    entryLevel = false;
    MyIAPManager::Instance().CheckIAPInit();
    // Has to be set before Refresh, which writes its price on the button. With no product the
    // price text stays as it is and OnBuyClick stops before buying.
    iapData = MyIAPManager::Instance().LastOfReward(REWARD_TYPE);
    Send::SendMsg(SendType::ShowPiggyBank, Args(true));
    const float scale = ui::IsPadScreen() ? 0.8f : 1.f;
    for (engine::GameObject* part : {packPanel, top, bottom})
        if (part) Util::SetScale(&part->transform(), scale);
    Refresh();
    Send::SendMsg(SendType::ShowTopClose, Args(std::string(WINDOW)));
}

void PiggyBankWindow::Refresh() {
    PiggyBankMgr& piggy = PiggyBankMgr::Instance();
    const std::vector<int>& claimed = piggy.RewardGets();
    auto isClaimed = [&](int id) {
        return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
    };
    const bool hammerClaimed = hammerID && isClaimed(hammerID);
    // The button is locked once PIG_ID is among the claimed ids.
    if (btnBuy) btnBuy->interactable = !isClaimed(PiggyBankMgr::PIG_ID);
    if (txtPrice && iapData) Util::SetTextFormatArgs(txtPrice, "{0}", iapData->PriceText());
    // The two nodes swap places on one button: textDes until the hammer is claimed, then
    // imgHammer, which holds the price. OnBuyClick branches on the same condition, so what the
    // button shows and what it does change together.
    ui::Show(textDes, !hammerClaimed);
    ui::Show(imgHammer, hammerClaimed);

    if (barImage) barImage->SetFillAmount(BarFill(piggy.WinStreak(), piggy.WinStreakPro()));
    Util::SetTextFormatArgs(txtProBar, "{0}", ui::PercentText(piggy.WinStreakPro()));

    RewardItemView* first = nullptr;
    const float startX = barStart ? barStart->anchoredPosition.x : 0.f;
    const float endX = barEnd ? barEnd->anchoredPosition.x : 0.f;
    for (auto& [id, item] : rewardDic) {
        item->SetX(RewardX(item->ref->winVal, startX, endX));
        item->SetState(isClaimed(id), piggy.WinStreak() >= item->ref->winVal);
        // Picks the first reward in rewardDic's order that is reached but not claimed. It reads
        // finish and isGet, so it must come after SetState.
        if (!first && item->finish && !item->isGet) first = item.get();
    }
    // Goes over all items again so that an earlier highlight is switched off as well.
    for (auto& [id, item] : rewardDic) item->SetHighlight(item.get() == first);
    ui::Show(light, first != nullptr);
    // The light follows it from the interface's layout (Update), which an opening window lacks.
    lightOn = first ? first->ID : 0;
}

void PiggyBankWindow::Update() {
    // lightOn is 0 when no reward is waiting, and then the light is left where it is.
    if (!hasOpen || !lightOn || !light || !light->ActiveSelf()) return;
    auto it = rewardDic.find(lightOn);
    engine::RectTransform* lightRect = ui::RectOf(light);
    if (it == rewardDic.end() || !lightRect) return;
    RewardItemView& item = *it->second;
    // Read anew on each update, so the light follows the item when the layout moves it. The item's
    // button is preferred as the target, with its node as the fallback.
    const glm::vec3 at = ui::ScreenCentre(item.button ? &item.button->gameObject() : item.go);
    lightRect->anchoredPosition = ui::AnchoredAt(*lightRect, {at.x, at.y});
}

void PiggyBankWindow::OnClaim(int id) {
    auto it = rewardDic.find(id);
    if (it == rewardDic.end()) return;
    RewardItemView& item = *it->second;
    // Turns away a tap on a reward that is not reached or has already been given, so nothing is
    // granted twice.
    if (item.isGet || !item.finish) return;
    const RefPiggyBank& row = *item.ref;
    {
        // The claimed list and what the reward gives are stored together or not at all.
        engine::PrefBatch batch;
        PiggyBankMgr::Instance().RewardGetAdd(id);
        // A negative propNum counts as 0, so a claim cannot take coins or props away.
        const int amount = std::max(0, row.propNum);
        // Gold goes to the coins, and a hammer is only recorded as claimed, which is what unlocks
        // the purchase. Any other type has to parse as Refesh, Sort or VIP to change the stock.
        if (row.propType == "Gold") {
            CurrencyMgr::Instance().AddCoin(amount);
        } else if (row.propType != HAMMER_TYPE) {
            PropTypeEnum type = PropTypeEnum::Gold;
            if (TryParseEnum(row.propType, type) &&
                (type == PropTypeEnum::Refesh || type == PropTypeEnum::Sort ||
                 type == PropTypeEnum::VIP))
                PropStock::Instance().Change(type, amount);
            else
                engine::Log::ErrorF("[ui] PiggyBankWindow: reward {} has an unknown type {}", id,
                                    row.propType);
        }
    }
    // Stands outside the block above, so the batch has ended before the window is redrawn.
    Refresh();
    RewardWindow::ShowRewards({{row.iconImg, row.propNum}});
    // Follows Refresh, so the claim is drawn before the check can begin a new cycle.
    PiggyBankMgr::Instance().CheckAllClaimed();
    Send::SendMsg(SendType::RefreshMenuTip);
}

void PiggyBankWindow::OnBuyClick() {
    PiggyBankMgr& piggy = PiggyBankMgr::Instance();
    const std::vector<int>& claimed = piggy.RewardGets();
    const bool hammerClaimed =
        hammerID && std::find(claimed.begin(), claimed.end(), hammerID) != claimed.end();
    if (!hammerClaimed) {
        // WinStreakPro is a share of 1: at 0.95 the player is sent to a level, at 1.0 the hammer
        // has to be claimed first.
        if (piggy.WinStreakPro() < 1.f) {
            MsgTipWindow::Instance().ShowTip("Win streak progress not reached 100%");
            Send::SendMsg(SendType::RemoveTopClose, Args(std::string(WINDOW)));
            // Set before SwitchState, because the switch can close this window and OnPreClose
            // reads the flag.
            entryLevel = true;
            GameStateMgr::Instance().SwitchState(GameState::Battle);
        } else {
            MsgTipWindow::Instance().ShowTip("Please claim the hammer");
        }
        return;
    }
    if (!iapData) return;
    IAPWaitWindow::ShowWindow([this](bool ok) { OnPurchaseDone(ok); });
    MyIAPManager::Instance().Purchase(iapData->id);
}

void PiggyBankWindow::OnPurchaseDone(bool success) {
    // A result that comes after the window has closed is dropped here. Nothing is lost by that,
    // since the grant is not made in this method.
    if (!success || !hasOpen) return;
    Send::SendMsg(SendType::PiggyBankExplode, Args(true));
    // Holds off a second tap until a Refresh sets the button again from the claimed list.
    if (btnBuy) btnBuy->interactable = false;
}

void PiggyBankWindow::OnPiggyBuySuccess(const MsgArgs&) {
    // The grant has recorded the pig and run the cycle's check (PiggyBankMgr hears it first, open
    // window or not); recording it again here would carry the pig into a cycle just begun.
    Refresh();
}

void PiggyBankWindow::OnShowPiggyProps(const MsgArgs&) {
    RewardWindow::ShowRewards(PropPiggyBank());
    // A streak of 0 marks the new cycle. A Refresh would then draw that cycle's state and show the
    // hammer as unclaimed, so it runs only for other values.
    if (PiggyBankMgr::Instance().WinStreak() != 0) {
        Refresh();
        return;
    }
    // A new cycle began: the hammer stays shown as claimed until the window closes.
    if (auto it = rewardDic.find(hammerID); it != rewardDic.end()) it->second->ShowClaimed();
    ui::Show(light, false);
    // Also stops Update from placing the hidden light.
    lightOn = 0;
}

void PiggyBankWindow::InitMsg() {
    // A buyListener of 0 means nothing is attached, so a repeated call adds no second button
    // listener; ClearMsg sets it back to 0.
    if (btnBuy && !buyListener) buyListener = btnBuy->AddListener([this] { OnBuyClick(); });
    Send::RegisterMsg(SendType::ShowPiggyProps, this, &PiggyBankWindow::OnShowPiggyProps);
    Send::RegisterMsg(SendType::PiggyBuySuccess, this, &PiggyBankWindow::OnPiggyBuySuccess);
}

void PiggyBankWindow::ClearMsg() {
    if (btnBuy && buyListener) btnBuy->RemoveListener(buyListener);
    buyListener = 0;
    Send::UnregisterMsg(SendType::ShowPiggyProps, this, &PiggyBankWindow::OnShowPiggyProps);
    Send::UnregisterMsg(SendType::PiggyBuySuccess, this, &PiggyBankWindow::OnPiggyBuySuccess);
}

void PiggyBankWindow::OnPreClose() {
    Send::SendMsg(SendType::RemoveTopClose, Args(std::string(WINDOW)));
    Send::SendMsg(SendType::ShowPiggyBank, Args(false));
    if (entryLevel) {
        // The player was sent into a level: it starts instead of the city.
        CameraViewMgr::Instance().ShowCamera(true);
        WindowMgr::Instance().CloseWindow("MenuWindow");
        Send::SendMsg(SendType::CloseBuilding);
        // Leaves before the home check, so the menu closed just above is not opened again.
        return;
    }
    // Back home, unless the game has left the home state (a level, a state switch closed it).
    if (GameStateMgr::Instance().curState == GameState::Main)
        WindowMgr::Instance().OpenWindow("MenuWindow");
}

}  // namespace kerbside
