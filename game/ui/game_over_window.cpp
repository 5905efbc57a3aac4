// The result screen: the window, the win panel and the three fail panels.
#include "game/ui/game_over_window.h"

#include "engine/core/log.h"
#include "game/analytics/my_event_manager.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_sale.h"
#include "game/level/model/level_claim.h"
#include "game/level/model/room_mgr.h"
#include "game/level/model/room_stamp.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_ad_manager.h"
#include "game/store/my_iap_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/ui/main_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {
namespace {

using ui::Get;
using ui::Node;
using ui::Show;

// The screen waits this long after a claim, while the coins fly, before it moves on.
constexpr float CLAIM_LEAVE_SECONDS = 1.5f;

void ReportAdReward(const RoomInfo* room, const std::string& kind) {
    if (room)
        MyEventManager::Instance().LevelADRewardHandle(
            room->Level, room->SubLv, kind, room->RandomLv, room->RandomSubLv, room->LoopRound);
}

}  // namespace

// ---- win panel ----

void NewWinView::Bind(engine::GameObject* go) {
    ItemGO = go;
    txtCoin = Get<engine::Text>(go, "Root/btnClaim/icon/txtNum");
    txtDouble = Get<engine::Text>(go, "Root/btnDouble/icon/txtNum");
    btnClaim = Get<engine::Button>(go, "Root/btnClaim");
    btnDouble = Get<engine::Button>(go, "Root/btnDouble");
    if (!go || !btnClaim || !btnDouble)
        engine::Log::Error("[ui] GameOverWindow: the win panel lacks its buttons");
}

// Clearing claimed lets the same view pay out again for the next win. The panel shows for a passed
// level only, and the two figures match what Reward pays: 50 coins read 50 and 100.
void NewWinView::SetData(RoomInfo* room) {
    roomInfo = room;
    claimed = false;
    const bool won = room && room->LevelGameState == LevelGameState::Pass;
    Show(ItemGO, won);
    if (!won) return;
    Util::SetTextFormatArgs(txtCoin, "{0}", room->PassAddCoin);
    Util::SetTextFormatArgs(txtDouble, "{0}", room->PassAddCoin * 2);
}

void NewWinView::InitBtn() {
    // A filled list means the buttons are already bound; a second binding would run each tap's
    // handler twice.
    if (!listeners.empty()) return;
    if (btnClaim)
        listeners.push_back(btnClaim->AddListener([this] {
            if (claimed) return;
            Reward(false, &btnClaim->gameObject());
        }));
    if (btnDouble)
        listeners.push_back(btnDouble->AddListener([this] {
            if (claimed) return;
            // The coins double only for the win the advert was asked for.
            const RoomStamp stamp = RoomStamp::Of(roomInfo);
            MyAdManager::Instance().ShowRewardAD(AdType::DoubleCoin, [this, stamp] {
                // Checked again although the tap checked it: the plain claim may have been taken
                // while the advert was running.
                if (claimed) return;
                if (!roomInfo || stamp.Room() != roomInfo) {
                    engine::Log::Warning("GameOverWindow: the doubled win is gone; nothing paid");
                    return;
                }
                Reward(true, &btnDouble->gameObject());
            });
        }));
}

void NewWinView::ClearBtn() {
    engine::Button* buttons[] = {btnClaim, btnDouble};
    for (size_t i = 0; i < listeners.size() && i < 2; ++i)
        if (buttons[i]) buttons[i]->RemoveListener(listeners[i]);
    listeners.clear();
}

// Level 3 shows none, level 4 does; a doubled claim never does, as it has just followed an advert.
bool NewWinView::InterstitialDue(int level, bool isDouble) {
    return !isDouble && level > INTER_MIN_LEVEL;
}

// Level 2 with no hammers goes on to the next battle; level 3, or level 2 with one hammer, goes
// home.
bool NewWinView::GoesHome(int level, int hammers) {
    return level > 2 || hammers > 0;
}

