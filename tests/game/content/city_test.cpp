// The city's scenes as they ship: every building row has its building, which builds without a
// logged error and has every node the city view looks up (its model and scaffold, seven dancers
// with their five dances and their shine, the camera and its two poses, the reveal plane, the
// progress bar's ends at the landmark's foot and top, both fireworks, the glow); the piggy bank
// has its whole pig, its loose pieces with their bodies, its effects, camera and hammer with the
// smash's two events; the flying hammer has its glow.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "game/city/building_view.h"
#include "game/city/city_content.h"
#include "game/city/city_looks.h"
#include "game/city/piggy_bank_view.h"

namespace kerbside::test {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(std::string(KERBSIDE_SOURCE_RESOURCES) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<int> BuildingIds() {
    std::istringstream in(Read("refdata/building.tsv"));
    std::vector<int> ids;
    int n = 0;
    for (std::string line; std::getline(in, line); ++n)
        if (n >= 2 && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            ids.push_back(std::stoi(line));
    return ids;
}

template <typename T>
T* On(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root->transform().Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

class CityContentTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllCityContent(); }
    void TearDown() override {
        for (engine::GameObject* o : built) engine::GameObject::DestroyImmediate(o);
    }
    // The template built live; every error it logs is a failure.
    engine::GameObject* Build(const std::string& path) {
        engine::LogCapture log;
        auto tmpl = engine::SceneTemplate::Parse(Read(path + ".json"), path);
        engine::GameObject* root = tmpl ? tmpl->Instantiate(nullptr) : nullptr;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) ADD_FAILURE() << path << ": " << line.text;
        if (root) built.push_back(root);
        return root;
    }
    std::vector<engine::GameObject*> built;
};

TEST_F(CityContentTest, EveryBuildingRowHasItsBuildingWithEveryNode) {
    const std::vector<int> ids = BuildingIds();
    ASSERT_GE(ids.size(), 8u);
    for (int id : ids) {
        const std::string name = fmt::format("Building_{:02d}", id);
        engine::GameObject* root = Build("Prefab/Building/" + name);
        ASSERT_NE(root, nullptr) << name;
        EXPECT_EQ(root->Name(), name);
        for (const std::string& path : BuildingView::NodePaths())
            EXPECT_NE(root->transform().Find(path), nullptr) << name << " lacks " << path;
        for (int k = 1; k <= BuildingView::MAX_PEOPLE; ++k) {
            const std::string person = BuildingView::PersonPath(id, k);
            auto* dancer = On<engine::Animator>(root, person + "/man");
            ASSERT_NE(dancer, nullptr) << name << " lacks the dancer " << person;
            for (int dance = 1; dance <= 5; ++dance)
                EXPECT_NE(dancer->Controller()->FindState(fmt::format("dance_{:02d}", dance)),
                          nullptr)
                    << person << " dance " << dance;
            EXPECT_NE(On<engine::ParticleSystem>(root, person + "/ShinyFX"), nullptr) << person;
        }
        for (const char* fx : {"BuildingRoot/firework/fireworks_01",
                               "BuildingRoot/firework/fireworks_02", "BuildingRoot/Particle"})
            EXPECT_NE(On<engine::ParticleSystem>(root, fx), nullptr) << name << " " << fx;
        auto* camera = On<engine::Camera>(root, "BuildingRoot/Main Camera");
        ASSERT_NE(camera, nullptr) << name;
        EXPECT_TRUE(camera->isMain);
        EXPECT_NE(On<engine::MeshRenderer>(root, "BuildingRoot/dissolution_plane"), nullptr);
        // The bar runs from the landmark's foot to its top.
        const float start = root->transform().Find("ProgressBar/Start")->Position().y;
        const float end = root->transform().Find("ProgressBar/End")->Position().y;
        EXPECT_FLOAT_EQ(start, 0.f) << name;
        EXPECT_FLOAT_EQ(end - start, city::LookOf(id).height) << name;
        // The landmark stands within its scaffold's reach and under the bar's end.
        auto* model = On<engine::MeshRenderer>(root, "Building/Model");
        ASSERT_TRUE(model && model->mesh) << name;
        EXPECT_NEAR(model->mesh->GetBounds().max.y, city::LookOf(id).height, 0.5f) << name;
    }
}

TEST_F(CityContentTest, ThePiggyBankHasItsPigPiecesEffectsCameraAndHammer) {
    engine::GameObject* root = Build("Prefab/Building/PiggyBank");
    ASSERT_NE(root, nullptr);
    for (const std::string& path : View::PiggyBankView::NodePaths())
        EXPECT_NE(root->transform().Find(path), nullptr) << "PiggyBank lacks " << path;
    engine::Transform* pieces = root->transform().Find("pig/Pig_02");
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->ChildCount(), static_cast<int>(city::PigPieces().size()));
    for (engine::Transform* piece : pieces->Children()) {
        EXPECT_NE(piece->gameObject().GetComponent<engine::Rigidbody>(), nullptr)
            << piece->gameObject().Name();
        EXPECT_NE(piece->gameObject().GetComponent<engine::BoxCollider>(), nullptr)
            << piece->gameObject().Name();
    }
    for (const char* fx : {"pig/Money_bomm", "pig/Money_01"})
        EXPECT_NE(On<engine::ParticleSystem>(root, fx), nullptr) << fx;
    EXPECT_NE(On<engine::Camera>(root, "Camera"), nullptr);
    auto* hammer = On<engine::Animator>(root, "hammer");
    ASSERT_NE(hammer, nullptr);
    const engine::AnimState* smash = hammer->Controller()->FindState("Smash");
    ASSERT_NE(smash, nullptr);
    std::vector<std::string> events;
    for (const auto& clip : smash->clips)
        for (const auto& e : clip.events) events.push_back(e.name);
    EXPECT_EQ(events, (std::vector<std::string>{"Start", "End"}));
}

TEST_F(CityContentTest, TheFlyingHammerHasItsHammerAndItsLandingGlow) {
    engine::GameObject* root = Build("Prefab/Particle/BuildItem");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(On<engine::MeshRenderer>(root, "hammer"), nullptr);
    auto* glow = On<engine::ParticleSystem>(root, "FX_Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->settings.loop) << "its end returns the hammer to the idle ones";
}

}  // namespace
}  // namespace kerbside::test
