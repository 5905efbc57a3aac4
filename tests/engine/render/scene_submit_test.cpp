// The scene's draw pass: what a frame receives from the live scene objects.
#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

class SceneSubmitTest : public ::testing::Test {
protected:
    void SetUp() override { Scene::Get().Clear(); }
    void TearDown() override { Scene::Get().Clear(); }
};

TEST_F(SceneSubmitTest, DrawsActiveRenderersAndLiveParticles) {
    auto mesh = std::make_shared<Mesh>(MeshBuilder::Box(glm::vec3(1.f)));
    auto paint = std::make_shared<Material>();
    paint->color = {0.2f, 0.4f, 0.6f, 1.f};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition({float(i) * 2.f, 0.f, 5.f});
        MeshRenderer* r = go->AddComponent<MeshRenderer>();
        r->Set(mesh, paint);
        r->tint = {0.5f, 1.f, 1.f, 1.f};
        r->castShadow = true;
        if (i == 2) go->SetActive(false);
    }
    GameObject* fx = GameObject::Create("Sparks");
    fx->transform().SetPosition({0.f, 1.f, 5.f});
    ParticleSystem* sparks = fx->AddComponent<ParticleSystem>();
    sparks->settings.bursts = {{0.f, 8}};
    sparks->settings.emissionRate = 0.f;
    sparks->settings.texture = "Particle/none such";  // not in the resources: the soft dot
    sparks->settings.additive = true;
    sparks->Play();
    sparks->Simulate(0.05f);
    ASSERT_EQ(sparks->Particles().size(), 8u);

    auto renderer = CreateNullRenderer();
    FrameSettings s;  // identity camera: culling off keeps the test about the scene pass
    renderer->Options().culling = false;
    renderer->BeginFrame(s);
    SubmitScene(Scene::Get(), *renderer);
    const FrameStats stats = renderer->EndFrame();
    EXPECT_EQ(stats.items, 2);
    EXPECT_EQ(stats.shadows, 2);
    EXPECT_EQ(stats.billboards, 8);
    const RenderQueue& q = renderer->Queue();
    ASSERT_EQ(q.billboardBatches.size(), 1u);
    EXPECT_EQ(q.billboardBatches[0].blend, BillboardBlend::Additive);
    EXPECT_EQ(q.billboardBatches[0].texture, nullptr);
    ASSERT_EQ(q.opaque.size(), 1u);
    EXPECT_FLOAT_EQ(q.instances[0].color.r, 0.1f);  // material colour times tint
}

// A mesh registered with its builder costs nothing until something draws it, is built once,
// and is finished like one registered whole: named, its bounds known, no spare room kept.
TEST(MeshRegistryTest, ABuilderRunsOnceWhenTheMeshIsFirstAskedFor) {
    int builds = 0;
    Meshes::Register("Test/Lazy", [&builds] {
        ++builds;
        Mesh m;
        for (int i = 0; i < 40; ++i) m.Append(MeshBuilder::Box(glm::vec3(1.f)), glm::mat4(1.f));
        return m;
    });
    EXPECT_TRUE(Meshes::Has("Test/Lazy"));
    EXPECT_EQ(builds, 0);
    const MeshPtr first = Meshes::Get("Test/Lazy");
    const MeshPtr again = Meshes::Get("Test/Lazy");
    ASSERT_TRUE(first);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->name, "Test/Lazy");
    EXPECT_EQ(first->positions.capacity(), first->positions.size());
    EXPECT_EQ(first->indices.capacity(), first->indices.size());
    EXPECT_FLOAT_EQ(first->GetBounds().max.x, 0.5f);
    // Registered again, it is built again the next time it is asked for.
    Meshes::Register("Test/Lazy", [&builds] {
        ++builds;
        return MeshBuilder::Box(glm::vec3(2.f));
    });
    EXPECT_FLOAT_EQ(Meshes::Get("Test/Lazy")->GetBounds().max.x, 1.f);
    EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace engine