void NewWinView::Reward(bool isDouble, engine::GameObject* pressed) {
    if (claimed || !roomInfo) return;
    // Set before anything is paid or sent, so that a second tap, or an advert ending late, finds
    // the win already taken.
    claimed = true;
    const int coins = isDouble ? roomInfo->PassAddCoin * 2 : roomInfo->PassAddCoin;
    // The coins fly from the centre of the pressed button, 8 of them for a plain claim and 16 for
    // a doubled one; this is the show, and the payment is made separately below.
    Send::SendMsg(SendType::ShowFlyCoin,
                  Args(CurrencyType::Gold, ui::ScreenCentre(pressed), isDouble ? 16 : 8, false));
    // The coins and the end of the pending claim kept since the win.
    LevelClaim::Pay(coins);
    Send::SendMsg(SendType::RoomViewClear);
    // Copied because the delayed step runs 1.5 seconds later, after the room view has been told to
    // clear, and must not depend on roomInfo by then.
    const int level = roomInfo->Level;
    engine::ObjectRef self(ItemGO);
    ToolMgr::Instance().DelayCallBack(
        [self, level, isDouble] {
            // The callback can outlive the window. The reference tells whether the panel still
            // exists; if it is gone, neither the state change nor the advert follows.
            if (!self.Get()) return;
            // Early levels go straight on while the player has nothing to build.
            const bool home = GoesHome(level, CurrencyMgr::Instance().Hammer());
            GameStateMgr::Instance().SwitchState(home ? GameState::Main : GameState::Battle);
            MyAdManager& ads = MyAdManager::Instance();
            // The state is switched first and the advert comes after it. The flag passed on is
            // false up to level 9 and true from level 10.
            if (InterstitialDue(level, isDouble) && ads.IsInterADTimeReady())
                ads.ShowInterstitialAD(level > INTER_PUSH_LEVEL);
            Send::SendMsg(SendType::ShowRate, Args(level));
        },
        CLAIM_LEAVE_SECONDS);
    // The plain claim reports the doubling advert's reward too, as the result screen always has:
    // the level's analytics count claims under that name.
    ReportAdReward(roomInfo, "DoubleCoin");
}

// ---- fail panels ----

void FailView::Bind(engine::GameObject* go) {
    ItemGO = go;
    for (int i = 0; i < 3; ++i) over[i] = Node(go, "over_0" + std::to_string(i + 1));
    btnClose = Get<engine::Button>(go, "X");
    btnTryAgain = Get<engine::Button>(go, "over_03/btnTryAgain");
    // Only the first two panels carry revive buttons, so index 0 stands for over_01 and index 1
    // for over_02; over_03 has "try again" instead.
    for (int i = 0; i < 2; ++i) {
        const std::string panel = "over_0" + std::to_string(i + 1);
        btnAds[i] = Get<engine::Button>(go, panel + "/btnAds");
        btnBuy[i] = Get<engine::Button>(go, panel + "/btnBuy");
        txtCoin[i] = Get<engine::Text>(go, panel + "/btnBuy/Text");
    }
    txtLose = Get<engine::Text>(go, "over_02/Are you sure/text");
    txtLevel = Get<engine::Text>(go, "over_03/Level failed_BJ/Level failed");
    txtTitlt1 = Get<engine::Text>(go, "over_01/Title_BJ/Title");
    txtDesc1 = Get<engine::Text>(go, "over_01/Title_BJ/txtDesc");
    sortTR = Node(go, "over_01/Sort");
    parkTR = Node(go, "over_01/Park");
    ambulanceTR = Node(go, "over_01/Ambulance");
    carAccidentTR = Node(go, "over_01/CarAccident");
    revivePropView.Bind(Node(go, "ReviveProp"));
    // The card is optional: without it noAdsView stays null, and RefreshOffers stops before using
    // it.
    if (engine::GameObject* card = Node(go, "NoAdsPlus")) {
        noAdsView = std::make_unique<NoAdsView>(card);
        // The pack's contents are shown by the reward window (it comes with the shop).
        noAdsView->onPlusBought = [] { WindowMgr::Instance().OpenWindow("RewardWindow"); };
    }
    if (!go || !over[0] || !over[1] || !over[2] || !btnClose || !btnTryAgain)
        engine::Log::Error("[ui] GameOverWindow: the fail panels are incomplete");
}

void FailView::SetData(RoomInfo* room, int startOver, PropTypeEnum offer, bool hasOffer) {
    roomInfo = room;
    overNumber = startOver;
    // Without an offer the previous prop is kept. ChoosePanel does this when it starts at panel 3,
    // which has no revive buttons.
    if (hasOffer) prop = offer;
    const bool failed = room && room->LevelGameState == LevelGameState::Fail;
    Show(ItemGO, failed);
    if (failed) Refresh();
}

