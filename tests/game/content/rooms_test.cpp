// The room of every city building: it builds without a logged error, every node a level plays
// with stands exactly where the car park's room has it (so a level plays the same in every
// room), its background and first-aid nodes carry its own building id, its look is its own, and
// no decoration stands where a bus drives or a passenger walks.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"
#include "game/level/scene/scene_content.h"

namespace kerbside::test {
namespace {

std::string RoomFile(int id) {
    return fmt::format("{}/Prefab/Room/Room_{}.json", KERBSIDE_SOURCE_RESOURCES, id);
}

int BuildingCount() {
    std::ifstream in(std::string(KERBSIDE_SOURCE_RESOURCES) + "/refdata/building.tsv");
    int rows = 0, n = 0;
    for (std::string line; std::getline(in, line); ++n)
        if (n >= 2 && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) ++rows;
    return rows;
}

// A room built live; destroyed with the fixture.
struct LiveRoom {
    engine::GameObject* root = nullptr;
    std::vector<std::string> errors;
};

LiveRoom BuildRoom(int id) {
    LiveRoom room;
    std::ifstream in(RoomFile(id));
    std::stringstream text;
    text << in.rdbuf();
    engine::LogCapture log;
    auto tmpl = engine::SceneTemplate::Parse(text.str(), RoomFile(id));
    if (tmpl) room.root = tmpl->Instantiate(nullptr);
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) room.errors.push_back(line.text);
    return room;
}

// Look-only parts of a room: the ground, the background with its decorations, the first-aid post
// and the floating motes. Everything else is what the level plays with.
bool IsLook(const std::string& path, int id) {
    const std::string bj = fmt::format("Root/BJ_{:02d}", id);
    for (const std::string& look :
         {std::string("Root/Ground"), bj + "_1", bj, std::string("Root/FX")})
        if (path == look || path.rfind(look + "/", 0) == 0) return true;
    return false;
}

void Walk(engine::Transform& t, const std::string& path,
          const std::function<void(engine::Transform&, const std::string&)>& visit) {
    visit(t, path);
    for (engine::Transform* c : t.Children())
        Walk(*c, path.empty() ? c->gameObject().Name() : path + "/" + c->gameObject().Name(),
             visit);
}

class RoomsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterSceneContent(); }
    void TearDown() override {
        for (engine::GameObject* o : built) engine::GameObject::DestroyImmediate(o);
    }
    LiveRoom Build(int id) {
        LiveRoom room = BuildRoom(id);
        if (room.root) built.push_back(room.root);
        return room;
    }
    std::vector<engine::GameObject*> built;
};

TEST_F(RoomsTest, EveryBuildingHasARoomThatBuildsCleanly) {
    const int buildings = BuildingCount();
    ASSERT_GE(buildings, 8);
    for (int id = 1; id <= buildings; ++id) {
        LiveRoom room = Build(id);
        ASSERT_NE(room.root, nullptr) << RoomFile(id);
        EXPECT_EQ(room.root->Name(), fmt::format("Room_{}", id));
        EXPECT_TRUE(room.errors.empty())
            << "Room_" << id << ": " << (room.errors.empty() ? "" : room.errors.front());
    }
}

// The playing nodes of a room in tree order, with their paths.
std::vector<std::pair<std::string, engine::Transform*>> PlayingNodes(engine::GameObject& root,
                                                                     int id) {
    std::vector<std::pair<std::string, engine::Transform*>> out;
    Walk(root.transform(), "", [&](engine::Transform& t, const std::string& path) {
        if (!IsLook(path, id)) out.emplace_back(path, &t);
    });
    return out;
}

TEST_F(RoomsTest, EveryPlayingNodeStandsWhereTheCarParkHasIt) {
    LiveRoom first = Build(1);
    ASSERT_NE(first.root, nullptr);
    const auto expected = PlayingNodes(*first.root, 1);
    ASSERT_GT(expected.size(), 100u);
    for (int id = 2; id <= BuildingCount(); ++id) {
        LiveRoom room = Build(id);
        ASSERT_NE(room.root, nullptr) << id;
        // Same nodes in the same order: no road, spot or anchor missing, none added.
        const auto actual = PlayingNodes(*room.root, id);
        ASSERT_EQ(actual.size(), expected.size()) << "Room_" << id;
        for (size_t i = 0; i < expected.size(); ++i) {
            const std::string& path = expected[i].first;
            ASSERT_EQ(actual[i].first, path) << "Room_" << id;
            const engine::Transform& a = *expected[i].second;
            const engine::Transform& b = *actual[i].second;
            const glm::vec3 d = a.Position() - b.Position();
            EXPECT_LT(glm::dot(d, d), 1e-8f) << "Room_" << id << " " << path;
            EXPECT_GT(std::abs(glm::dot(a.Rotation(), b.Rotation())), 0.99999f)
                << "Room_" << id << " " << path;
            EXPECT_EQ(a.gameObject().ActiveSelf(), b.gameObject().ActiveSelf())
                << "Room_" << id << " " << path;
            EXPECT_EQ(a.gameObject().Layer(), b.gameObject().Layer())
                << "Room_" << id << " " << path;
            const auto* ca = a.gameObject().GetComponent<engine::BoxCollider>();
            const auto* cb = b.gameObject().GetComponent<engine::BoxCollider>();
            ASSERT_EQ(ca != nullptr, cb != nullptr) << "Room_" << id << " " << path;
            if (ca) {
                EXPECT_EQ(ca->Center(), cb->Center()) << "Room_" << id << " " << path;
                EXPECT_EQ(ca->Size(), cb->Size()) << "Room_" << id << " " << path;
            }
        }
    }
}

