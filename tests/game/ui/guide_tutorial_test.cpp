// The tutorial as a player meets it in the running game, played by taps through the pointer: level
// 1's four taps from the first to the last and then the win, the replay that shows it again, the
// ambulance level's two spotlights before its clock starts, the barrier bus that needs five taps,
// the script of level 3 that has nothing to show, and the spotlight that dies with its window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/data/local_save.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/level_mono.h"
#include "game/level/scene/room_view.h"
#include "game/services/guide_mgr.h"
#include "game/services/lang_proxy.h"
#include "game/ui/guide_window.h"
#include "game/ui/window_mgr.h"
#include "tests/game/level/scene/scene_test_env.h"
#include "tests/game/ui/player_input.h"
#include "tests/support/message_watch.h"

namespace kerbside::test {
namespace {

class GuideTutorialTest : public SceneTest {
protected:
    void TearDown() override {
        finger.reset();
        SceneTest::TearDown();
    }
    // A fresh game on `level`, once its intro has let go of the lot.
    void Play(int level) {
        if (!finger) {
            StartScene();
            finger = std::make_unique<PlayerInput>(Host());
        }
        EnterScene(level);
        ASSERT_TRUE(WaitUntilPlayable());
        Frame();
    }
    static GuideWindow& Guide() { return GuideWindow::Instance(); }
    BusView* Marker(int index) const {
        const LevelMono* mono = View() ? View()->LevelMono : nullptr;
        if (!mono || index >= static_cast<int>(mono->GuideList.size())) return nullptr;
        return View()->GetBusView(mono->GuideList[static_cast<size_t>(index)]);
    }
    // The caption's language key, or "" when no caption shows.
    static std::string Caption() {
        if (!Guide().IsCaptionShown()) return "";
        engine::Transform* t = Guide().transform().Find("imgBG/txtGuide");
        auto* proxy = t ? t->gameObject().GetComponent<LangProxy>() : nullptr;
        return proxy ? proxy->LangKey() : "<no proxy>";
    }
    static std::vector<int> StoredScripts() {
        return LocalSave::GetList<int>(save_keys::GUIDE_LIST_KEY);
    }
    bool Parks(const BusView* bus, float seconds = 10.f) {
        return RunUntil([bus] { return bus->CheckInPark(); }, seconds);
    }
    // Where the hand's fingertip belongs for a world point: its place on the screen, 10 left and
    // 30 up on a 750-wide layout.
    static glm::vec2 ExpectedPointer(const glm::vec3& world) {
        const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        const float scale = float(engine::Screen::Width()) / 1080.f;
        const glm::vec2 offset = GuideWindow::CanvasOffset(1080.f) * scale;
        return {s.x + offset.x, float(engine::Screen::Height()) - s.y - offset.y};
    }
    std::unique_ptr<PlayerInput> finger;
};

TEST_F(GuideTutorialTest, LevelOneGuidesFourTapsFromTheFirstToTheLastThenTheLevelIsWon) {
    Play(1);
    struct Step {
        const char* caption;
    };
    const Step steps[] = {{"Cars can only travel in the direction of the arrow."},
                          {"Minibuses can carry 6 people of the same color."},
                          {""},
                          {"Buses can carry 10 people of the same color."}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        BusView* bus = Marker(i);
        ASSERT_NE(bus, nullptr);
        ASSERT_TRUE(Guide().IsOpen());
        EXPECT_TRUE(Guide().IsHandShown());
        EXPECT_FALSE(Guide().IsSpotlightShown());
        EXPECT_EQ(Guide().ShownPoint().Pos, bus->Trans);
        EXPECT_EQ(Caption(), steps[i].caption);
        engine::UiSystem::Get().ForceLayout();
        const glm::vec2 hand = Guide().PointerScreenPosition(),
                        want = ExpectedPointer(bus->Trans->Position());
        EXPECT_NEAR(hand.x, want.x, 1.5f);
        EXPECT_NEAR(hand.y, want.y, 1.5f);
        EXPECT_TRUE(View()->IsGuide);
        finger->TapBus(bus);
        EXPECT_EQ(bus->Status, BusStatus::Move) << "the tap went through to the bus";
        // Done by the tap; the next step waits until this bus has parked.
        EXPECT_FALSE(Guide().IsOpen());
        ASSERT_TRUE(Parks(bus));
    }
    EXPECT_FALSE(Guide().IsOpen());
    EXPECT_FALSE(View()->IsGuide);
    EXPECT_EQ(StoredScripts(), std::vector<int>{101});
    EXPECT_TRUE(RunUntil(
        [] {
            RoomInfo* room = RoomMgr::Instance().GetCurRoom();
            return GameStateMgr::Instance().curState == GameState::GameOver && room &&
                   room->LevelGameState == LevelGameState::Pass;
        },
        40.f));

    // A replay shows the tutorial again; the record stays as it was.
    Play(1);
    EXPECT_TRUE(Guide().IsHandShown());
    EXPECT_EQ(Guide().ShownPoint().Pos, Marker(0)->Trans);
    EXPECT_EQ(StoredScripts(), std::vector<int>{101});
}

TEST_F(GuideTutorialTest, ATapOnALaterMarkerCountsButTheHandKeepsToItsStep) {
    Play(1);
    finger->TapBus(Marker(1));
    // Step 1 is done, yet the hand still shows step 0.
    ASSERT_TRUE(Guide().IsHandShown());
    EXPECT_EQ(Guide().ShownPoint().Pos, Marker(0)->Trans);
    ASSERT_TRUE(Parks(Marker(1)));
    EXPECT_EQ(Guide().ShownPoint().Pos, Marker(0)->Trans);
    finger->TapBus(Marker(0));
    EXPECT_FALSE(Guide().IsOpen());
    ASSERT_TRUE(Parks(Marker(0)));
    // Straight on to step 2: step 1 was taken already.
    EXPECT_EQ(Guide().ShownPoint().Pos, Marker(2)->Trans);
    EXPECT_EQ(Caption(), "");
}

TEST_F(GuideTutorialTest, TheAmbulanceLevelSpotlightsAmbulanceAndPatientBeforeItsClockStarts) {
    MessageWatch heard({SendType::GuideClickAuto});
    Play(12);
    RoomInfo* room = Room();
    ASSERT_TRUE(room->IsAmbulanceLv());
    ASSERT_TRUE(Guide().IsSpotlightShown());
    EXPECT_EQ(Guide().ShownPoint().Type, GuidePointEnum::Ambulance);
    EXPECT_EQ(Guide().ShownPoint().Pos, View()->GetAmbulancePos());
    EXPECT_EQ(Caption(), "Move the ambulance, save the injured.");
    EXPECT_FALSE(room->ambulanceStart);
    // In 0.5 s, held 2 s, out 0.5 s: then the patient's turn.
    RunSeconds(GuideWindow::FOCUS_IN + GuideWindow::FOCUS_HOLD + GuideWindow::FOCUS_OUT - 0.1f);
    EXPECT_EQ(Guide().ShownPoint().Type, GuidePointEnum::Ambulance);
    EXPECT_EQ(heard.Count(SendType::GuideClickAuto), 0);
    RunSeconds(0.2f);
    EXPECT_EQ(heard.Count(SendType::GuideClickAuto), 1);
    ASSERT_TRUE(Guide().IsSpotlightShown());
    EXPECT_EQ(Guide().ShownPoint().Type, GuidePointEnum::Patient);
    EXPECT_EQ(Caption(), "He needs help! Life is counting down!");
    EXPECT_FALSE(room->ambulanceStart) << "the clock waits for the whole tutorial";
    RunSeconds(3.1f);
    EXPECT_FALSE(Guide().IsOpen());
    EXPECT_TRUE(room->ambulanceStart);
    EXPECT_EQ(StoredScripts(), std::vector<int>{104});
    const float counted = room->curTime;
    RunSeconds(2.f);
    EXPECT_NEAR(room->curTime - counted, 2.f, 0.05f) << "the countdown runs";
}

TEST_F(GuideTutorialTest, ASpotlightDiesWithItsWindowAndNeverReportsItsEnd) {
    MessageWatch heard({SendType::GuideClickAuto});
    Play(12);
    ASSERT_TRUE(Guide().IsSpotlightShown());
    RunSeconds(1.f);
    Guide().Close();
    EXPECT_FALSE(Guide().IsFocusRunning());
    RunSeconds(5.f);
    EXPECT_EQ(heard.Count(SendType::GuideClickAuto), 0);
    EXPECT_FALSE(Room()->ambulanceStart);
    EXPECT_TRUE(StoredScripts().empty());
}

TEST_F(GuideTutorialTest, TheBarrierBusKeepsItsHandUntilItsFifthTap) {
    Play(14);
    BusView* bus = Marker(0);
    ASSERT_NE(bus, nullptr);
    for (int tap = 1; tap <= GuidePoint::MORE_CLICK_NUM; ++tap) {
        SCOPED_TRACE(tap);
        ASSERT_TRUE(Guide().IsHandShown());
        EXPECT_EQ(Guide().ShownPoint().GuideType, GuideTypeEnum::MoreClick);
        EXPECT_EQ(Caption(), "Hurry! Break obstacles, drive out!");
        finger->TapBus(bus);
        RunSeconds(0.5f);  // the bump plays out
    }
    EXPECT_FALSE(Guide().IsOpen());
}

TEST_F(GuideTutorialTest, LevelThreesScriptHasNoStepAndIsRecordedAtTheIntrosEnd) {
    Play(3);
    EXPECT_FALSE(Guide().IsOpen());
    EXPECT_FALSE(View()->IsGuide);
    EXPECT_EQ(StoredScripts(), std::vector<int>{102});
}

TEST_F(GuideTutorialTest, TheBombTutorialShowsTheFirstBombOrEndsWhenTheStageDrewNone) {
    engine::LogCapture log;
    Play(15);
    if (View()->bombViewDic.empty()) {
        // No bomb to show: logged, done, recorded at once.
        EXPECT_FALSE(Guide().IsOpen());
        EXPECT_TRUE(log.ContainsPart("has no target on level 15"));
    } else {
        ASSERT_TRUE(Guide().IsSpotlightShown());
        EXPECT_EQ(Guide().ShownPoint().Pos, View()->GeBombPos());
        RunSeconds(3.2f);
        EXPECT_FALSE(Guide().IsOpen());
    }
    EXPECT_EQ(StoredScripts(), std::vector<int>{103});
}

}  // namespace
}  // namespace kerbside::test