void FailView::Refresh() {
    if (!roomInfo) return;
    // overNumber counts from 1 while the array counts from 0, so overNumber 2 shows over[1] and
    // hides the other two.
    for (int i = 0; i < 3; ++i) Show(over[i], overNumber == i + 1);
    const FailType fail = roomInfo->FailType;
    // Only these two failures are cured by a sort or a spot, so only they show the picture of the
    // offered prop; the ambulance and accident pictures depend on the failure alone.
    const bool space = fail == FailType::Normal || fail == FailType::Bomb;
    Show(sortTR, prop == PropTypeEnum::Sort && space);
    Show(parkTR, prop == PropTypeEnum::Unlock && space);
    Show(ambulanceTR, fail == FailType::Ambulance);
    Show(carAccidentTR, fail == FailType::CarAccident);
    for (engine::Text* t : txtCoin) Util::SetTextFormatArgs(t, "{0}", REVIVE_COIN);
    // The hammers at stake are the current building's buildNum; a room with no building row shows
    // "X0".
    Util::SetTextFormatArgs(txtLose, "X{0}",
                            roomInfo->RefBuilding ? roomInfo->RefBuilding->buildNum : 0);
    Util::SetTextFormatArgs(txtLevel, "Level {0}-{1} failed", roomInfo->Level, roomInfo->SubLv);
    RefreshOffers();
    // The first two cases return because their description is fixed. The others break out to the
    // text below, which depends on the offered prop.
    switch (fail) {
        case FailType::CarAccident:
            Util::SetText(txtTitlt1, "BUMP PEOPLE");
            Util::SetText(txtDesc1, "Healing passers-by continue the game");
            return;
        case FailType::Ambulance:
            Util::SetText(txtTitlt1, "LATE AMBULANCE");
            Util::SetText(txtDesc1, "Restore the ambulance's rescue time.");
            return;
        case FailType::Bomb:
            Util::SetText(txtTitlt1, "BUS EXPLOSION");
            break;
        default:
            Util::SetText(txtTitlt1, "OUT OF SPACE");
            break;
    }
    if (prop == PropTypeEnum::Unlock)
        Util::SetText(txtDesc1, "Add a parking space to continue the game");
    else
        Util::SetText(txtDesc1, "Reshuffle the queue of passengers to keep playing");
}

// Called from Refresh on each panel change, and alone when the limited ad-free message arrives. It
// goes through the product list once, noting the regular ad removal and filling the revive pack's
// view on the way.
void FailView::RefreshOffers() {
    if (!roomInfo) return;
    bool gift = false;
    // The ad removal's regular product: the sale row's original, else the first of its kind (its
    // discounted twin is never offered at its own price as if it were the regular one).
    const RefSale* sale = RefSale::GetRef("NoAdsPlus");
    const IAPData* regular = nullptr;
    for (const IAPData& product : MyIAPManager::Instance().GetIAPList()) {
        if (product.rewardType == "NoAdsPlus") {
            if (sale ? product.id == sale->originID : !regular) regular = &product;
        } else if (product.rewardType == ReviveGiftView::REWARD_TYPE) {
            revivePropView.SetData(product, roomInfo->FailType, roomInfo);
            gift = true;
        }
    }
    // A player who sees no adverts any more has nothing to buy against them; the revive pack is
    // offered to the others until the last panel.
    const bool adFree = MyAdManager::Instance().GetRemoveADType() == RemoveADType::Plus ||
                        NoAdsMgr::Instance().CanSkipAD();
    // The discounted product from the sale row; it is handed to the card beside the regular one,
    // and is null when there is no sale row.
    const IAPData* twin = sale ? MyIAPManager::Instance().GetIAPData(sale->saleID) : nullptr;
    const bool last = overNumber == 3;
    // The two offers never share the last panel: there an ad-free player gets the revive pack, if
    // the store has one, and the others get the ad removal. On panels 1 and 2 only the revive pack
    // can show.
    revivePropView.Show(gift && (!last || adFree));
    if (!noAdsView) return;
    // SetData runs before the panel's rule, which can only hide. A card that its own rules have
    // hidden is therefore not brought back here.
    if (regular) noAdsView->SetData(regular, twin, sale);
    // The card's own rules first (what the player owns), then the panel's.
    if (!regular || !last || adFree) ui::Show(noAdsView->ItemGO, false);
}

