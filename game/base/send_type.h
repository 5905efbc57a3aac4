#pragma once
// The identifiers of every message on the game's bus. The numbers are fixed: they travel as
// integers, and a message keeps its number even when nobody sends or hears it.

namespace kerbside {

enum class SendType : int {
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignChane = 3,
    GradeChange = 4,
    ExpChange = 5,
    GoldChange = 6,
    ScoreChange = 7,
    RoleChange = 8,
    SignDayChange = 9,
    TryUnLockItem = 10,
    UnLockItemSuccess = 11,
    UseItemChange = 12,
    TaskComplete = 13,
    TaskValueChange = 14,
    LangChange = 15,
    PurchaseRestoreResult = 16,
    RemoveAd = 17,
    PurchaseFail = 18,
    PurchaseSuccess = 19,
    RefreshPurchView = 20,
    LimitNotAdMsg = 21,
    RefreshRewardPlusTime = 22,
    PurchasePending = 23,
    RefreshDaily = 24,
    IapUseUnlock = 25,
    EnterRoom = 26,
    UseProps = 27,
    EnterRoomView = 28,
    ChangeOperate = 29,
    LevelPass = 30,
    RoomViewClear = 31,
    RoomInfoClear = 32,
    ShowRate = 33,
    RefreshGuide = 34,
    ChangeCamera = 35,
    ClickBus = 36,
    BusInfoCreate = 37,
    PeopleInfoCreate = 38,
    FindPark = 39,
    FindPatient = 40,
    BusMoveView = 41,
    AmbulanceMoveView = 42,
    GetOnTheBus = 43,
    GetOnTheBusView = 44,
    GetOnTheAmbulance = 45,
    ParkComplete = 46,
    ParkCanUse = 47,
    BusComplete = 48,
    BusCompleteView = 49,
    RefreshOperateView = 50,
    MainBottomRefresh = 51,
    VipClickBus = 52,
    CopterFlyView = 53,
    CopterComplete = 54,
    ParkRefeshView = 55,
    GetOnTheVipBus = 56,
    GetOnVipBusView = 57,
    CloseBuilding = 58,
    ShowBuilding = 59,
    NextBuilding = 60,
    BuildStartView = 61,
    BuildEndView = 62,
    HammerNumChange = 63,
    BuildingBarChange = 64,
    BuildNextView = 65,
    MenuRefeshUI = 66,
    NextLevel = 67,
    CheckGameOver = 68,
    ChangeBusStatus = 69,
    AddHammerView = 70,
    RefeshBuilding = 71,
    MainWinRefresh = 72,
    PeopleInBus = 73,
    HintwinOpen = 74,
    RefreshBusHide = 75,
    UseRefeshView = 76,
    UseSortView = 77,
    UnlockPark = 78,
    ShowFlyCoin = 79,
    SubLvPass = 80,
    SubLvRefresh = 81,
    ParkNoFind = 82,
    ShowGuide = 83,
    ShowNoAds = 84,
    ShowPiggyBank = 85,
    PiggyBankExplode = 86,
    ShowPiggyProps = 87,
    PiggyBuySuccess = 88,
    RichManStart = 89,
    RichManLeave = 90,
    ShowhOperateTip = 91,
    BombIgnition = 92,
    BombExplode = 93,
    BombCountdown = 94,
    ReviveEvent = 95,
    BusRecoverView = 96,
    SortEnd = 97,
    GuideClickAuto = 98,
    AmbulanceCountdown = 99,
    AmbulanceCountdownShow = 100,
    ChangeAmbulanceStart = 101,
    PatientAliveView = 102,
    AmbulanceBindPatient = 103,
    ShowTopTipFly = 104,
    PauseTimer = 105,
    ShowTopClose = 106,
    RemoveTopClose = 107,
    LimitTimeMsg = 108,
    RefreshMenuTip = 109,
    BottomRefresh = 110,
    ShowUnlock = 111,
    TurboCountdown = 112,

    // The game's own messages from here on. The level model and the scene announce what the
    // interface, the sound, the city, the piggy bank and the analytics should do; those layers
    // lie above the model or beside it, so the model never calls them. Each carries one typed
    // payload (game/base/message_payloads.h) or nothing.
    ShowTip = 113,             // TipText: a short tip over the level
    WarningShow = 114,         // bool: the lot is nearly full
    ShowFailWindow = 115,      // the level is lost: the failure screen
    CloseFailWindow = 116,     // a revive or bought spots: back to the level screen
    ShowShopUnlock = 117,      // the passer-by offers extra spots
    CloseShopUnlock = 118,     // the extra spots were granted
    ShowLevelIntro = 119,      // the next sub-level is on the lot: its very-tough banner, if due
    PlaySound = 120,           // SoundRequest: a one-shot effect
    AddHammer = 121,           // int: hammers won for the city
    WinStreakAdd = 122,        // a won level for the piggy bank's streak
    TrackLevel = 123,          // LevelTrack: a level event for the analytics
    TrackLevelSchedule = 124,  // int: a milestone of levels passed
    // The store's (125-139).
    LevelIapTrack = 125,  // string reward type: a purchase for the level being played, if any
    // Adverts (140-154).
    ShowAdTip = 140,  // TipText: a tip about adverts ("No Ad Ready!") in the advert tip window
    // The tutorial's and the settings' (170-184).
    OpenHandGuide = 170,   // GuideHand: the tutorial points at its next target
    CloseGuide = 171,      // the tutorial's step is over: its hand or spotlight goes
    ColorAidChange = 172,  // bool: the colour-blind aid was switched on or off
    // 185-189: bad content met in play.
    LevelRefused = 185,  // int: the level whose files cannot be played; the game goes home
};

// The identifier's name, for logs and tests ("?" for a number that names no message).
const char* SendTypeName(SendType type);

}  // namespace kerbside
