// Start-up in one process: the managers' order, the content key, the states and their windows.
#include <gtest/gtest.h>

#include "engine/resources/resources.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "game/base/co_delegator.h"
#include "game/base/content_key.h"
#include "game/base/game_global_mgr.h"
#include "game/base/game_state_mgr.h"
#include "game/base/object_pool.h"
#include "game/base/player_mgr.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/base/window_service.h"
#include "game/flow/battle_mgr.h"
#include "game/flow/game_host.h"
#include "game/flow/launch.h"
#include "game/flow/load_scene_mgr.h"
#include "game/flow/state_windows.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/services/language_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/store/currency_mgr.h"
#include "tests/game/base/counting_store.h"

namespace kerbside {
namespace {

// Hooks up the windows of the states, then puts a recorder in place of the window service, so a
// test can read which windows were opened and closed. The service owns the recorder: the pointer
// returned is good only while that service is installed.
RecordingWindowService* UseRecorder() {
    InstallStateWindows();
    auto recorder = std::make_unique<RecordingWindowService>();
    // Taken before the move below, which leaves the unique_ptr null.
    RecordingWindowService* raw = recorder.get();
    SetWindowService(std::move(recorder));
    return raw;
}

TEST(GameStateMgrTest, SwitchingToTheCurrentStateIsLoggedAndStillReopens) {
    GameStateMgr::ResetInstanceForTests();
    RecordingWindowService* windows = UseRecorder();
    GameStateMgr& states = GameStateMgr::Instance();
    states.SwitchState(GameState::Main);
    // Forgets the windows of the first switch, so the checks below see the second one alone.
    windows->Clear();
    engine::LogCapture log;
    states.SwitchState(GameState::Main);
    EXPECT_TRUE(log.Contains("The Same State, Please Check Code:Main"));
    EXPECT_EQ(windows->ClosedGroups(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(windows->Opened(), (std::vector<std::string>{"MenuWindow", "TopDataWindow"}));
    // The state that was left is Main as well, so the previous and the current state are now the
    // same.
    EXPECT_EQ(states.preState, GameState::Main);
}

TEST(GameStateMgrTest, EachStateOpensItsWindows) {
    GameStateMgr::ResetInstanceForTests();
    RecordingWindowService* windows = UseRecorder();
    struct Case {
        GameState state;
        std::vector<std::string> opened;
    } cases[] = {{GameState::Loading, {"LoadingWindow"}},
                 {GameState::GameOver, {"TopDataWindow", "GameOverWindow"}},
                 {GameState::None, {}}};
    // One state manager goes through the cases in turn, so the recorder is cleared before each.
    // The lists are compared in order: TopDataWindow has to open before GameOverWindow.
    for (const Case& c : cases) {
        windows->Clear();
        GameStateMgr::Instance().SwitchState(c.state);
        EXPECT_EQ(windows->Opened(), c.opened) << EnumName(c.state);
        EXPECT_EQ(GameStateMgr::Instance().curState, c.state);
    }
    engine::LogCapture log;
    // No state has the value 9, so the log shows the bare number in place of a name.
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(log.Contains("Undefined:9"));
}

TEST(ContentKeyTest, TheKeyIsWholeOnlyAfterTheLastPiece) {
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    PlayerMgr::ResetInstanceForTests();
    PlayerMgr& player = PlayerMgr::Instance();
    // A new player manager already holds the first piece; the other three are added below.
    EXPECT_EQ(player.PartFull(), ContentKey::Piece(0));
    engine::LogCapture log;
    // Asking too early gives no key and logs one error, rather than handing out a short key.
    EXPECT_FALSE(player.GetContentKey().has_value());
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    player.SetPartFull(ObjectPool::PART());
    player.SetPartFull(BattleMgr::PART());
    EXPECT_FALSE(player.GetContentKey().has_value());
    player.SetPartFull(CurrencyMgr::PART());
    std::optional<std::vector<uint8_t>> key = player.GetContentKey();
    ASSERT_TRUE(key.has_value());
    // Four pieces of 8 bytes each make the 32 bytes.
    EXPECT_EQ(key->size(), 32u);
    EXPECT_EQ(ContentKey::Piece(1).size(), 8u);
    // The player manager is shared by the whole process, so the full key is dropped before another
    // test adds its pieces.
    PlayerMgr::ResetInstanceForTests();
}

// Keeps the progress reports in the order they arrive, reading the first argument of the message
// as a float.
struct ProgressListener {
    std::vector<float> progress;
    void OnProgress(const MsgArgs& args) { progress.push_back(MsgArg<float>(args, 0)); }
};

// The loading screen stays up, reporting progress once a frame, until the load is whole; only
// then does the next state open.
TEST(LoadSceneMgrTest, TheBackgroundLoadReportsProgressThenSwitches) {
    engine::Scene::Get().Clear();
    Send::ResetForTests();
    GameStateMgr::ResetInstanceForTests();
    RecordingWindowService* windows = UseRecorder();
    ProgressListener listener;
    Send::RegisterMsg(SendType::LoadingProgress, &listener, &ProgressListener::OnProgress);
    // The background load advances a step each time it is asked.
    std::vector<float> steps = {0.25f, 0.5f, 1.f};
    // Counts the questions put to the source. The index stops at the last step: questions 0, 1 and
    // 2 get 0.25, 0.5 and 1, and later ones get 1 again.
    size_t asked = 0;
    LoadSceneMgr::Instance().SetProgressSource(
        [&] { return steps[std::min(asked++, steps.size() - 1)]; });
    // With false the load runs in the background: the call returns in the Loading state and the
    // rest happens in the ticks below.
    LoadSceneMgr::Instance().LoadScene("Main", GameState::Main, false);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_TRUE(listener.progress.empty());  // the first report comes on a later frame
    engine::FrameClock clock;
    // No game host runs here, so the test advances the clock and ticks the coroutines itself.
    // These two ticks report 0.25 and 0.5.
    for (int frame = 0; frame < 2; ++frame) {
        clock.Advance(0.016f);
        CoDelegator::Instance()->Host().Tick(clock);
        EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading) << frame;
    }
    EXPECT_EQ(listener.progress, (std::vector<float>{0.25f, 0.5f}));
    // The third tick is answered with 1, which ends the load. The state switches and no report is
    // sent for the 1, so the list still has two entries.
    clock.Advance(0.016f);
    CoDelegator::Instance()->Host().Tick(clock);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(windows->Opened(),
              (std::vector<std::string>{"LoadingWindow", "MenuWindow", "TopDataWindow"}));
    EXPECT_EQ(listener.progress.size(), 2u);

    windows->Clear();
    // With true the load is finished before the call returns, with no tick needed; the loading
    // window is still opened first.
    LoadSceneMgr::Instance().LoadScene("Main", GameState::GameOver, true);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::GameOver);
    EXPECT_EQ(windows->Opened(),
              (std::vector<std::string>{"LoadingWindow", "TopDataWindow", "GameOverWindow"}));
    // The source refers to local variables of this test, so it must go before they do.
    LoadSceneMgr::Instance().SetProgressSource(nullptr);
    // Drops the registration of the listener, which is a local too and would otherwise be called
    // after its end.
    Send::ResetForTests();
    engine::Scene::Get().Clear();
}

// Start-up as the game host runs it, without the interface, so the states' windows go to the
// recording service.
class LaunchTest : public ::testing::Test {
protected:
    // The order matters: the reset clears what earlier tests left, then the locale and the
    // recorder are put in place, and only then does the host boot. Boot does not start the game;
    // the first frame does.
    void SetUp() override {
        GameHost::ResetProcess();
        // French is not the English that the other tests of the running game use, so finding it
        // after start-up shows that the device's locale was really read.
        LanguageMgr::SetDeviceLocaleSource([] { return std::string("fr-FR"); });
        windows = UseRecorder();
        HostOptions options;
        options.inMemoryStore = true;
        options.fixedDt = 1.f / 60.f;
        options.interface = false;
        host = std::make_unique<GameHost>(std::move(options));
        ASSERT_TRUE(host->Boot());
    }
    // The host goes first, while its locale source is still there; then the source is taken out so
    // that no later test starts in French.
    void TearDown() override {
        host.reset();
        LanguageMgr::SetDeviceLocaleSource(nullptr);
    }
    std::unique_ptr<GameHost> host;
    // Not owned: it points at the recorder inside the window service and has to be fetched again
    // after the host is reset.
    RecordingWindowService* windows = nullptr;
};

TEST_F(LaunchTest, StartUpReachesMainWithAFreshSave) {
    Launch* launch = host->GetLaunch();
    ASSERT_NE(launch, nullptr);
    // The coroutine runner and the sound manager sit on the same object as Launch.
    EXPECT_NE(launch->gameObject().GetComponent<CoDelegator>(), nullptr);
    EXPECT_NE(launch->gameObject().GetComponent<SoundMgr>(), nullptr);
    EXPECT_FALSE(launch->Started()) << "the game starts on the first frame";
    engine::LogCapture log;
    // The first frame opens the splash and nothing more: that is what it draws.
    host->RunFrames(1);
    EXPECT_TRUE(launch->Started());
    EXPECT_FALSE(launch->Loaded());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_EQ(windows->Opened(), (std::vector<std::string>{"LoadingWindow"}));
    // The pool is made by the load, so its absence shows that the load has not begun.
    EXPECT_EQ(engine::Scene::Get().Find("Pool"), nullptr);
    // The second loads the game behind it.
    host->RunFrames(1);
    EXPECT_TRUE(launch->Loaded());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(windows->Opened(),
              (std::vector<std::string>{"LoadingWindow", "MenuWindow", "TopDataWindow"}));
    // By now the managers have each handed in their piece of the content key.
    EXPECT_TRUE(PlayerMgr::Instance().IsKeyComplete());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 120);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::French);
    EXPECT_NE(engine::Scene::Get().Find("Pool"), nullptr);
    EXPECT_NE(CameraViewMgr::Instance().MainCamera(), nullptr);
    // Start-up must log no error at all; lines of other levels are let through.
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(LaunchTest, ASecondLaunchDestroysItself) {
    engine::LogCapture log;
    // Boot has already made the first Launch, so this one finds it and marks itself as the
    // duplicate.
    Launch* second = engine::GameObject::Create("Launch2")->AddComponent<Launch>();
    EXPECT_TRUE(second->IsDuplicate());
    EXPECT_TRUE(log.Contains("has instance destory Launch"));
}

TEST_F(LaunchTest, FocusLossAndQuitFlushTheStore) {
    int flushes = 0;
    // Put in after the boot, so flushes made while booting are not counted.
    engine::SetPrefs(std::make_unique<CountingStore>(&flushes));
    Launch* launch = host->GetLaunch();
    // Gaining focus writes nothing; losing it flushes once, and quitting flushes again, which
    // makes two.
    launch->OnApplicationFocus(true);
    EXPECT_EQ(flushes, 0);
    launch->OnApplicationFocus(false);
    EXPECT_EQ(flushes, 1);
    host->Quit();
    EXPECT_EQ(flushes, 2);
}

// A second game in the same process starts as the first did: nothing of the first survives it.
TEST_F(LaunchTest, TheNextGameInTheProcessStartsFresh) {
    // One frame for the splash and one for the load, after which there is a running game to leave
    // marks in.
    host->RunFrames(2);
    // Gold and this flag are changed from their fresh values, so either one surviving into the
    // second game would show below.
    CurrencyMgr::Instance().SetGold(999);
    GameGlobalMgr::Instance().NoHintWin = true;
    host.reset();
    EXPECT_TRUE(engine::Scene::Get().FindComponent<Launch>() == nullptr);
    // The first recorder went with the first game, so a new one is needed before the next boot.
    windows = UseRecorder();
    HostOptions options;
    options.inMemoryStore = true;
    options.interface = false;
    host = std::make_unique<GameHost>(std::move(options));
    ASSERT_TRUE(host->Boot());
    host->RunFrames(2);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(windows->Opened(),
              (std::vector<std::string>{"LoadingWindow", "MenuWindow", "TopDataWindow"}));
    // Gold is back at the 120 of a fresh save and not 999: the store in memory is new as well as
    // the managers.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 120);
    EXPECT_FALSE(GameGlobalMgr::Instance().NoHintWin);
    EXPECT_TRUE(PlayerMgr::Instance().IsKeyComplete())
        << "the content key is put together once, not twice";
}

}  // namespace
}  // namespace kerbside
