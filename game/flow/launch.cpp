/*
 * Brings the game up over two frames, ticks it, saves it, and can forget it again inside the same
 * process. Start raises started and opens the loading state; the next Update finds loaded unset
 * and runs the tables, the managers, the views and the switch to Main in one go, then ticks as
 * later frames do. The settings given to Configure are read inside that run, so they have to be in
 * place by then. InitView picks either the simulator or the room views, and UpdateView follows
 * that pick in each frame.
 */
#include "game/flow/launch.h"

#include <SDL.h>

#include <clocale>
#include <locale>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "game/analytics/my_event_manager.h"
#include "game/base/co_delegator.h"
#include "game/base/game_global_mgr.h"
#include "game/base/game_state_mgr.h"
#include "game/base/local_asset_mgr.h"
#include "game/base/object_pool.h"
#include "game/base/player_mgr.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/city/building_view_mgr.h"
#include "game/data/local_save.h"
#include "game/data/prop_stock.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_json_mgr.h"
#include "game/flow/battle_mgr.h"
#include "game/flow/load_scene_mgr.h"
#include "game/flow/state_windows.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/meta/building_mgr.h"
#include "game/meta/grade_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/meta/score_mgr.h"
#include "game/meta/sign_mgr.h"
#include "game/meta/task_mgr.h"
#include "game/sdk/ad_manager.h"
#include "game/sdk/in_app_review.h"
#include "game/sdk/kestro_iap_manager.h"
#include "game/services/guide_mgr.h"
#include "game/services/lang_proxy.h"
#include "game/services/language_mgr.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/services/time_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_ad_manager.h"
#include "game/store/my_iap_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/prop_mgr.h"
#include "game/store/rate_mgr.h"
#include "game/store/shop_mgr.h"
#include "game/ui/game_over_window.h"
#include "game/ui/garage_window.h"
#include "game/ui/guide_window.h"
#include "game/ui/hint_window.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/kestro_msg_tip_window.h"
#include "game/ui/main_window.h"
#include "game/ui/msg_tip_mini_window.h"
#include "game/ui/msg_tip_window.h"
#include "game/ui/pause_window.h"
#include "game/ui/shop_unlock_window.h"
#include "game/ui/unlock_window.h"
#include "game/ui/window_mgr.h"

