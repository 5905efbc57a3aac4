#pragma once
// The screen that ends a level or a sub-level stage. Won: the coins of the level to claim, or to
// double with an advert, then on home or into the next level. Lost: three panels in turn — the
// revive offer (an advert, or 80 coins; with a free sort or an extra spot), "are you sure" with the
// hammers at stake, and "level failed" with "try again". Below the fail panels the store offers
// the revive pack (panels 1 and 2; on the last only to a player without adverts) and the ad
// removal (the last panel only, to a player who still sees adverts). Holding the eye button
// hides the screen so the player can look at the lot.
// The window decides nothing about the level: it reads the finished level and sends the choice.
#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/base/game_enums.h"
#include "game/ui/level_window.h"
#include "game/ui/no_ads_view.h"
#include "game/ui/revive_gift_view.h"

namespace kerbside {

class RoomInfo;

class NewWinView {
public:
    // Interstitials follow a plain claim from this level on (a claim above it).
    static constexpr int INTER_MIN_LEVEL = 3;
    // Above this level the interstitial may be followed by the ad-removal offer.
    static constexpr int INTER_PUSH_LEVEL = 9;

    // A claim of this level shows an interstitial (when one is ready).
    static bool InterstitialDue(int level, bool isDouble);
    // After the claim the game goes home (else straight into the next level).
    static bool GoesHome(int level, int hammers);

    void Bind(engine::GameObject* go);
    void SetData(RoomInfo* room);
    void InitBtn();
    void ClearBtn();
    // Takes the reward once: ×2 after a watched advert.
    void Reward(bool isDouble, engine::GameObject* pressed);

    engine::GameObject* ItemGO = nullptr;
    RoomInfo* roomInfo = nullptr;
    bool claimed = false;
    engine::Text* txtCoin = nullptr;
    engine::Text* txtDouble = nullptr;
    engine::Button* btnClaim = nullptr;
    engine::Button* btnDouble = nullptr;

private:
    std::vector<int> listeners;
};

class FailView {
public:
    static constexpr int REVIVE_COIN = 80;
    // Interstitials follow every second exit from this level on.
    static constexpr int INTER_MIN_LEVEL = 3;

    // The exit that brought the count of exits to `tryAgainNum` shows an interstitial (when one
    // is ready).
    static bool InterstitialDue(int tryAgainNum, int level);

    void Bind(engine::GameObject* go);
    void SetData(RoomInfo* room, int startOver, PropTypeEnum offer, bool hasOffer);
    void Refresh();
    // The store's two offers: the revive pack and the ad removal, with when each shows.
    void RefreshOffers();
    void InitBtn();
    void ClearBtn();
    void OnCloseTap();
    void OnTryAgain();
    void OnAdsRevive();
    void OnCoinRevive();
    void Revive();

    engine::GameObject* ItemGO = nullptr;
    RoomInfo* roomInfo = nullptr;
    int overNumber = 1;
    PropTypeEnum prop = PropTypeEnum::Sort;
    int tryAgainNum = 0;
    engine::GameObject* over[3] = {nullptr, nullptr, nullptr};
    engine::Button* btnClose = nullptr;
    engine::Button* btnTryAgain = nullptr;
    engine::Button* btnAds[2] = {nullptr, nullptr};
    engine::Button* btnBuy[2] = {nullptr, nullptr};
    engine::Text* txtCoin[2] = {nullptr, nullptr};
    engine::Text* txtLose = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtTitlt1 = nullptr;
    engine::Text* txtDesc1 = nullptr;
    engine::GameObject* sortTR = nullptr;
    engine::GameObject* parkTR = nullptr;
    engine::GameObject* ambulanceTR = nullptr;
    engine::GameObject* carAccidentTR = nullptr;
    ReviveGiftView revivePropView;
    std::unique_ptr<NoAdsView> noAdsView;

private:
    // Leaves the failed level: home, or (again) the same level once more.
    void Leave(bool again);
    std::vector<std::pair<engine::Button*, int>> listeners;
};

class GameOverWindow : public LevelWindow<GameOverWindow> {
public:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    NewWinView& WinView() { return winView; }
    FailView& Fail() { return failView; }

private:
    void ShowBoard(bool hidden);
    void ChoosePanel();
    void OnLimitNotAdMsg(const MsgArgs&);

    RoomInfo* roomInfo = nullptr;
    engine::GameObject* maskGO = nullptr;
    engine::GameObject* bgTR = nullptr;
    engine::GameObject* winRoot = nullptr;
    engine::GameObject* failRoot = nullptr;
    engine::Button* btnHold = nullptr;
    NewWinView winView;
    FailView failView;
};

}  // namespace kerbside
