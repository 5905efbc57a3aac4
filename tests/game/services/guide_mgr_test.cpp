// The tutorial's bookkeeping: a finished script is stored once and announced, the list survives a
// restart, a damaged stored list gives a logged error and a bounded or empty list, and the step
// counter moves only to the next step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/base/send.h"
#include "game/data/local_save.h"
#include "game/services/guide_mgr.h"
#include "tests/support/message_watch.h"

namespace kerbside {
namespace {

class GuideMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        Send::ResetForTests();
        Restart();
    }
    void TearDown() override {
        GuideMgr::ResetInstanceForTests();
        Send::ResetForTests();
    }
    // A new run of the game on the same save.
    static GuideMgr& Restart() {
        GuideMgr::ResetInstanceForTests();
        GuideMgr::Instance().Init();
        return GuideMgr::Instance();
    }
};

TEST_F(GuideMgrTest, AFinishedScriptIsStoredOnceAndAnnounced) {
    test::MessageWatch heard({SendType::RefreshGuide});
    GuideMgr& guides = GuideMgr::Instance();
    EXPECT_TRUE(guides.CanShowSingle(101));
    guides.UpgradeSingle(101);
    guides.UpgradeSingle(101);
    guides.UpgradeSingle(104);
    EXPECT_FALSE(guides.CanShowSingle(101));
    EXPECT_TRUE(guides.CanShowSingle(102));
    EXPECT_EQ(heard.Count(SendType::RefreshGuide), 2);
    EXPECT_EQ(LocalSave::GetString(save_keys::GUIDE_LIST_KEY), "{\"target\":[101,104]}");
    EXPECT_EQ(Restart().List(), (std::vector<int>{101, 104}));
}

TEST_F(GuideMgrTest, ADamagedStoredListIsLoggedAndBounded) {
    struct Case {
        std::string stored;
        size_t kept;
    };
    std::string longList = "{\"target\":[";
    for (int i = 0; i < 500; ++i) longList += (i ? "," : "") + std::to_string(i);
    longList += "]}";
    const Case cases[] = {
        {"not a list", 0}, {"{\"target\":[\"a\"]}", 0}, {longList, GuideMgr::MAX_LIST}};
    for (const Case& c : cases) {
        LocalSave::SetString(save_keys::GUIDE_LIST_KEY, c.stored);
        engine::LogCapture log;
        EXPECT_EQ(Restart().List().size(), c.kept) << c.stored.substr(0, 20);
        EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1) << c.stored.substr(0, 20);
    }
}

TEST_F(GuideMgrTest, TheStepCounterMovesOnlyToTheNextStep) {
    test::MessageWatch heard({SendType::RefreshGuide});
    GuideMgr& guides = GuideMgr::Instance();
    EXPECT_TRUE(guides.CanShowGuide(1));
    guides.UpgradeGuide(2);  // not the next one
    EXPECT_EQ(guides.Id(), 0);
    guides.UpgradeGuide(1);
    EXPECT_EQ(guides.Id(), 1);
    EXPECT_TRUE(guides.IsOver(1));
    EXPECT_FALSE(guides.IsOver(2));
    EXPECT_EQ(heard.Count(SendType::RefreshGuide), 1);
    EXPECT_EQ(Restart().Id(), 1);
}

}  // namespace
}  // namespace kerbside
