// The tutorial scripts over the real level scene: which level's stage gets which script, a step
// whose target does not exist (logged, counted as done, the next shown, the script ends and the
// ambulance clock may start), the first-not-done rule of taps, and a game without an interface,
// where a script has nobody to show its steps and ends at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "game/base/message_payloads.h"
#include "game/base/send.h"
#include "game/data/local_save.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/guide_levels.h"
#include "game/level/scene/level_mono.h"
#include "game/level/scene/room_view.h"
#include "game/services/guide_mgr.h"
#include "tests/game/level/scene/scene_test_env.h"
#include "tests/support/message_watch.h"

namespace kerbside::test {
namespace {

class GuideLevelTest : public SceneTest {};

TEST_F(GuideLevelTest, EachScriptRunsOnTheStageItsLevelCheckNames) {
    StartScene();
    EnterScene(2);
    struct Case {
        int level, subLv;
        const std::type_info* script;  // nullptr: no script
    };
    const Case cases[] = {
        {1, 1, &typeid(GuideLevel1)},
        {1, 2, &typeid(GuideLevel1)},
        {3, 1, &typeid(GuideLevel3)},
        {12, 1, &typeid(GuideLevel61)},
        {12, 2, nullptr},
        {14, 1, &typeid(GuideLevel63)},
        {15, 1, &typeid(GuideLevel31)},
        {15, 2, nullptr},
        {31, 1, nullptr},
        {61, 1, nullptr},
        {63, 1, nullptr},
        {2, 1, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<IGuideLevel> script = MakeGuideLevel(*View(), c.level, c.subLv);
        // A plain pointer: clang warns of typeid over a call such as unique_ptr's operator*.
        const IGuideLevel* made = script.get();
        if (!c.script)
            EXPECT_EQ(made, nullptr) << c.level << ":" << c.subLv;
        else
            EXPECT_TRUE(made && typeid(*made) == *c.script) << c.level << ":" << c.subLv;
    }
    // The scripts keep the identifiers their completion is stored under.
    EXPECT_EQ(GuideLevel1(*View()).guideSingleID, GuideSingle::Level_1);
    EXPECT_EQ(GuideLevel61(*View()).guideSingleID, GuideSingle::Level_61);
    EXPECT_EQ(static_cast<int>(GuideLevel31(*View()).guideSingleID), 103);
}

TEST_F(GuideLevelTest, AStepWithNothingToPointAtIsLoggedCountsAsDoneAndTheScriptEnds) {
    StartScene();
    // Level 2 has no tutorial markers, no ambulance and no bomb.
    EnterScene(2);
    ASSERT_TRUE(View()->bombViewDic.empty());
    struct Case {
        std::function<std::unique_ptr<GuideLevelBase>()> make;
        int steps;
        int id;
    };
    RoomView& room = *View();
    const Case cases[] = {
        {[&room] { return std::make_unique<GuideLevel1>(room); }, 4, 101},
        {[&room] { return std::make_unique<GuideLevel61>(room); }, 2, 104},
        {[&room] { return std::make_unique<GuideLevel63>(room); }, 1, 105},
        {[&room] { return std::make_unique<GuideLevel31>(room); }, 1, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        MessageWatch heard({SendType::OpenHandGuide, SendType::ChangeAmbulanceStart});
        engine::LogCapture log;
        std::unique_ptr<GuideLevelBase> script = c.make();
        EXPECT_TRUE(room.IsGuide);
        script->ShowGuide();
        EXPECT_TRUE(script->IsFinish());
        EXPECT_FALSE(room.IsGuide);
        EXPECT_EQ(heard.Count(SendType::OpenHandGuide), 0);
        int logged = 0;
        for (const auto& line : log.Lines())
            logged += line.level == engine::LogLevel::Warning &&
                      line.text.find("has no target") != std::string::npos;
        EXPECT_EQ(logged, c.steps);
        EXPECT_FALSE(GuideMgr::Instance().CanShowSingle(c.id));
        // Once, when the script ends: its end lets an ambulance clock start.
        ASSERT_EQ(heard.Count(SendType::ChangeAmbulanceStart), 1);
        EXPECT_TRUE(MsgArg<bool>(heard.Of(SendType::ChangeAmbulanceStart)[0], 0));
        script->ShowGuide();
        EXPECT_EQ(heard.Count(SendType::ChangeAmbulanceStart), 1) << "a later bus parks";
    }
    EXPECT_EQ(LocalSave::GetList<int>(save_keys::GUIDE_LIST_KEY),
              (std::vector<int>{101, 104, 105, 103}));
}

TEST_F(GuideLevelTest, AMissingAmbulanceIsSkippedAndThePatientIsShownNext) {
    // An ambulance stage of level 12 whose ambulance is missing from the layout.
    LevelMap map;
    map.LevelID = 12;
    map.LevelSubID = 1;
    map.LevelType = LevelType::Ambulance;
    map.Normal = {LotBus(-2.f, 0.f, 90.f, ColorEnum::Color_1),
                  LotBus(2.f, 0.f, 90.f, ColorEnum::Color_2, BusType::Medium)};
    UseLayout(map);
    StartScene();
    MessageWatch heard({SendType::OpenHandGuide, SendType::ChangeAmbulanceStart});
    engine::LogCapture log;
    EnterScene(12);
    ASSERT_TRUE(WaitUntilPlayable());
    ASSERT_NE(View()->Guide, nullptr);
    EXPECT_TRUE(log.ContainsPart("step 0 has no target on level 12"));
    ASSERT_EQ(heard.Count(SendType::OpenHandGuide), 1);
    const GuideHand hand = MsgArg<GuideHand>(heard.Of(SendType::OpenHandGuide)[0], 0);
    EXPECT_EQ(hand.point.Type, GuidePointEnum::Patient);
    EXPECT_EQ(hand.point.Pos, View()->GePatientPos());
    // The patient's spotlight runs out; then the clock may start.
    RunSeconds(3.2f);
    EXPECT_TRUE(View()->Guide->IsFinish());
    EXPECT_TRUE(Room()->ambulanceStart);
}

TEST_F(GuideLevelTest, ATapDoesTheFirstStepNotDoneThatPointsAtItOnceItsTapsAreComplete) {
    StartScene();
    EnterScene(14);
    auto* script = dynamic_cast<GuideLevelBase*>(View()->Guide.get());
    ASSERT_NE(script, nullptr);
    engine::Transform* marker = View()->LevelMono->GuideList[0];
    ASSERT_NE(marker, nullptr);
    engine::Transform* other = nullptr;
    for (const auto& [info, view] : View()->busViewDic)
        if (view->Trans != marker) other = view->Trans;
    script->ShowGuide();
    EXPECT_TRUE(script->CanClickGuide(std::any(marker)));
    EXPECT_FALSE(script->CanClickGuide(std::any(other)));
    EXPECT_FALSE(script->ClickGuide(std::any(other), false));
    for (int tap = 1; tap < GuidePoint::MORE_CLICK_NUM; ++tap)
        EXPECT_FALSE(script->ClickGuide(std::any(marker), false)) << tap;
    EXPECT_TRUE(script->ClickGuide(std::any(marker), false));
    EXPECT_TRUE(script->IsFinish());
    EXPECT_FALSE(script->ClickGuide(std::any(marker), false)) << "done steps take no more taps";
    // A prop step matches its prop kind, boxed as it travels.
    GuidePoint prop(GuidePointEnum::Prop, GuideTypeEnum::Click, PropTypeEnum::Sort, "");
    EXPECT_FALSE(prop.NeedTrans);
    EXPECT_TRUE(GuideLevelBase::CheckIsPoint(prop, Args(PropTypeEnum::Sort)[0]));
    EXPECT_FALSE(GuideLevelBase::CheckIsPoint(prop, Args(PropTypeEnum::VIP)[0]));
    EXPECT_FALSE(GuideLevelBase::CheckIsPoint(prop, std::any(marker)));
}

TEST_F(GuideLevelTest, WithoutAnInterfaceAScriptHasNobodyToShowItsStepsAndEndsAtOnce) {
    StartGame([](HostOptions& o) { o.interface = false; });
    EnterScene(1);
    ASSERT_EQ(Send::HandlerCount(SendType::OpenHandGuide), 0u);
    ASSERT_NE(View()->Guide, nullptr);
    engine::LogCapture log;
    View()->ShowGuide();
    EXPECT_TRUE(View()->Guide->IsFinish());
    EXPECT_FALSE(View()->IsGuide);
    EXPECT_FALSE(log.ContainsPart("has no target"));
}

}  // namespace
}  // namespace kerbside::test
