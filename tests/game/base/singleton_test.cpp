// The two singleton patterns: a plain object made once, and a scene component that finds or
// makes itself and lets no second copy live.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/base/singleton.h"

namespace kerbside {
namespace {

// The counter is static, so it adds up over instances and must be zeroed by the test, while value
// starts at 0 in each new instance.
struct CountedMgr : Singleton<CountedMgr> {
    static inline int constructed = 0;
    CountedMgr() { constructed++; }
    int value = 0;
};

// Counts awakenings per component, which tells the accepted instance, at 1, from a refused
// duplicate, at 0.
struct ProbeHost : SingletonComponent<ProbeHost> {
    int awakenings = 0;

protected:
    void OnSingletonAwake() override { awakenings++; }
};

TEST(SingletonTest, APlainSingletonIsMadeOnceOnFirstUse) {
    CountedMgr::ResetInstanceForTests();
    CountedMgr::constructed = 0;
    EXPECT_FALSE(CountedMgr::HasInstance());
    CountedMgr::Instance().value = 5;
    EXPECT_EQ(&CountedMgr::Instance(), &CountedMgr::Instance());
    EXPECT_EQ(CountedMgr::Instance().value, 5);
    EXPECT_EQ(CountedMgr::constructed, 1);
}

class SingletonComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Get().Clear();
        // The scene's components go with the clear, so the remembered instance is forgotten as
        // well and each test starts with neither.
        ProbeHost::ResetInstanceForTests();
    }
    void TearDown() override { engine::Scene::Get().Clear(); }
};

TEST_F(SingletonComponentTest, WithNoneInTheSceneAnObjectNamedAfterTheTypeIsMade) {
    ProbeHost* host = ProbeHost::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject().Name(), "ProbeHost");
    EXPECT_EQ(host->awakenings, 1);
    EXPECT_EQ(ProbeHost::Instance(), host);
    // The object made for the component is the only one, so the second call to Instance created
    // nothing.
    EXPECT_EQ(engine::Scene::Get().LiveObjectCount(), 1u);
}

TEST_F(SingletonComponentTest, OneAlreadyInTheSceneIsFoundNotMade) {
    ProbeHost* placed = engine::GameObject::Create("Launch")->AddComponent<ProbeHost>();
    // Adding the component has already made it the instance, so without this reset the search of
    // the scene would not be exercised.
    ProbeHost::ResetInstanceForTests();  // as if nothing had asked for it yet
    EXPECT_EQ(ProbeHost::Instance(), placed);
    EXPECT_EQ(engine::Scene::Get().LiveObjectCount(), 1u);
}

TEST_F(SingletonComponentTest, ASecondCopyDestroysItselfAndTheFirstStays) {
    ProbeHost* first = engine::GameObject::Create("A")->AddComponent<ProbeHost>();
    engine::LogCapture log;
    ProbeHost* second = engine::GameObject::Create("B")->AddComponent<ProbeHost>();
    EXPECT_TRUE(second->IsDuplicate());
    EXPECT_EQ(second->awakenings, 0);
    // Destruction is only pending here; the object stays readable until EndFrame, so these checks
    // come first.
    EXPECT_TRUE(second->gameObject().PendingDestroy());
    EXPECT_TRUE(log.Contains("has instance destory ProbeHost"));
    engine::Scene::Get().EndFrame();
    EXPECT_EQ(ProbeHost::Instance(), first);
    EXPECT_EQ(first->awakenings, 1);
    EXPECT_EQ(engine::Scene::Get().LiveObjectCount(), 1u);
}

TEST_F(SingletonComponentTest, AfterItsObjectIsDestroyedTheNextReadMakesANewOne) {
    ProbeHost* first = ProbeHost::Instance();
    engine::GameObject::Destroy(&first->gameObject());
    engine::Scene::Get().EndFrame();
    ProbeHost* next = ProbeHost::Instance();
    ASSERT_NE(next, nullptr);
    // Comparing addresses would prove little, since a new object may reuse freed memory.
    EXPECT_FALSE(next->gameObject().PendingDestroy());
    EXPECT_EQ(next->awakenings, 1);
}

}  // namespace
}  // namespace kerbside