void FailView::InitBtn() {
    if (!listeners.empty()) return;
    // The handle is stored with its button, so missing buttons are simply skipped and ClearBtn
    // still removes each handle from the button it came from.
    auto bind = [this](engine::Button* b, std::function<void()> f) {
        if (b) listeners.emplace_back(b, b->AddListener(std::move(f)));
    };
    revivePropView.InitBtn();
    bind(btnClose, [this] { OnCloseTap(); });
    bind(btnTryAgain, [this] { OnTryAgain(); });
    for (int i = 0; i < 2; ++i) {
        bind(btnAds[i], [this] { OnAdsRevive(); });
        bind(btnBuy[i], [this] { OnCoinRevive(); });
    }
}

void FailView::ClearBtn() {
    revivePropView.ClearBtn();
    for (auto& [button, handle] : listeners) button->RemoveListener(handle);
    listeners.clear();
}

// The second exit at level 3 shows one, the third does not, and neither does the second at level
// 2. Level 3 itself counts here, whereas the win panel starts above it.
bool FailView::InterstitialDue(int tryAgainNum, int level) {
    return tryAgainNum % 2 == 0 && level >= INTER_MIN_LEVEL;
}

// Closing steps through the panels before it leaves: from 1 to 2, to 3 with the fail sound, and
// the next tap goes home. A failure that opened on panel 3 leaves at the first tap.
void FailView::OnCloseTap() {
    overNumber += 1;
    if (overNumber == 3)
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("Fail");
    if (overNumber < 4) {
        Refresh();
        return;
    }
    Leave(false);
}

void FailView::OnTryAgain() {
    Leave(true);
}

// Both exits come through here, so both end the win streak, clear the room view and count towards
// the advert rule. A revive does not pass this way and keeps the streak.
void FailView::Leave(bool again) {
    // The level's record goes with the next level: keep what the advert rule needs.
    const int level = roomInfo ? roomInfo->Level : 0;
    PiggyBankMgr::Instance().WinStreakSet(0);
    Send::SendMsg(SendType::RoomViewClear);
    GameStateMgr& states = GameStateMgr::Instance();
    if (again) {
        // The same level again, through the loading screen.
        states.SwitchState(GameState::Loading);
        states.SwitchState(GameState::Battle);
    } else {
        states.SwitchState(GameState::Main);
    }
    // Counted before the rule is asked, so the first exit gives 1 and no advert, the second gives
    // 2 and may show one. SetData does not reset the count, which therefore runs on across levels.
    tryAgainNum += 1;
    MyAdManager& ads = MyAdManager::Instance();
    if (InterstitialDue(tryAgainNum, level) && ads.IsInterADTimeReady())
        ads.ShowInterstitialAD(false);
}

void FailView::OnAdsRevive() {
    // The revive is for the failure it was asked for: the same sub-level, still lost.
    const RoomStamp stamp = RoomStamp::Of(roomInfo);
    MyAdManager::Instance().ShowRewardAD(AdType::ReviveAd, [this, stamp] {
        RoomInfo* room = stamp.SubLevel();
        // All three must hold: the stamped sub-level still exists, the panel still shows it, and
        // it is still lost. Otherwise a revive would be given to a different or already revived
        // game.
        if (!room || room != roomInfo || room->LevelGameState != LevelGameState::Fail) {
            engine::Log::Warning("GameOverWindow: the failure the revive was for is gone");
            // The watched advert is still recorded, through the stamp, since the room itself may
            // be gone.
            stamp.TrackAdReward("ReviveAd");
            return;
        }
        Revive();
        ReportAdReward(room, "ReviveAd");
    });
}

void FailView::OnCoinRevive() {
    CurrencyMgr& coins = CurrencyMgr::Instance();
    // With 79 coins the shop opens and nothing is taken; with 80 the revive goes ahead and leaves
    // 0.
    if (coins.Gold() < REVIVE_COIN) {
        WindowMgr::Instance().OpenWindow("ShopWindow");
        return;
    }
    coins.AddCoin(-REVIVE_COIN);
    if (roomInfo)
        MyEventManager::Instance().LevelCoinUseHandle(roomInfo->Level, roomInfo->SubLv, "ReviveAd",
                                                      roomInfo->RandomLv, roomInfo->RandomSubLv,
                                                      roomInfo->LoopRound);
    Revive();
}

