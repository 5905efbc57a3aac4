// The scenes that stand in the building's place while a window needs them: the piggy bank's pig,
// whose hammer smashes it into loose pieces that fly, settle on the ground and are put back
// whole, and the advert television behind the ad-removal offer, which the city's clock drives.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/scene/camera.h"
#include "game/city/city_looks.h"
#include "game/city/no_ads_view.h"
#include "game/city/piggy_bank_view.h"
#include "tests/game/city/city_fixture.h"

namespace kerbside::test {
namespace {

bool Active(engine::GameObject* root, const char* path) {
    engine::Transform* t = root->transform().Find(path);
    return t && t->gameObject().ActiveInHierarchy();
}

class CityCoverTest : public CityTest {
protected:
    View::PiggyBankView* ShowPig() {
        Send::SendMsg(SendType::ShowPiggyBank, Args(true));
        return City().PiggyBankScene();
    }
};

TEST_F(CityCoverTest, ThePigStandsInTheBuildingsPlaceAndGivesItBack) {
    StartAtHome(2);
    BuildingView* building = Shown();
    ASSERT_NE(building, nullptr);
    View::PiggyBankView* pig = ShowPig();
    ASSERT_NE(pig, nullptr);
    EXPECT_EQ(City().Cover(), pig);
    EXPECT_FALSE(building->Active());
    EXPECT_TRUE(pig->ItemGO->ActiveSelf());
    EXPECT_EQ(engine::Camera::Main(), pig->SceneCamera());
    EXPECT_FLOAT_EQ(pig->SceneCamera()->fieldOfView, View::PiggyBankView::FOV_MIN);
    EXPECT_TRUE(Active(pig->ItemGO, "pig/Pig_01"));
    EXPECT_FALSE(Active(pig->ItemGO, "pig/Pig_02"));
    EXPECT_FALSE(Active(pig->ItemGO, "hammer"));

    Send::SendMsg(SendType::ShowPiggyBank, Args(false));
    EXPECT_TRUE(building->Active());
    EXPECT_FALSE(pig->ItemGO->ActiveSelf());
    EXPECT_EQ(engine::Camera::Main(), building->ViewCamera());

    // The home screen opening again while the pig is up: the building waits behind the pig.
    ShowPig();
    Send::SendMsg(SendType::ShowBuilding);
    EXPECT_FALSE(building->Active());
    EXPECT_EQ(engine::Camera::Main(), pig->SceneCamera());
    Send::SendMsg(SendType::ShowPiggyBank, Args(false));
    EXPECT_TRUE(building->Active());

    // A level entered from under the pig: the building does not come back when the pig goes.
    ShowPig();
    Send::SendMsg(SendType::CloseBuilding);
    Send::SendMsg(SendType::ShowPiggyBank, Args(false));
    EXPECT_FALSE(building->Active());
    EXPECT_FALSE(pig->ItemGO->ActiveSelf());
}

TEST_F(CityCoverTest, TheHammerSmashesThePigIntoPiecesThatSettleAndComeBackWhole) {
    StartAtHome(2);
    View::PiggyBankView* pig = ShowPig();
    ASSERT_NE(pig, nullptr);
    ASSERT_GT(pig->PieceCount(), 10u);
    MessageWatch watch({SendType::ShowPiggyProps});

    Send::SendMsg(SendType::PiggyBankExplode, Args(true));
    EXPECT_TRUE(Active(pig->ItemGO, "hammer"));
    RunSeconds(0.4f);
    EXPECT_FALSE(pig->Smashed()) << "the hammer is still on its way down";
    ASSERT_TRUE(RunUntil([&] { return pig->Smashed(); }, 2.f));
    EXPECT_FALSE(Active(pig->ItemGO, "pig/Pig_01"));
    EXPECT_TRUE(Active(pig->ItemGO, "pig/Pig_02"));
    EXPECT_FALSE(Active(pig->ItemGO, "pig/shadow"));
    for (size_t i = 0; i < pig->PieceCount(); ++i)
        EXPECT_FALSE(pig->PieceBody(i)->isKinematic) << i;

    // The pieces fly apart, the camera widens, and the window hears once that the smash is over.
    RunSeconds(0.3f);
    size_t moved = 0;
    for (size_t i = 0; i < pig->PieceCount(); ++i)
        if (glm::distance(pig->PieceBody(i)->transform().Position(), pig->PieceHome(i)) > 0.5f)
            ++moved;
    EXPECT_GT(moved, pig->PieceCount() * 3 / 4);
    ASSERT_TRUE(RunUntil([&] { return watch.Count(SendType::ShowPiggyProps) > 0; }, 3.f));
    EXPECT_NEAR(pig->SceneCamera()->fieldOfView, View::PiggyBankView::FOV_MAX, 1e-3f);
    RunSeconds(3.f);
    EXPECT_EQ(watch.Count(SendType::ShowPiggyProps), 1);
    size_t resting = 0;
    for (size_t i = 0; i < pig->PieceCount(); ++i) {
        engine::Rigidbody* body = pig->PieceBody(i);
        EXPECT_GT(body->transform().Position().y, -0.01f) << "a piece fell through the ground";
        if (body->IsResting()) ++resting;
    }
    EXPECT_GT(resting, pig->PieceCount() / 2) << "the pieces settle";

    // Put back: whole, every piece home and still.
    Send::SendMsg(SendType::PiggyBankExplode, Args(false));
    EXPECT_FALSE(pig->Smashed());
    EXPECT_TRUE(Active(pig->ItemGO, "pig/Pig_01"));
    EXPECT_FALSE(Active(pig->ItemGO, "pig/Pig_02"));
    EXPECT_TRUE(Active(pig->ItemGO, "pig/shadow"));
    for (size_t i = 0; i < pig->PieceCount(); ++i) {
        engine::Rigidbody* body = pig->PieceBody(i);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_LT(glm::distance(body->transform().Position(), pig->PieceHome(i)), 1e-4f);
        EXPECT_EQ(body->velocity, glm::vec3(0.f));
    }
}

TEST_F(CityCoverTest, TheTelevisionStandsAtTheCityAndBurstsOnTheCitysClock) {
    StartAtHome(2);
    BuildingView* building = Shown();
    Send::SendMsg(SendType::ShowNoAds, Args(true));
    CityScene* tv = City().NoAdsScene();
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(City().Cover(), tv);
    EXPECT_FALSE(building->Active());
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera, building->ViewCamera());
    // Far from the level's lot, where the city stands.
    EXPECT_GT(camera->transform().Position().z, city::CITY_ORIGIN.z - 50.f);
    engine::Transform* set = camera->transform().Parent()->Parent()->Find("Ads_TV/shadow");
    ASSERT_NE(set, nullptr);
    RunSeconds(0.9f);
    EXPECT_TRUE(set->gameObject().ActiveSelf()) << "the set stands for its first second";
    RunSeconds(0.2f);
    EXPECT_FALSE(set->gameObject().ActiveSelf()) << "and then bursts";

    Send::SendMsg(SendType::ShowNoAds, Args(false));
    EXPECT_TRUE(building->Active());
    EXPECT_EQ(engine::Camera::Main(), building->ViewCamera());
    EXPECT_TRUE(set->gameObject().ActiveSelf()) << "put back whole";
}

}  // namespace
}  // namespace kerbside::test
