// The reward window on the running game: what it lists for a pack and for a list of its own (in
// order, one row per sprite), a second showing while open, and the player's tap that closes it.
#include <gtest/gtest.h>

#include "game/store/props_base.h"
#include "game/ui/reward_window.h"
#include "tests/game/ui/player_input.h"
#include "tests/game/ui/window_test_support.h"

namespace kerbside::testing {
namespace {

using Rewards = std::vector<RewardWindow::Reward>;

class RewardWindowTest : public WindowTest {
protected:
    RewardWindow& Window() { return RewardWindow::Instance(); }
    // What a player reads: each shown row's sprite and text.
    std::vector<std::pair<std::string, std::string>> Shown() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const PropItemView& item : Window().Items())
            if (item.go->ActiveSelf())
                rows.emplace_back(item.image->SpriteName(), item.text->GetText());
        return rows;
    }
};

TEST_F(RewardWindowTest, ListsWhatWasGivenInOrder) {
    struct Case {
        const char* name;
        Rewards given;
        std::vector<std::pair<std::string, std::string>> shown;
    };
    const Case cases[] = {
        {"the piggy bank's pack", {}, {{"coin", "x200"}, {"sx_01", "x3"}, {"px_01", "x3"}}},
        {"a free gift", {{"coin", 10}}, {{"coin", "x10"}}},
        {"a sprite twice adds up",
         {{"coin", 10}, {"vip_01", 1}, {"coin", 5}},
         {{"coin", "x15"}, {"vip_01", "x1"}}},
    };
    for (const Case& c : cases) {
        if (c.given.empty())
            RewardWindow::ShowRewards(PropPiggyBank());
        else
            RewardWindow::ShowRewards(c.given);
        RunSeconds(0.5f);
        ASSERT_TRUE(Window().IsOpen()) << c.name;
        EXPECT_EQ(Shown(), c.shown) << c.name;
        EXPECT_EQ(Window().Items().front().isCoin, true) << c.name;
    }
}

TEST_F(RewardWindowTest, TooManyRowsAreCutAndLogged) {
    Rewards many;
    for (size_t i = 0; i <= RewardWindow::MAX_REWARDS; ++i)
        many.emplace_back("s" + std::to_string(i), 1);
    engine::LogCapture log;
    RewardWindow::ShowRewards(many);
    EXPECT_EQ(Window().Rewards().size(), RewardWindow::MAX_REWARDS);
    EXPECT_TRUE(log.ContainsPart("more than 8 rewards"));
}

TEST_F(RewardWindowTest, ThePlayersTapClosesItAndHidesTheRows) {
    test::PlayerInput finger(Host());
    RewardWindow::ShowRewards(PropBestValue());
    RunSeconds(0.5f);
    ASSERT_EQ(Shown().size(), 4u);
    finger.TapWidget(ui::Node(&Window().gameObject(), "Root/btnClose"));
    RunSeconds(0.5f);
    EXPECT_FALSE(Window().IsOpen());
    for (const PropItemView& item : Window().Items()) EXPECT_FALSE(item.go->ActiveSelf());
}

}  // namespace
}  // namespace kerbside::testing
