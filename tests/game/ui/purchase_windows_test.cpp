// Buying in the desktop window, headless, by taps: the store's dialog over the game (game time
// stands still under it), each of its answers, its list of pending payments, and the wait window
// that takes only its own purchase's outcome and calls its screen back exactly once.
#include <gtest/gtest.h>

#include "engine/core/frame_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/store_dialog_window.h"
#include "game/ui/window_helpers.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::test {
namespace {

class PurchaseWindowsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartGame([](HostOptions& o) { o.storeAnswer = StoreAnswer::Ask; });
        RunSeconds(1.f);
    }
    // Opens the wait and buys, as a selling screen does.
    void Sell(const std::string& id) {
        IAPWaitWindow::ShowWindow([this](bool ok) { outcomes.push_back(ok); });
        MyIAPManager::Instance().Purchase(id);
        Frame();  // the store answers on its next update: here, it asks
    }
    StoreDialogWindow& Dialog() { return *StoreDialogWindow::Instance(); }
    // A tap at the middle of a widget, as a player's finger lands.
    void Tap(engine::GameObject& root, const std::string& path) {
        engine::UiSystem::Get().ForceLayout();
        engine::GameObject* node = ui::Node(&root, path);
        ASSERT_NE(node, nullptr) << path;
        const glm::vec3 at = ui::ScreenCentre(node);
        engine::UiSystem::Get().Tap({at.x, at.y});
        Frame();
    }
    void Settle() { RunSeconds(0.5f); }
    int Gold() const { return CurrencyMgr::Instance().Gold(); }

    std::vector<bool> outcomes;
};

TEST_F(PurchaseWindowsTest, ABuyInTheDialogGrantsAndTheGameStandsStillWhileItShows) {
    Sell("busgold2");
    ASSERT_TRUE(Dialog().hasOpen);
    EXPECT_EQ(Dialog().Request().productId, "busgold2");
    EXPECT_EQ(engine::Clock().TimeHolds(), 1);
    const double gameTime = engine::Clock().Time();
    RunSeconds(0.5f);
    EXPECT_EQ(engine::Clock().Time(), gameTime) << "game time runs under the store's dialog";
    Settle();
    Tap(Dialog().gameObject(), "BG/btnBuy");
    EXPECT_EQ(Gold(), 120 + 700);
    EXPECT_FALSE(Dialog().hasOpen);
    EXPECT_EQ(engine::Clock().TimeHolds(), 0);
    IAPWaitWindow& wait = IAPWaitWindow::Instance();
    EXPECT_EQ(wait.ShownText(), "Purchase Success");
    Settle();
    Tap(wait.gameObject(), "BG/btnClose");
    Settle();
    EXPECT_FALSE(wait.IsOpen());
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(PurchaseWindowsTest, PayLaterLeavesAPendingPaymentThatTheDialogsListPays) {
    Sell("busgold1");
    Settle();
    Tap(Dialog().gameObject(), "BG/btnLater");
    IAPWaitWindow& wait = IAPWaitWindow::Instance();
    EXPECT_EQ(wait.ShownText(),
              "Transaction submitted and waiting for processing, the reward will be get a few "
              "minutes after payment");
    EXPECT_TRUE(wait.CanClose());
    Settle();
    Tap(wait.gameObject(), "BG/btnClose");
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Gold(), 120);
    // The next purchase's dialog lists the payment; paying it grants it at once.
    Sell("busunlock");
    ASSERT_EQ(Dialog().Request().pending.size(), 1u);
    Settle();
    Tap(Dialog().gameObject(), "BG/Pending/Row0/btnPay");
    EXPECT_EQ(Gold(), 270);
    EXPECT_TRUE(Dialog().Request().pending.empty());
    // That success was another purchase's: the wait window still waits for its own.
    EXPECT_EQ(wait.ShownText(), "Please wait...");
    Tap(Dialog().gameObject(), "BG/btnCancel");
    EXPECT_EQ(wait.ShownText(), "Purchase Fail");
}

TEST_F(PurchaseWindowsTest, DeclineAndCancelGrantNothing) {
    for (const char* button : {"BG/btnDecline", "BG/btnCancel"}) {
        Sell("busbestvalue");
        Settle();
        Tap(Dialog().gameObject(), button);
        EXPECT_EQ(IAPWaitWindow::Instance().ShownText(), "Purchase Fail") << button;
        IAPWaitWindow::Instance().OnCloseTap();
        Settle();
    }
    EXPECT_EQ(Gold(), 120);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
}

TEST_F(PurchaseWindowsTest, ADialogClosedUnansweredCancelsItsPurchase) {
    Sell("busgold1");
    Settle();
    WindowMgr::Instance().CloseWindow("StoreDialogWindow");
    Settle();
    EXPECT_EQ(IAPWaitWindow::Instance().ShownText(), "Purchase Fail");
    EXPECT_EQ(engine::Clock().TimeHolds(), 0);
    // The store takes the next purchase.
    MyIAPManager::Instance().Purchase("busgold1");
    Frame();
    EXPECT_TRUE(Dialog().hasOpen);
}

TEST_F(PurchaseWindowsTest, TheWaitWindowTakesOnlyItsOwnPurchase) {
    Sell("busgold1");
    IAPWaitWindow& wait = IAPWaitWindow::Instance();
    Send::SendMsg(SendType::PurchaseSuccess, Args(std::string("busgold3")));
    Send::SendMsg(SendType::PurchaseFail, Args(std::string("declined"), std::string("busgold3")));
    Send::SendMsg(SendType::PurchasePending, Args(std::string("busgold3")));
    Send::SendMsg(SendType::PurchaseRestoreResult, Args(true));
    EXPECT_EQ(wait.ShownText(), "Please wait...");
    EXPECT_FALSE(wait.CanClose());
    Send::SendMsg(SendType::PurchaseSuccess, Args(std::string("busgold1")));
    EXPECT_EQ(wait.ShownText(), "Purchase Success");
}

TEST_F(PurchaseWindowsTest, TheScreenHearsTheOutcomeOnceWhateverClosesTheWait) {
    // A second wait ends the first with false; the first purchase's answer is not its.
    Sell("busgold1");
    IAPWaitWindow::ShowWindow([this](bool ok) { outcomes.push_back(ok); });
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    Settle();
    Tap(Dialog().gameObject(), "BG/btnCancel");
    EXPECT_EQ(IAPWaitWindow::Instance().ShownText(), "Please wait...");
    MyIAPManager::Instance().Purchase("busgold2");
    Frame();
    EXPECT_EQ(MyIAPManager::Instance().WaitingFor(), "busgold2");
    // Closed by the window system, after its success: true, once.
    Settle();
    Tap(Dialog().gameObject(), "BG/btnBuy");
    WindowMgr::Instance().CloseWindow("IAPWaitWindow");
    IAPWaitWindow::Instance().OnCloseTap();
    Settle();
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
    EXPECT_FALSE(MyIAPManager::Instance().WaitOpen());
}

TEST_F(PurchaseWindowsTest, APurchaseThatNeverAnswersGetsACloseButtonAfterFiveSeconds) {
    Sell("busgold1");  // the dialog stays unanswered; the wait counts real time
    IAPWaitWindow& wait = IAPWaitWindow::Instance();
    RunSeconds(4.5f);  // the 5 s start once the window has opened (0.22 s)
    EXPECT_FALSE(wait.CanClose());
    RunSeconds(1.f);
    EXPECT_TRUE(wait.CanClose());
    wait.OnCloseTap();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

}  // namespace
}  // namespace kerbside::test
