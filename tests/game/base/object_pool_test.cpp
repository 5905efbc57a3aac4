/*
 * Runs the object pool and the asset loaders against a small folder of files written for each
 * test. The fixture points the engine's resource store at that folder, empties the scene and
 * builds a new pool; the teardown turns the store back to the default roots. The pool tests follow
 * an object from its first copy through recycling to reuse, while the loader test compares the
 * empty results with the logged lines.
 */
#include "game/base/object_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "game/base/content_key.h"
#include "game/base/local_asset_mgr.h"

namespace kerbside {
namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs from writing into, or deleting,
        // each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("kerbside_pool_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Prefab" / "People");
        std::ofstream(dir / "Prefab" / "People" / "man.json")
            << R"({"name":"man","position":[1,2,3],"rotation":[0,90,0],"children":[{"name":"Body"}]})";
        std::filesystem::create_directories(dir / "refdata");
        std::ofstream(dir / "refdata" / "tiny.tsv") << "c\nID\n1\n";
        // The content key is read once a process, on first use (Init hands over a piece): read it
        // from the shipped resources before the store is pointed at this test's folder.
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
        ContentKey::Piece(0);
        engine::Resources::SetRoots({dir.string()});
        // Anything cached from the shipped folders has to go, or it could be returned in place of
        // this folder's files.
        engine::Resources::ClearCache();
        engine::Scene::Get().Clear();
        // A pool left from an earlier test could still refer to objects of the cleared scene, so
        // it is replaced after the clear and before Init.
        ObjectPool::ResetInstanceForTests();
        ObjectPool::Instance().Init();
    }
    void TearDown() override {
        engine::Scene::Get().Clear();
        // The roots go back before the folder is deleted, so the store is not left pointing at a
        // missing directory.
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
        engine::Resources::ClearCache();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(ObjectPoolTest, CopiesAreNamedAfterTheirTemplateAndComeBackAfterRecycle) {
    ObjectPool& pool = ObjectPool::Instance();
    engine::GameObject* a = pool.Get("People", "man");
    engine::GameObject* b = pool.Get("People", "man");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "man(Clone)");
    EXPECT_EQ(b->Name(), "man(Clone)");
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->transform().Parent(), pool.PoolTrans());
    pool.Recycle(a);
    EXPECT_FALSE(a->ActiveSelf());
    // The free list is looked up by the copy's own name, suffix included, not by the template
    // name.
    EXPECT_EQ(pool.FreeCount("man(Clone)"), 1u);
    engine::GameObject* c = pool.Get("People", "man");
    EXPECT_EQ(c, a);
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_EQ(pool.FreeCount("man(Clone)"), 0u);
}

TEST_F(ObjectPoolTest, ResetPositionZeroesThePlacement) {
    engine::GameObject* kept = ObjectPool::Instance().Get("People", "man");
    // Without the third argument a copy keeps the position written in man.json.
    EXPECT_EQ(kept->transform().LocalPosition(), glm::vec3(1, 2, 3));
    engine::GameObject* reset = ObjectPool::Instance().Get("People", "man", true);
    EXPECT_EQ(reset->transform().LocalPosition(), glm::vec3(0.f));
    EXPECT_NEAR(glm::length(reset->transform().LocalEulerAngles()), 0.f, 1e-4f);
}

TEST_F(ObjectPoolTest, AMissingTemplateIsLoggedAndGivesNothing) {
    engine::LogCapture log;
    EXPECT_EQ(ObjectPool::Instance().Get("Bus", "Bus_1_4"), nullptr);
    EXPECT_TRUE(log.Contains("Failed Load_Prefab from Prefab/Bus/Bus_1_4"));
}

TEST_F(ObjectPoolTest, TheLoadersLogTheirOwnLines) {
    engine::LogCapture log;
    LocalAssetMgr& assets = LocalAssetMgr::Instance();
    bool called = false;
    assets.Load_RefData("nothing", [&](const TextAsset* asset) {
        called = true;
        EXPECT_EQ(asset, nullptr);
    });
    // The callback has already run when the loader returns, and it runs on failure too, with a
    // null asset.
    EXPECT_TRUE(called);
    assets.Load_RefData("tiny", [](const TextAsset* asset) {
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->name, "tiny");
    });
    EXPECT_FALSE(assets.Load_RefJson("LevelMap_1_1").has_value());
    EXPECT_EQ(assets.Load_UI("MenuWindow"), nullptr);
    EXPECT_EQ(assets.Load_UIPrefab("Coin"), nullptr);
    EXPECT_EQ(assets.Load_UISprite("UI", "lock"), nullptr);
    EXPECT_EQ(assets.Load_Music("BGM"), "");
    EXPECT_FALSE(assets.Load_Asset<std::string>("Model", "bus").has_value());
    // One line for each of the seven failed loads; the successful read of tiny adds none.
    EXPECT_EQ(log.Lines().size(), 7u);
    for (const char* line :
         {"Failed Load_RefData from refdata/nothing",
          "Failed Load_RefJson from refjson/LevelMap_1_1",
          "Failed UIPrb_Local from ui/Win_MenuWindow", "Failed Load_UIPrefab from ui/Prefab/Coin",
          "Load_UISprite: sprite = Atlas/UI/lock, failed!", "Failed Load_Music from Sound/BGM",
          "Failed Load_Asset from Model/bus"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

}  // namespace
}  // namespace kerbside
