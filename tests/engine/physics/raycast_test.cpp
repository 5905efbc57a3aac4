/*
 * Checks ray casts against box colliders: which box is hit, at what distance and on which face.
 * Boxes are built as scene objects and follow their transform, so rotation, parent scale and
 * centre offset all shape what the ray meets. A cast can be limited by distance and by a layer
 * mask, and it passes over colliders that are disabled, inactive or about to be destroyed. The
 * scene is shared, so it is cleared after each test.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;

struct RaycastTest : testing::Test {
    void TearDown() override { engine::Scene::Get().Clear(); }

    // The yaw turns the box about the y axis, in degrees. The size is the full extent, so a face
    // lies half of it away from the centre.
    static BoxCollider* Box(const char* name, glm::vec3 pos, glm::vec3 size, float yaw = 0.f,
                            int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles({0, yaw, 0});
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider>(glm::vec3(0.f), size);
    }
};

TEST_F(RaycastTest, RayFromInsideABusNeverHitsThatBus) {
    BoxCollider* bus = Box("Bus", {0, 0.5f, 0}, {3, 1, 1.5f});
    BoxCollider* wall = Box("Wall", {5, 0.5f, 0}, {1, 2, 4});
    RaycastHit hit;
    // The start is inside the bus, whose top is at y = 1 and whose sides are at x = -1.5 and 1.5.
    // The bus is passed over, and the first hit is the near face of the wall at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0.95f, 0}, {1, 0, 0}, hit, 25.f));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
    // The hit names the object as well as the collider, and the normal points back towards the
    // start of the ray.
    EXPECT_EQ(hit.gameObject, &wall->gameObject());
    (void)bus;
}

TEST_F(RaycastTest, RotatedBoxesAreHitOnTheirTurnedFaces) {
    // A 2x2 box turned 45 degrees: its corner points at the ray, sqrt(2) from its centre.
    Box("Diamond", {5, 0, 0}, {2, 2, 2}, 45.f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 5.f - std::sqrt(2.f), 1e-3f);
    // A long thin box turned 90 degrees is hit across its length now.
    engine::Scene::Get().Clear();
    Box("Plank", {0, 0, 5}, {6, 1, 0.5f}, 90.f);
    // The 6 long side now lies along z, so the near end is at 5 - 3 = 2.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.f, 1e-3f);
    // The 0.5 side now lies along x and covers only -0.25 to 0.25, so a ray at x = 1 passes beside
    // it.
    EXPECT_FALSE(Physics::Raycast({1.f, 0, 0}, {0, 0, 1}, hit));  // narrow across z now
}

TEST_F(RaycastTest, ScaledParentAndOffsetCentreCount) {
    GameObject* root = GameObject::Create("Level");
    root->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Barrier", &root->transform());
    child->transform().SetLocalPosition({3, 0, 0});
    child->AddComponent<BoxCollider>(glm::vec3(0.5f, 0, 0), glm::vec3(1.f));
    RaycastHit hit;
    // Centre in world: (3 + 0.5) * 2 = 7, half size 1.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.f, 1e-4f);
}

TEST_F(RaycastTest, MasksDisabledAndInactiveAreSkipped) {
    BoxCollider* nearBox = Box("Near", {2, 0, 0}, {1, 1, 1}, 0.f, 3);
    BoxCollider* midBox = Box("Mid", {4, 0, 0}, {1, 1, 1}, 0.f, 7);
    BoxCollider* farBox = Box("Far", {6, 0, 0}, {1, 1, 1}, 0.f, 8);
    RaycastHit hit;
    struct Case {
        uint32_t mask;
        BoxCollider* expected;
    };
    // Each layer is one bit of the mask. The nearest box whose bit is set wins, so leaving out
    // layer 3 lets the ray through to the box behind.
    for (const Case& c : {Case{engine::ALL_LAYERS, nearBox}, Case{1u << 7 | 1u << 8, midBox},
                          Case{1u << 8, farBox}, Case{1u << 1, nullptr}}) {
        bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 25.f, c.mask);
        EXPECT_EQ(found, c.expected != nullptr);
        // In the last case no layer matches, and the collider must read null although the same hit
        // still held the far box from the case before.
        EXPECT_EQ(hit.collider, c.expected);
    }
    nearBox->SetEnabled(false);
    midBox->gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, farBox);
    engine::GameObject::Destroy(&farBox->gameObject());  // pending destroy: gone for rays
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // Destroy only marks the object, and the end of the frame removes it. The disabled and the
    // inactive box are still counted, hence 2.
    engine::Scene::Get().EndFrame();
    EXPECT_EQ(Physics::ColliderCount(), 2u);
}

TEST_F(RaycastTest, RaycastAllSortsByDistanceAndRespectsMaxDistance) {
    // The boxes are made out of order, so the sorted result can't come from the order of creation.
    Box("C", {9, 0, 0}, {1, 1, 1});
    Box("A", {3, 0, 0}, {1, 1, 1});
    Box("B", {6, 0, 0}, {1, 1, 1});
    auto hits = Physics::RaycastAll({0, 0, 0}, {2, 0, 0});  // direction need not be unit
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->Name(), "A");
    EXPECT_EQ(hits[1].gameObject->Name(), "B");
    EXPECT_EQ(hits[2].gameObject->Name(), "C");
    // The near faces are at 2.5, 5.5 and 8.5. A face exactly at the limit still counts, so two
    // boxes are hit.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 5.5f).size(), 2u);
    // A direction of zero length gives no hits instead of failing, and boxes behind the start are
    // not hit either.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {-1, 0, 0}).empty());
}

TEST_F(RaycastTest, MovingAColliderIsSeenByTheNextCast) {
    BoxCollider* box = Box("Bus", {3, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // No step or refresh comes between the move and the cast, so the cast must use the present
    // transform: 8 - 0.5 = 7.5.
    box->transform().SetPosition({8, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    // A wider box brings its near face closer: 8 - 1.5 = 6.5.
    box->SetSize({3, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    box->transform().SetLocalScale({0, 1, 1});  // squashed flat: cannot be hit
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

TEST_F(RaycastTest, TemplateBlocksBuildColliders) {
    // Registered before the template is used, so that its BoxCollider block can be built into a
    // component.
    engine::RegisterPhysicsComponents();
    auto t = engine::SceneTemplate::Parse(
        R"({"name":"Bus","layer":8,"components":[{"type":"BoxCollider","center":[0,0.5,0],)"
        R"("size":[3,1,-1.5]}]})",
        "test");
    ASSERT_TRUE(t);
    GameObject* bus = t->Instantiate(nullptr);
    auto* c = bus->GetComponent<BoxCollider>();
    ASSERT_TRUE(c);
    // The template gives -1.5 for the last size, and the collider keeps it as a positive extent.
    EXPECT_EQ(c->Size(), glm::vec3(3, 1, 1.5f));
    RaycastHit hit;
    // The mask holds only bit 8, so this hit also shows that the layer came through from the
    // template. The distance runs from -5 to the face at -1.5.
    EXPECT_TRUE(Physics::Raycast({-5, 0.5f, 0}, {1, 0, 0}, hit, 25.f, 1u << 8));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

}  // namespace
