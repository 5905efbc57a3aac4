/*
 * Checks falling, resting and explosion pushes of simple rigid bodies. Bodies are moved by
 * stepping a shared world by hand, while an explosion impulse changes a body's velocity at once,
 * without a step. The fixture clears the scene and resets the world after each test, since one
 * test turns gravity off for the whole world.
 */
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyWorld;

struct RigidbodyTest : testing::Test {
    void TearDown() override {
        engine::Scene::Get().Clear();
        RigidbodyWorld::Get().ResetForTests();
    }
    // A cube with sides of 0.2, so its centre rests 0.1 above the floor.
    static Rigidbody* Piece(glm::vec3 pos) {
        GameObject* o = GameObject::Create("Piece");
        o->transform().SetPosition(pos);
        o->AddComponent<engine::BoxCollider>(glm::vec3(0.f), glm::vec3(0.2f));
        return o->AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndSettlesOnTheFloor) {
    Rigidbody* body = Piece({0, 5, 0});
    RigidbodyWorld::Get().Step(0.5f);
    // Free fall for half a second drops it by 0.5 * 9.81 * 0.25, about 1.23, to about 3.77. The
    // wide tolerance leaves room for the error of stepping.
    EXPECT_NEAR(body->transform().Position().y, 5.f - 0.5f * 9.81f * 0.25f, 0.1f);
    for (int i = 0; i < 300; ++i) RigidbodyWorld::Get().Step(1.f / 60.f);
    EXPECT_NEAR(body->transform().Position().y, 0.1f, 1e-3f);  // resting on its lowest face
    EXPECT_TRUE(body->IsResting());
}

TEST_F(RigidbodyTest, KinematicBodiesStayPut) {
    Rigidbody* body = Piece({0, 5, 0});
    body->isKinematic = true;
    // Neither this push nor gravity in the step below may move a kinematic body.
    body->AddExplosionForce(8000.f, {0, 4, 0}, 40.f);
    RigidbodyWorld::Get().Step(1.f);
    EXPECT_EQ(body->transform().Position(), glm::vec3(0, 5, 0));
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFadingWithDistanceAndNothingBeyondRadius) {
    RigidbodyWorld::Get().gravity = glm::vec3(0.f);
    Rigidbody* nearPiece = Piece({1, 1, 0});
    Rigidbody* farPiece = Piece({3, 1, 0});
    Rigidbody* outside = Piece({50, 1, 0});
    for (Rigidbody* b : {nearPiece, farPiece, outside})
        b->AddExplosionForce(10.f, {0, 1, 0}, 4.f, 0.f, engine::ForceMode::Impulse);
    // The push fades in a straight line to zero at the radius of 4: at distance 1 it keeps 1 - 1/4
    // = 0.75, at distance 3 it keeps 0.25.
    EXPECT_NEAR(nearPiece->velocity.x, 10.f * 0.75f, 1e-4f);
    EXPECT_NEAR(farPiece->velocity.x, 10.f * 0.25f, 1e-4f);
    EXPECT_EQ(outside->velocity, glm::vec3(0.f));
    // An upwards modifier lowers the blast centre: the push gains an upward part.
    Rigidbody* lifted = Piece({1, 1, 0});
    lifted->AddExplosionForce(10.f, {0, 1, 0}, 4.f, 1.f, engine::ForceMode::Impulse);
    EXPECT_GT(lifted->velocity.y, 0.f);
}

}  // namespace