namespace kerbside {

Launch::~Launch() = default;

// The settings are read during InitClient: a call after that replaces the stored values but
// neither runs afterTables nor swaps the simulator for the room views.
void Launch::Configure(LaunchSettings s) {
    settings = std::move(s);
}

void Launch::OnSingletonAwake() {
    engine::Log::Info(" Launch Awake Begin......");
    engine::Log::Info(" KestroFrameWork Version:0.2.9");
    // Numbers and dates always in the "en-US" form: a dot before the decimals, whatever the
    // device's own locale says.
    std::setlocale(LC_ALL, "C");
    // The C call before this covers the C library, strtod among it; this one covers the streams
    // and other C++ locale users made from here on. A stream that exists already keeps the locale
    // it was made with.
    std::locale::global(std::locale::classic());
    SDL_DisableScreenSaver();
    InstallStateWindows();
    vSyncCount = 1;
    gameObject().GetOrAddComponent<CoDelegator>();
    gameObject().GetOrAddComponent<SoundMgr>();
    LangProxy::RegisterFactory();
    // The whole game runs in one scene, so the object lives for the whole run.
}

void Launch::Start() {
    // A second call would throw a running game back from Main to Loading, so it does nothing.
    if (started) return;
    started = true;
    // The splash first: a player sees it at once, and the rest is made behind it next frame.
    GameStateMgr::Instance().SwitchState(GameState::Loading);
}

void Launch::InitClient() {
    // Raised before the work and not after it: Loaded() already answers true while afterTables and
    // the managers' Init run, and an Update reached from in there would not begin a second
    // start-up.
    loaded = true;
    RefDataMgr::Instance().InitBasic();
    // Optional, and calling an empty std::function would throw. It stands between the tables and
    // InitLogic so that the managers' Init finds the rows it adds.
    if (settings.afterTables) settings.afterTables();
    InitLogic();
}

void Launch::InitLogic() {
    LanguageMgr::Instance().Init();
    ObjectPool::Instance().Init();
    MyEventManager::Instance().Init();
    // The bundle's advert facade starts with the game's advert rules that stand on it.
    AdManager::Instance().Init();
    MyAdManager::Instance().Init();
    BattleMgr::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    ShopMgr::Instance().Init();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    // Instance() is a pointer here, unlike for the managers around it: OnSingletonAwake attached
    // this one as a component, so that hook must have run before.
    SoundMgr::Instance()->Init();
    SettingsMgr::Instance().Init();
    NoAdsMgr::Instance().Init();
    TimeMgr::Instance().Init();
    BuildingMgr::Instance().Init();
    RoomMgr::Instance().Init();
    GuideMgr::Instance().Init();
    RateMgr::Instance().Init();
    InitView();
    MyIAPManager::Instance().Init();
    PiggyBankMgr::Instance().Init();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    // Every manager a purchase's grant reaches has started: the store may hand purchases over.
    MyIAPManager::Instance().StartDelivery();
}

void Launch::InitView() {
    CameraViewMgr::Instance().Init();
    BuildingViewMgr::Instance().Init();
    // One or the other: with the simulator, RoomViewMgr's Init is not called here, so code that
    // runs in both modes may not count on it. UpdateView tests the pointer made here rather than
    // the setting.
    if (settings.levelSimulator)
        simulator = std::make_unique<LevelSimulator>(settings.simulatorMode);
    else
        RoomViewMgr::Instance().Init();
}

void Launch::Update() {
    if (!started) return;
    // There is no return after the start-up: the frame that makes the managers also gives them
    // their first tick.
    if (!loaded) InitClient();
    RoomMgr::Instance().Update();
    UpdateView();
}

void Launch::UpdateView() {
    CameraViewMgr::Instance().Update();
    BuildingViewMgr::Instance().Update();
    if (simulator)
        simulator->Update();
    else
        RoomViewMgr::Instance().Update();
    NoAdsMgr::Instance().Update();
    // Adverts and the store take the unscaled frame time, the time and shop managers the plain
    // one, so the two pairs part ways when game time is slowed or stopped.
    AdManager::Instance().Update(engine::Clock().UnscaledDeltaTime());
    TimeMgr::Instance().Update(engine::Clock().DeltaTime());
    ShopMgr::Instance().Update(engine::Clock().DeltaTime());
    MyIAPManager::Instance().Update(engine::Clock().UnscaledDeltaTime());
}

void Launch::OnApplicationQuit() {
    engine::Log::Info("Launch: quit, saving");
    LocalSave::SaveAll();
}

void Launch::OnApplicationFocus(bool hasFocus) {
    // A phone's system may end an app in the background with no quit call, so losing focus can be
    // the last moment to save.
    if (!hasFocus) LocalSave::SaveAll();
}

// Static, as it drops the Launch itself along with the managers. RoomViewMgr is asked for its
// instance only when it has one, so a game that had none is not given a fresh one just to clear
// it.
void Launch::ResetAll() {
    // The scene goes first: its views and windows reach their managers as they are torn down.
    if (RoomViewMgr::HasInstance()) RoomViewMgr::Instance().Clear();
    engine::Scene::Get().Clear();
    Send::ResetForTests();
    // The start-up order, then the singletons start-up reaches through them.
    LanguageMgr::ResetInstanceForTests();
    ObjectPool::ResetInstanceForTests();
    MyEventManager::ResetInstanceForTests();
    AdManager::ResetInstanceForTests();
    InAppReview::ResetForTests();
    MyAdManager::ResetInstanceForTests();
    BattleMgr::ResetInstanceForTests();
    GradeMgr::ResetInstanceForTests();
    CurrencyMgr::ResetInstanceForTests();
    ScoreMgr::ResetInstanceForTests();
    ShopMgr::ResetInstanceForTests();
    TaskMgr::ResetInstanceForTests();
    SignMgr::ResetInstanceForTests();
    SoundMgr::ResetInstanceForTests();
    SettingsMgr::ResetInstanceForTests();
    NoAdsMgr::ResetInstanceForTests();
    TimeMgr::ResetInstanceForTests();
    BuildingMgr::ResetInstanceForTests();
    RoomMgr::ResetInstanceForTests();
    GuideMgr::ResetInstanceForTests();
    RateMgr::ResetInstanceForTests();
    CameraViewMgr::ResetInstanceForTests();
    BuildingViewMgr::ResetInstanceForTests();
    RoomViewMgr::ResetInstanceForTests();
    MyIAPManager::ResetInstanceForTests();
    KestroIAPManager::ResetInstanceForTests();
    PropMgr::ResetInstanceForTests();
    PiggyBankMgr::ResetInstanceForTests();
    GameStateMgr::ResetInstanceForTests();
    LoadSceneMgr::ResetInstanceForTests();
    PlayerMgr::ResetInstanceForTests();
    GameGlobalMgr::ResetInstanceForTests();
    CoDelegator::ResetInstanceForTests();
    Launch::ResetInstanceForTests();
    ToolMgr::ResetInstanceForTests();
    LocalAssetMgr::ResetInstanceForTests();
    RefJsonMgr::ResetInstanceForTests();
    RefLevelMap::ResetInstanceForTests();
    RefLevelColor::ResetInstanceForTests();
    RefDataMgr::ResetInstanceForTests();
    RefDataMgr::ClearAllForTests();
    PropStock::ResetInstanceForTests();
    // The interface: the window manager and the stand-ins the level rules use without it.
    WindowMgr::ResetInstanceForTests();
    MainWindow::ResetInstanceForTests();
    GameOverWindow::ResetInstanceForTests();
    HintWindow::ResetInstanceForTests();
    MsgTipMiniWindow::ResetInstanceForTests();
    MsgTipWindow::ResetInstanceForTests();
    KestroMsgTipWindow::ResetInstanceForTests();
    ShopUnlockWindow::ResetInstanceForTests();
    UnlockWindow::ResetInstanceForTests();
    GarageWindow::ResetInstanceForTests();
    PauseWindow::ResetInstanceForTests();
    GuideWindow::ResetInstanceForTests();
    IAPWaitWindow::ResetInstanceForTests();
}

}  // namespace kerbside