// The advert and the coin revive both end here, after their own checks and payment. A sort is put
// into the player's stock before the event goes out, so receivers already find it there; an extra
// spot is no stocked prop and travels only as the event's argument.
void FailView::Revive() {
    if (prop != PropTypeEnum::Unlock) RoomMgr::Instance().Data.PropNumChange(prop, 1);
    Send::SendMsg(SendType::ReviveEvent, Args(ReviveType::Noraml, prop));
    // The result screen closes first, which releases its hold on the lot, and then the main window
    // opens for play to go on.
    GameOverWindow::Instance().Close();
    MainWindow::Instance().Open();
}

// ---- the window ----

void GameOverWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    maskGO = Node(root, "mask");
    bgTR = Node(root, "BJ");
    winRoot = Node(root, "BJ/win/Root");
    failRoot = Node(root, "BJ/FailRoot");
    btnHold = Get<engine::Button>(root, "btnHold");
    winView.Bind(Node(root, "BJ/win"));
    failView.Bind(failRoot);
    // The board is hidden only while the button is held down. The button sits directly under the
    // window's root, outside both hidden nodes, so it stays active to receive the release.
    if (btnHold) {
        btnHold->OnPress([this] { ShowBoard(true); });
        btnHold->OnRelease([this] { ShowBoard(false); });
    }
}

// The argument means hidden: ShowBoard(true) takes the mask and the board away, ShowBoard(false)
// brings them back.
void GameOverWindow::ShowBoard(bool hidden) {
    Show(maskGO, !hidden);
    Show(bgTR, !hidden);
}

void GameOverWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    roomInfo = ui::CurrentRoom();
    // Holds the lot still under the Result holder until OnPreClose releases the same holder; the
    // two calls must stay paired, or the lot would remain held after the window has gone.
    RoomMgr::Instance().HoldOperate(OperateHolder::Result);
    const float scale = ui::IsPadScreen() ? 0.8f : 1.f;
    if (winRoot) Util::SetScale(&winRoot->transform(), scale);
    if (failRoot) Util::SetScale(&failRoot->transform(), scale);
    // Restores the board in case the window was last closed while the button was held.
    ShowBoard(false);
    // The panels are chosen before the open animation, so it never shows last time's panel.
    ChoosePanel();
}

void GameOverWindow::ChoosePanel() {
    if (!roomInfo) return;
    // Anything but a failure goes to the win panel, whose SetData hides it again unless the level
    // was passed. Without a room both panels stay as they were.
    if (roomInfo->LevelGameState != LevelGameState::Fail) {
        winView.SetData(roomInfo);
        Show(failView.ItemGO, false);
        return;
    }
    // The order decides the offer. While a spot can still be added, the spot is offered; with the
    // lot at its maximum, a sort is offered until its uses reach PROP_USE_MAX; after that no
    // revive is left, and the screen opens straight on "level failed".
    if (roomInfo->ParkNum < RoomInfo::PARK_MAX_NUM)
        failView.SetData(roomInfo, 1, PropTypeEnum::Unlock, true);
    else if (roomInfo->GetPropUse(PropTypeEnum::Sort) >= RoomInfo::PROP_USE_MAX)
        failView.SetData(roomInfo, 3, {}, false);
    else
        failView.SetData(roomInfo, 1, PropTypeEnum::Sort, true);
    Show(winView.ItemGO, false);
}

void GameOverWindow::OnPreClose() {
    RoomMgr::Instance().ReleaseOperate(OperateHolder::Result);
}

void GameOverWindow::InitMsg() {
    // Bound here and unbound in ClearMsg along with the message, so no handler outlasts the
    // window's listening period.
    winView.InitBtn();
    failView.InitBtn();
    Send::RegisterMsg(SendType::LimitNotAdMsg, this, &GameOverWindow::OnLimitNotAdMsg);
}

void GameOverWindow::ClearMsg() {
    winView.ClearBtn();
    failView.ClearBtn();
    Send::UnregisterMsg(SendType::LimitNotAdMsg, this, &GameOverWindow::OnLimitNotAdMsg);
}

void GameOverWindow::OnLimitNotAdMsg(const MsgArgs&) {
    // Only the offers are worked out again; the panel number and its texts stay as the player left
    // them.
    if (failView.ItemGO && failView.ItemGO->ActiveSelf()) failView.RefreshOffers();
}

}  // namespace kerbside