TEST_F(RoomsTest, BackgroundAndFirstAidNodesCarryTheBuildingId) {
    for (int id = 2; id <= BuildingCount(); ++id) {
        LiveRoom room = Build(id);
        ASSERT_NE(room.root, nullptr) << id;
        engine::Transform& t = room.root->transform();
        EXPECT_NE(t.Find(fmt::format("Root/BJ_{:02d}_1", id)), nullptr) << id;
        EXPECT_NE(t.Find(fmt::format("Root/BJ_{0:02d}/BJ_{0:02d}/bandage_BJ", id)), nullptr) << id;
        // The car park's names are gone, so the view cannot fall back on them unnoticed.
        EXPECT_EQ(t.Find("Root/BJ_01_1"), nullptr) << id;
        EXPECT_EQ(t.Find("Root/BJ_01"), nullptr) << id;
    }
}

// The ground, the edge and the set of decoration meshes together make a room's look.
std::string LookOf(engine::GameObject& root, int id) {
    std::string look;
    engine::Transform& t = root.transform();
    for (std::string path : {std::string("Root/Ground"), fmt::format("Root/BJ_{:02d}_1", id)}) {
        engine::Transform* n = t.Find(path);
        const auto* r = n ? n->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        look += (r && r->mesh ? r->mesh->name : std::string("-")) + "|";
    }
    std::set<std::string> pieces;
    if (engine::Transform* bg = t.Find(fmt::format("Root/BJ_{:02d}_1", id)))
        for (engine::Transform* c : bg->Children())
            if (const auto* r = c->gameObject().GetComponent<engine::MeshRenderer>(); r && r->mesh)
                pieces.insert(r->mesh->name);
    for (const std::string& p : pieces) look += p + ",";
    return look;
}

TEST_F(RoomsTest, EachRoomLooksLikeItsOwnPlace) {
    std::set<std::string> grounds, looks;
    const int buildings = BuildingCount();
    for (int id = 1; id <= buildings; ++id) {
        LiveRoom room = Build(id);
        ASSERT_NE(room.root, nullptr) << id;
        const std::string look = LookOf(*room.root, id == 1 ? 1 : id);
        grounds.insert(look.substr(0, look.find('|')));
        looks.insert(look);
    }
    EXPECT_EQ(static_cast<int>(grounds.size()), buildings);
    EXPECT_EQ(static_cast<int>(looks.size()), buildings);
}

// Where buses drive and wait and where passengers walk, with the rich man's path.
struct Area {
    float x0, z0, x1, z1;
};
constexpr Area KEEP_CLEAR[] = {
    {-8.8f, -9.9f, 8.8f, 4.6f},     // the lot and the ring of roads
    {-12.f, 4.6f, 26.f, 6.0f},      // the top road where full buses leave
    {-7.4f, 6.0f, 7.4f, 9.8f},      // the spots
    {-6.6f, 10.4f, 6.0f, 12.4f},    // the queue
    {3.8f, 12.4f, 6.0f, 22.f},      // the queue's way in
    {7.0f, 6.2f, 9.4f, 9.9f},       // the patients' corner
    {-15.5f, 12.0f, -6.8f, 13.6f},  // the rich man's walk
};

TEST_F(RoomsTest, DecorationsKeepOffRoadsSpotsAndPaths) {
    for (int id = 2; id <= BuildingCount(); ++id) {
        LiveRoom room = Build(id);
        ASSERT_NE(room.root, nullptr) << id;
        engine::Transform* bg = room.root->transform().Find(fmt::format("Root/BJ_{:02d}_1", id));
        ASSERT_NE(bg, nullptr) << id;
        EXPECT_GE(bg->ChildCount(), 12) << "Room_" << id << " is nearly bare";
        for (engine::Transform* c : bg->Children()) {
            const glm::vec3 p = c->Position();
            for (const Area& a : KEEP_CLEAR) {
                EXPECT_FALSE(p.x > a.x0 && p.x < a.x1 && p.z > a.z0 && p.z < a.z1)
                    << "Room_" << id << " " << c->gameObject().Name() << " at " << p.x << ", "
                    << p.z;
            }
        }
    }
}

// The volume a closed mesh encloses, positive when its faces are wound as the engine's own
// shapes are (a shape wound the other way shows its inside to the camera).
double SignedVolume(const engine::Mesh& m) {
    double v = 0.0;
    const size_t n = m.IndexCount();
    for (size_t i = 0; i + 2 < n; i += 3) {
        auto at = [&](size_t k) {
            return glm::dvec3(m.positions[m.indices.empty() ? k : m.indices[k]]);
        };
        v += glm::dot(at(i), glm::cross(at(i + 1), at(i + 2))) / 6.0;
    }
    return v;
}

TEST_F(RoomsTest, DecorationsFaceOutwardsAsTheEnginesOwnShapesDo) {
    const double reference = SignedVolume(engine::MeshBuilder::Box(glm::vec3(1.f)));
    ASSERT_NE(reference, 0.0);
    std::set<std::string> checked;
    for (int id = 2; id <= BuildingCount(); ++id) {
        LiveRoom room = Build(id);
        ASSERT_NE(room.root, nullptr) << id;
        engine::Transform* bg = room.root->transform().Find(fmt::format("Root/BJ_{:02d}_1", id));
        ASSERT_NE(bg, nullptr) << id;
        for (engine::Transform* c : bg->Children()) {
            const auto* r = c->gameObject().GetComponent<engine::MeshRenderer>();
            if (!r || !r->mesh || !checked.insert(r->mesh->name).second) continue;
            EXPECT_GT(SignedVolume(*r->mesh) / reference, 0.01)
                << r->mesh->name << " is wound inside out";
        }
    }
    EXPECT_GE(checked.size(), 20u);
}

}  // namespace
}  // namespace kerbside::test
