// The lot's input lock: every holder has its own mark, and the lot takes taps again only when the
// last holder has let go.
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using LockTest = HandBuiltTest;
constexpr ColorEnum RED = ColorEnum::Color_1;

TEST_F(LockTest, TheLotStaysStillUntilEveryHolderHasLetGo) {
    RoomMgr& mgr = RoomMgr::Instance();
    EXPECT_FALSE(mgr.StopOperate());
    mgr.HoldOperate(OperateHolder::Result);
    mgr.HoldOperate(OperateHolder::Settings);
    mgr.HoldOperate(OperateHolder::Settings);  // holding twice is holding once
    mgr.ReleaseOperate(OperateHolder::Settings);
    EXPECT_TRUE(mgr.StopOperate()) << "closing the settings must not free the lot under the result";
    EXPECT_TRUE(mgr.StopOperateHeldBy(OperateHolder::Result));
    mgr.ReleaseOperate(OperateHolder::Intro);  // a holder that holds nothing changes nothing
    EXPECT_TRUE(mgr.StopOperate());
    mgr.ReleaseOperate(OperateHolder::Result);
    EXPECT_FALSE(mgr.StopOperate());
}

TEST_F(LockTest, AShuffleHoldsTheLotUntilItsAnimationEndsAndNoLongerThanItsLevel) {
    RoomInfo* room =
        Build(2, {{RED, BusType::Medium}, {ColorEnum::Color_2, BusType::Medium}}, {RED});
    RoomMgr& mgr = RoomMgr::Instance();
    mgr.HoldOperate(OperateHolder::Intro);
    Data().SetPropRefesh(1);
    room->UseProps(PropTypeEnum::Refesh, false);
    EXPECT_TRUE(mgr.StopOperateHeldBy(OperateHolder::Shuffle));
    mgr.ReleaseOperate(OperateHolder::Intro);
    EXPECT_TRUE(mgr.StopOperate()) << "the intro's end must not cut the shuffle short";
    // Left in mid-animation: the next level starts with taps.
    mgr.InitRomByLevel(2);
    EXPECT_FALSE(mgr.StopOperate());
}

}  // namespace kerbside::test
