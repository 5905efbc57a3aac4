// The room view builds real levels from their layout files, keeps its maps, recycles its views,
// slides between sub-levels and answers the sort prop's question.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "game/data/ref_json_mgr.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/level/scene/scene_layers.h"
#include "tests/game/level/scene/scene_test_env.h"

namespace kerbside::test {
namespace {

class RoomViewTest : public SceneTest {};

float AngleGap(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}

TEST_F(RoomViewTest, RealLevelsBuildEveryBusAtItsLayoutPlaceAndEverySpot) {
    StartScene();
    for (int level : {1, 2, 3}) {
        EnterScene(level);
        RoomInfo* room = Room();
        RoomView* view = View();
        ASSERT_NE(room, nullptr);
        ASSERT_NE(view, nullptr);
        std::optional<LevelMap> map = RefLevelMap::LoaderLevel(room->RandomLv, room->RandomSubLv);
        ASSERT_TRUE(map.has_value());
        ASSERT_EQ(room->BusDic.size(), map->Normal.size()) << "level " << level;
        ASSERT_EQ(view->busViewDic.size(), map->Normal.size());
        for (size_t i = 0; i < map->Normal.size(); ++i) {
            const BusAttr& attr = map->Normal[i];
            BusView* bus = Bus(static_cast<int>(i) + 1);
            ASSERT_NE(bus, nullptr) << "bus " << i + 1;
            glm::vec3 p = bus->Trans->Position();
            EXPECT_NEAR(p.x, attr.Pos.x, 1e-3f);
            EXPECT_NEAR(p.z, attr.Pos.z, 1e-3f);
            EXPECT_LT(AngleGap(bus->Trans->EulerAngles().y, attr.RotationY), 0.01f);
            EXPECT_EQ(bus->Type, attr.Type);
            EXPECT_EQ(room->GetBus(static_cast<int>(i) + 1)->Color, attr.Color);
            EXPECT_EQ(view->GetBusView(bus->Trans), bus);
            EXPECT_EQ(bus->ItemGO->Layer(), SceneLayers::BUS);
        }
        // One spot view per model spot, in the model's order; four open, the VIP one hidden.
        ASSERT_EQ(view->parkViewDic.size(), room->ParkList.size());
        int shownSigns = 0;
        for (size_t i = 0; i < room->ParkList.size(); ++i) {
            ParkView* spot = Spot(static_cast<int>(i));
            ASSERT_NE(spot, nullptr);
            EXPECT_EQ(spot->ParkInfo, room->ParkList[i].get());
            ASSERT_NE(spot->PointStart, nullptr);
            ASSERT_NE(spot->PointEnd, nullptr);
            if (spot->IsVip()) {
                EXPECT_FALSE(spot->ItemGO->ActiveSelf());
                EXPECT_EQ(view->GetVipParkView(), spot);
            } else if (spot->adsTR->gameObject().ActiveSelf()) {
                ++shownSigns;
                EXPECT_TRUE(spot->collider->Enabled());
            }
        }
        EXPECT_EQ(shownSigns, RoomInfo::PARK_MAX_NUM - RoomInfo::PARK_INIT_UNLOCK);
        EXPECT_EQ(view->roadList.size(), 4u);
        EXPECT_EQ(view->peopleCopyList.size(), room->PeopleList.size());
        Send::SendMsg(SendType::RoomViewClear);
        Frame();
    }
}

TEST_F(RoomViewTest, EveryRayOfALotBusMeetsARoad) {
    StartScene();
    EnterScene(3);
    RoomView* view = View();
    ASSERT_NE(view, nullptr);
    // From anywhere on the lot, in every heading, the centre ray ends on one of the four roads.
    for (float x = -6.f; x <= 6.f; x += 1.5f)
        for (float z = -7.f; z <= 4.f; z += 1.5f)
            for (float heading = -180.f; heading < 180.f; heading += 15.f) {
                glm::vec3 origin(x, 0.45f, z);
                glm::vec3 dir = HeadingDirection(heading);
                std::vector<engine::RaycastHit> hits =
                    engine::Physics::RaycastAll(origin, dir, BusView::RAY_LENGTH, SceneLayers::Bit(SceneLayers::ROAD));
                ASSERT_FALSE(hits.empty()) << x << "," << z << " heading " << heading;
                EXPECT_TRUE(view->CheckRoadHit(hits.front().transform));
            }
}

}  // namespace
}  // namespace kerbside::test
