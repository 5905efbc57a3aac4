// The shipped levels built in the real room: the game's own layout export, playing each lot out
// with the buses' ray casts against the real colliders and roads, finds exactly the waves and
// colour stages the files hold. So the level designer and the game agree on which bus can leave
// when, and no shipped lot has a dead end in the game's eyes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/resources/resources.h"
#include "game/data/ref_json_mgr.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/layout_export.h"
#include "game/level/scene/lot_check.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "tests/game/level/scene/scene_test_env.h"

namespace kerbside::test {
namespace {

class ContentSceneTest : public SceneTest {};

std::map<int, int> ShippedTable() {
    std::map<int, int> rows;
    std::ifstream in(std::string(KERBSIDE_SOURCE_RESOURCES) + "/refdata/level.tsv");
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::istringstream cells(line);
        int level = 0, sub = 0;
        if (n > 2 && cells >> level >> sub) rows[level] = sub;
    }
    return rows;
}

// The export counts an ambulance's one seat into its wave's colour stage; that would queue a
// passenger no bus can take, so the shipped stages leave ambulances out. Compare without it.
void DropAmbulanceSeats(LayoutExport& out) {
    std::vector<ColorStage>& stages = out.color.ColorStage;
    for (const NumberedBus& b : NumberBuses(out.map)) {
        if (b.attr->Type != BusType::Ambulance || b.attr->Round >= static_cast<int>(stages.size()))
            continue;
        ColorStage& st = stages[static_cast<size_t>(b.attr->Round)];
        for (size_t i = 0; i < st.ColorList.size(); ++i)
            if (st.ColorList[i] == b.attr->Color && st.WeightList[i] > 0) {
                st.WeightList[i] -= 1;
                break;
            }
    }
    for (ColorStage& st : stages)
        for (size_t i = st.ColorList.size(); i-- > 0;)
            if (st.WeightList[i] <= 0) {
                st.ColorList.erase(st.ColorList.begin() + static_cast<long>(i));
                st.WeightList.erase(st.WeightList.begin() + static_cast<long>(i));
            }
    std::erase_if(stages, [](const ColorStage& st) { return st.ColorList.empty(); });
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ContentSceneTest, TheGamesExportFindsTheWavesAndStagesOfEveryShippedSubLevel) {
    const std::map<int, int> table = ShippedTable();
    ASSERT_FALSE(table.empty());
    const int last = table.rbegin()->first;
    std::vector<std::pair<int, int>> rows;
    for (const auto& [level, sub] : table) rows.emplace_back(level, 1);
    SetLevels(rows);
    // Only the game's content (the test fixtures hold levels of their own under the same names).
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    StartScene();
    int checked = 0;
    for (const auto& [level, subNum] : table) {
        const int ship = level >= RoomMgr::RANDOM_START_LV && level < last ? 3 : subNum;
        for (int sub = 1; sub <= ship; ++sub) {
            const std::string where = fmt::format("{}-{}", level, sub);
            // Each sub-level is built as the first of its level, from its own files.
            const std::string dir = std::string(KERBSIDE_SOURCE_RESOURCES) + "/refjson/";
            UseFile(fmt::format("refjson/LevelMap_{}_1.txt", level),
                    ReadText(dir + RefLevelMap::FileName(level, sub) + ".txt"));
            UseFile(fmt::format("refjson/LevelColor_{}_1.txt", level),
                    ReadText(dir + RefLevelColor::FileName(level, sub) + ".txt"));
            std::optional<LevelMap> shipped = RefLevelMap::LoaderLevel(level, 1);
            std::optional<LevelColor> stages = RefLevelColor::LoaderLevel(level, 1);
            ASSERT_TRUE(shipped && stages) << where;
            EnterScene(level);
            ASSERT_NE(View(), nullptr) << where;
            LayoutExport out = ExportLevelLayout(*View(), level, sub);
            EXPECT_FALSE(out.deadEnd) << where;
            DropAmbulanceSeats(out);
            const std::vector<NumberedBus> want = NumberBuses(*shipped), got = NumberBuses(out.map);
            ASSERT_EQ(got.size(), want.size()) << where;
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].attr->Round, want[i].attr->Round)
                    << where << " bus " << want[i].id;
                EXPECT_EQ(got[i].attr->IsHide, want[i].attr->IsHide)
                    << where << " bus " << want[i].id;
            }
            EXPECT_EQ(out.map.LevelType, shipped->LevelType) << where;
            EXPECT_EQ(out.map.BlockNum, shipped->BlockNum) << where;
            ASSERT_EQ(out.color.ColorStage.size(), stages->ColorStage.size()) << where;
            for (size_t s = 0; s < stages->ColorStage.size(); ++s) {
                EXPECT_EQ(out.color.ColorStage[s].ColorList, stages->ColorStage[s].ColorList)
                    << where << " stage " << s;
                EXPECT_EQ(out.color.ColorStage[s].WeightList, stages->ColorStage[s].WeightList)
                    << where << " stage " << s;
            }
            Send::SendMsg(SendType::RoomViewClear);
            Frame();
            ++checked;
        }
    }
    EXPECT_GE(checked, 100);
}

TEST_F(ContentSceneTest, EveryLayoutOfTheEndlessPoolStandsOnTheCarParkAtEveryTurn) {
    // An endless pass turns the lot a quarter turn (belt levels stay straight); each layout of the
    // pool (levels 45 to the last but one, three sub-levels each) is built at every turn it can be
    // played at and checked as the level designer's validate checks it.
    const std::map<int, int> table = ShippedTable();
    ASSERT_FALSE(table.empty());
    const int last = table.rbegin()->first;
    std::vector<std::pair<int, int>> rows;
    for (const auto& [level, sub] : table) rows.emplace_back(level, sub);
    SetLevels(rows);
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    StartScene();
    RoomMgr& rooms = RoomMgr::Instance();
    const int pool = rooms.EndlessPoolSize();
    ASSERT_GT(pool, 0);
    int checked = 0;
    for (int level = RoomMgr::RANDOM_START_LV; level < last; ++level)
        for (int sub = 1; sub <= RoomInfo::RANDOM_SUBLV_MAX; ++sub) {
            const std::optional<LevelMap> map = RefLevelMap::LoaderLevel(level, sub);
            ASSERT_TRUE(map) << level << "-" << sub;
            for (int pass = 1; pass <= (map->Conveyor.empty() ? 4 : 1); ++pass) {
                const std::string where = fmt::format("{}-{} in pass {}", level, sub, pass);
                rooms.Data.SetRandomLv({{level, sub}});
                EnterScene(rooms.MaxLv + (pass - 1) * pool + 1);
                ASSERT_NE(View(), nullptr) << where;
                ASSERT_EQ(Room()->LoopRound, pass) << where;
                const float turn =
                    map->Conveyor.empty() ? static_cast<float>(pass % 4) * 90.f : 0.f;
                EXPECT_NEAR(
                    std::remainder(View()->LevelGO->transform().LocalEulerAngles().y - turn, 360.f),
                    0.f, 0.01f)
                    << where;
                EXPECT_EQ(CheckLotOnCarPark(*View()), std::vector<std::string>{}) << where;
                Send::SendMsg(SendType::RoomViewClear);
                Frame();
                ++checked;
            }
        }
    EXPECT_GE(checked, 3 * (last - RoomMgr::RANDOM_START_LV))
        << "every layout of the pool, at least straight";
}

}  // namespace
}  // namespace kerbside::test
