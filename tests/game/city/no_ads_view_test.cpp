// The advert television in the running game: it explodes a second after it is shown, lies in
// pieces for 5 s, stands again for 3 s (explode 1 s, recover 6 s, explode 9 s, recover 14 s);
// the blast scatters its pieces and recovering stands each back where it was, unturned.
#include "game/city/no_ads_view.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include <memory>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/camera.h"
#include "engine/scene/transform.h"
#include "game/level/scene/camera_view_mgr.h"
#include "tests/game/level/scene/scene_test_env.h"

namespace kerbside::test {
namespace {

class NoAdsViewTest : public SceneTest {};

TEST_F(NoAdsViewTest, TheSetExplodesAndRecoversOnItsBeat) {
    StartScene();
    std::unique_ptr<View::NoAdsView> tv = View::NoAdsView::Create(nullptr);
    ASSERT_NE(tv, nullptr);
    ASSERT_GE(tv->Pieces().size(), 6u);
    ASSERT_NE(tv->explosion, nullptr);
    ASSERT_NE(tv->camera, nullptr);
    EXPECT_FALSE(tv->camera->isMain);
    EXPECT_EQ(tv->camera->fieldOfView, CameraViewMgr::Instance().fov);
    tv->SetUp();
    std::vector<float> changes;
    bool inPieces = false;
    float t = 0.f;
    for (int frame = 0; frame < 16 * 60; ++frame) {
        tv->Update(1.f / 60.f);
        Frame();  // the loose pieces move with the game's frames
        t += 1.f / 60.f;
        if (tv->InPieces() != inPieces) {
            inPieces = tv->InPieces();
            changes.push_back(t);
        }
        if (frame == 60 + 30) {
            // Half a second after the blast: the pieces have flown and the shadow is gone.
            float moved = 0.f;
            for (const auto& p : tv->Pieces())
                moved = std::max(moved, glm::distance(p.trans->Position(), p.position));
            EXPECT_GT(moved, 0.5f);
            EXPECT_FALSE(tv->shadow->ActiveSelf());
            EXPECT_FALSE(tv->light->ActiveSelf());
        }
    }
    ASSERT_EQ(changes.size(), 4u);
    const float expected[] = {1.f, 6.f, 9.f, 14.f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(changes[i], expected[i], 0.05f) << i;
    // After 14 s it stands again: every piece where it was, unturned, held still.
    for (const auto& p : tv->Pieces()) {
        EXPECT_LT(glm::distance(p.trans->Position(), p.position), 1e-4f);
        EXPECT_TRUE(p.body->isKinematic);
        EXPECT_EQ(p.body->velocity, glm::vec3(0.f));
    }
    EXPECT_TRUE(tv->shadow->ActiveSelf());
    // Shown again, it starts over with a whole set.
    tv->Update(1.5f);
    ASSERT_TRUE(tv->InPieces());
    tv->SetUp();
    EXPECT_EQ(tv->ExplodeCount(), 0);
    EXPECT_FALSE(tv->InPieces());
}

}  // namespace
}  // namespace kerbside::test
