// Purchases from the store to the save: every product grants what the catalogue says, once; the
// reward comes before the success and the consume after; a transaction handed over again, a
// deferred payment completed after a restart, a refused or unknown purchase, a restore.
#include "game/store/my_iap_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/ref_piggy_bank.h"
#include "game/sdk/sdk_bundle.h"
#include "tests/game/base/counting_store.h"
#include "tests/game/store/store_test_env.h"

namespace kerbside::test {
namespace {

// One reward on the piggy bank's ladder, not yet claimed: buying the pig does not end the cycle.
class MyIAPManagerTest : public StoreTest {
protected:
    // The ladder is filled before StoreTest::SetUp(), because that call already starts
    // PiggyBankMgr and hands purchases over.
    void SetUp() override {
        RefPiggyBank::cacheMap.Clear();
        RefPiggyBank hammer;
        hammer.id = 1;
        hammer.winVal = 3;
        hammer.propType = "Hammer";
        RefPiggyBank::cacheMap.Set(1, hammer);
        StoreTest::SetUp();
    }
    // The managers go first and the ladder last, the reverse of SetUp(). The map is static, so a
    // reward left in it would reach the next test.
    void TearDown() override {
        StoreTest::TearDown();
        RefPiggyBank::cacheMap.Clear();
    }
};

// What one purchase must change on a new save. The coins come on top of the starting 120;
// piggyMarks is both the number of PiggyBuySuccess messages and the flag for the pig's mark. For
// example, busunlock gives 3 held unlocks and raises the shop's unlock count by 1.
struct Grant {
    const char* id;
    int coins, vip, refesh, sort, heldUnlocks;
    RemoveADType removal;
    int reviveEvents, piggyMarks, unlockCount;
};

// Buys every product on its own new save, then starts the managers again to see that the grant is
// neither lost nor repeated.
TEST_F(MyIAPManagerTest, EveryProductGrantsWhatTheCatalogueSaysOnce) {
    using R = RemoveADType;
    const Grant grants[] = {
        {"busnoads30", 0, 0, 0, 0, 0, R::NoAds, 0, 0, 0},
        {"busnoads30plus", 250, 3, 5, 2, 0, R::NoAds, 0, 0, 0},
        {"busreviveprop", 350, 1, 1, 1, 0, R::None, 1, 0, 0},
        {"busrevivesub", 0, 0, 0, 0, 0, R::None, 0, 0, 0},
        {"busunlock", 0, 0, 0, 0, 3, R::None, 0, 0, 1},
        {"busprops", 0, 0, 0, 0, 0, R::None, 0, 0, 0},
        {"busgold1", 150, 0, 0, 0, 0, R::None, 0, 0, 0},
        {"busgold2", 700, 0, 0, 0, 0, R::None, 0, 0, 0},
        {"busgold3", 1800, 0, 0, 0, 0, R::None, 0, 0, 0},
        {"busgold4", 4000, 0, 0, 0, 0, R::None, 0, 0, 0},
        {"busgold5", 8000, 0, 0, 0, 0, R::None, 0, 0, 0},
        {"busgold6", 18000, 0, 0, 0, 0, R::None, 0, 0, 0},
        {"buspiggybank", 200, 0, 3, 3, 0, R::None, 0, 1, 0},
        {"busbestvalue", 1000, 10, 10, 10, 0, R::None, 0, 0, 0},
        {"busnoads30sale", 0, 0, 0, 0, 0, R::NoAds, 0, 0, 0},
        {"busnoads30plussale", 250, 3, 5, 2, 0, R::NoAds, 0, 0, 0},
        {"busfirstcharge2", 300, 3, 3, 3, 0, R::None, 0, 0, 0},
        {"buslimittime1", 150, 3, 3, 3, 0, R::None, 0, 0, 0},
    };
    // The loop pairs rows and products by index, so a product without a row has to stop the test
    // here.
    ASSERT_EQ(std::size(grants), IAPCatalogue().size());
    for (size_t i = 0; i < std::size(grants); ++i) {
        const Grant& g = grants[i];
        SCOPED_TRACE(g.id);
        ASSERT_EQ(IAPCatalogue()[i].id, g.id) << "the catalogue's order";
        // Called by hand to give this product an empty save and a new store. The first pass undoes
        // the runner's own SetUp(), and the runner's TearDown() closes the last pass.
        TearDown();
        SetUp();
        Buy(g.id);
        EXPECT_EQ(Gold(), 120 + g.coins);
        EXPECT_EQ(Stock(PropTypeEnum::VIP), g.vip);
        EXPECT_EQ(Stock(PropTypeEnum::Refesh), g.refesh);
        EXPECT_EQ(Stock(PropTypeEnum::Sort), g.sort);
        EXPECT_EQ(PropStock::Instance().HeldUnlocks(), g.heldUnlocks);
        EXPECT_EQ(MyAdManager::Instance().GetRemoveADType(), g.removal);
        EXPECT_EQ(Heard(SendType::ReviveEvent), g.reviveEvents);
        EXPECT_EQ(Heard(SendType::PiggyBuySuccess), g.piggyMarks);
        // The mark survives the purchase only because the fixture's hammer reward is still
        // unclaimed; a complete cycle would clear the list.
        EXPECT_EQ(PiggyBankMgr::Instance().RewardGets(),
                  g.piggyMarks ? std::vector<int>{PiggyBankMgr::PIG_ID} : std::vector<int>{});
        EXPECT_EQ(ShopMgr::Instance().UnlockLimit(), g.unlockCount);
        // One message for the purchase, not one for each of the 3 unlocks.
        EXPECT_EQ(Heard(SendType::IapUseUnlock), g.heldUnlocks ? 1 : 0);
        EXPECT_EQ(Heard(SendType::PurchaseSuccess), 1);
        // RemoveAd is sent for every product, also where the removal stays None, so hearing it
        // does not mean that adverts were removed.
        EXPECT_EQ(Heard(SendType::RemoveAd), 1);
        EXPECT_EQ(store->CountIn(LedgerState::Consumed), 1);
        // A receipt is kept only between the grant and the consume.
        EXPECT_TRUE(MyIAPManager::Instance().GrantedReceipts().empty());
        // And it stays granted once, across a restart.
        Restart();
        // Restart() keeps the save and the store. A second grant would show here: busgold1 would
        // leave 420 coins instead of 270.
        EXPECT_EQ(Gold(), 120 + g.coins);
        EXPECT_EQ(Stock(PropTypeEnum::VIP), g.vip);
    }
}

TEST_F(MyIAPManagerTest, PacksAndLimitsThatTheGrantKeeps) {
    Buy("busgold2");
    Buy("busfirstcharge2");
    Buy("buslimittime1");
    Buy("busnoads30");
    const ShopMgr& shop = ShopMgr::Instance();
    EXPECT_FALSE(shop.CheckFirstCharge("busgold2"));
    EXPECT_FALSE(shop.CheckFirstCharge("busfirstcharge2"));
    // True as long as the product has not been bought, whatever other coin packs were.
    EXPECT_TRUE(shop.CheckFirstCharge("busgold3"));
    // Of the four products bought, only the limited-time offer leaves a charge record.
    ASSERT_EQ(shop.Charges().size(), 1u);
    EXPECT_EQ(shop.Charges()[0].IapID, "buslimittime1");
    EXPECT_EQ(shop.Charges()[0].BuyNum, 1);
    EXPECT_EQ(shop.Charges()[0].BuyTime, NOON);
    // 30 days of removal from now.
    EXPECT_EQ(LocalSave::GetLong(save_keys::REMOVE_AD_TIME_KEY), NOON + 30 * 86400);
    // The type is stored as its name, not as a number.
    EXPECT_EQ(LocalSave::GetString(save_keys::REMOVE_AD_TYPE), "NoAds");
    // A coin pack bought again stays one entry of the first purchases.
    Buy("busgold2");
    EXPECT_EQ(std::count(shop.FirstCharges().begin(), shop.FirstCharges().end(), "busgold2"), 1);
    // 1970 in total: busnoads30 adds no coins, and the second busgold2 pays the same 700 as the
    // first.
    EXPECT_EQ(Gold(), 120 + 700 + 300 + 150 + 700);
}

// The checks sit inside the callbacks because the state they look at exists only during the
// purchase. Once Buy() returns, the receipt is gone and the store has consumed.
TEST_F(MyIAPManagerTest, TheRewardComesBeforeTheSuccessAndTheStoreConsumesAfter) {
    std::vector<std::string> order;
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, 1, [&](const MsgArgs&) {
                          order.push_back("coins");
                          EXPECT_EQ(store->CountIn(LedgerState::Consumed), 0);
                      }));
    Send::RegisterMsg(SendType::PurchaseSuccess, BroadcastCallBack(this, 2, [&](const MsgArgs& a) {
                          order.push_back("success " + MsgArg<std::string>(a, 0));
                          // The grant and its receipt are stored; the store has not consumed yet.
                          EXPECT_EQ(MyIAPManager::Instance().GrantedReceipts(),
                                    std::vector<std::string>{"instant-1"});
                          EXPECT_EQ(store->CountIn(LedgerState::Purchased), 1);
                      }));
    Buy("busgold1");
    // Comparing the whole list also shows that neither message was sent twice.
    EXPECT_EQ(order, (std::vector<std::string>{"coins", "success busgold1"}));
    EXPECT_EQ(store->CountIn(LedgerState::Consumed), 1);
    EXPECT_TRUE(MyIAPManager::Instance().GrantedReceipts().empty());
}

TEST_F(MyIAPManagerTest, ATransactionHandedOverAgainIsConsumedWithoutASecondGrant) {
    // The game dies after the grant's batch, before the store heard the consume.
    store->loseConsume = true;
    Buy("busbestvalue");
    EXPECT_EQ(Gold(), 1120);
    // Without the consume the store still counts the transaction as purchased, which is why it
    // hands it over again at the next start.
    EXPECT_EQ(store->CountIn(LedgerState::Purchased), 1);
    // Cleared before the restart, so that the consume following the repeated handover reaches the
    // store.
    store->loseConsume = false;
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(Gold(), 1120);
    EXPECT_EQ(Stock(PropTypeEnum::VIP), 10);
    // Restart() makes a new MessageWatch, so this counts the second run alone.
    EXPECT_EQ(Heard(SendType::PurchaseSuccess), 0);  // consumed silently
    EXPECT_EQ(store->CountIn(LedgerState::Consumed), 1);
    EXPECT_TRUE(log.ContainsPart("was granted before"));
    EXPECT_TRUE(MyIAPManager::Instance().GrantedReceipts().empty());
    // The same transaction twice in one run is offered once.
    store->Redeliver("instant-1");
    EXPECT_EQ(Gold(), 1120);
}

// Three restarts follow one deferred purchase: the first is told to wait again, the second grants,
// the third finds nothing left to grant.
TEST_F(MyIAPManagerTest, APendingPaymentIsGrantedAtALaterStartUnlessThatStartSaysLaterAgain) {
    store->answer = StoreAnswer::Later;
    {
        engine::LogCapture log;
        Buy("busgold3");
        EXPECT_TRUE(log.Contains("Purchase deferred: busgold3"));
    }
    EXPECT_EQ(Heard(SendType::PurchasePending), 1);
    EXPECT_EQ(watch->Of(SendType::PurchasePending)[0].size(), 1u);
    EXPECT_EQ(Gold(), 120);
    Restart();  // the store still says "later"
    EXPECT_EQ(Gold(), 120);
    EXPECT_EQ(store->CountIn(LedgerState::Pending), 1);
    store->answer = StoreAnswer::Buy;
    Restart();
    // 120 + 1800, paid without another Buy() in this run.
    EXPECT_EQ(Gold(), 1920);
    EXPECT_EQ(Heard(SendType::PurchaseSuccess), 1);
    EXPECT_EQ(store->CountIn(LedgerState::Consumed), 1);
    Restart();
    EXPECT_EQ(Gold(), 1920);
}

TEST_F(MyIAPManagerTest, APendingPaymentCompletedWhileTheGameRunsIsGrantedOnce) {
    store->answer = StoreAnswer::Later;
    Buy("busgold1");
    store->CompletePending();
    EXPECT_EQ(Gold(), 270);
    // The payment is already granted and consumed, so completing again must leave 270 and not 420.
    store->CompletePending();
    EXPECT_EQ(Gold(), 270);
}

TEST_F(MyIAPManagerTest, RefusedPurchasesGrantNothing) {
    for (StoreAnswer answer : {StoreAnswer::Decline, StoreAnswer::Cancel}) {
        store->answer = answer;
        Buy("busgold6");
    }
    EXPECT_EQ(Gold(), 120);
    // One failure for each of the two answers: a purchase the player cancels is reported in the
    // same way as a declined one.
    EXPECT_EQ(Heard(SendType::PurchaseFail), 2);
    EXPECT_EQ(Heard(SendType::PurchaseSuccess), 0);
    EXPECT_EQ(Heard(SendType::RemoveAd), 0);
    // The failure carries its reason, then the product.
    EXPECT_EQ(MsgArg<std::string>(watch->Of(SendType::PurchaseFail)[0], 1), "busgold6");
    // A store that cannot be reached fails the purchase too.
    store->answer = StoreAnswer::Unavailable;
    // The restart also starts the message counts from zero. The single failure expected below is
    // therefore the purchase's own; a store that fails to start sends no PurchaseFail.
    Restart();
    Buy("busgold6");
    EXPECT_EQ(Heard(SendType::PurchaseFail), 1);
    EXPECT_EQ(Gold(), 120);
}

TEST_F(MyIAPManagerTest, AProductTheGameDoesNotKnowGrantsNothingAndStaysWithTheStore) {
    store->AddPaid("busgold99");
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(Gold(), 120);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    // The failure is announced although nobody asked for a purchase in this run; the product came
    // from the store's handover.
    EXPECT_EQ(Heard(SendType::PurchaseFail), 1);
    EXPECT_EQ(store->CountIn(LedgerState::Purchased), 1);  // the store may refund it
}

TEST_F(MyIAPManagerTest, ARestoreReplaysNothingAlreadyGranted) {
    Buy("busgold1");
    // busgold1 is already consumed while busgold2 stays purchased, so the restore meets one
    // transaction of each kind.
    store->loseConsume = true;
    Buy("busgold2");
    MyIAPManager::Instance().RestorePurchase();
    EXPECT_EQ(Gold(), 120 + 150 + 700);
    ASSERT_EQ(Heard(SendType::PurchaseRestoreResult), 1);
    EXPECT_TRUE(MsgArg<bool>(watch->Of(SendType::PurchaseRestoreResult)[0], 0));
    store->restoreOk = false;
    MyIAPManager::Instance().RestorePurchase();
    // Index 1 is the second restore. A failed restore still sends its result, with false in it.
    EXPECT_FALSE(MsgArg<bool>(watch->Of(SendType::PurchaseRestoreResult)[1], 0));
}

TEST_F(MyIAPManagerTest, NothingIsHandedOverBeforeTheGameHasStarted) {
    store->AddPaid("busgold1");
    // Stops short of StartDelivery(), so the managers are running but the paid transaction waits
    // in the store.
    Restart(/*deliver=*/false);
    EXPECT_EQ(Gold(), 120);
    MyIAPManager::Instance().StartDelivery();
    EXPECT_EQ(Gold(), 270);
    // Starting the delivery twice must not hand the transaction over twice.
    MyIAPManager::Instance().StartDelivery();
    EXPECT_EQ(Gold(), 270);
}

TEST_F(MyIAPManagerTest, AGrantTheSaveRefusesIsNotConsumedAndComesAgain) {
    engine::SetPrefs(std::make_unique<RefusingBatchStore>());
    // The managers are started again so that they work on the refusing preferences, not on what
    // they loaded from the old ones.
    Restart();
    engine::LogCapture log;
    Buy("busgold1");
    EXPECT_EQ(Heard(SendType::PurchaseSuccess), 0);
    EXPECT_EQ(Heard(SendType::PurchaseFail), 1);
    // Grant and consume go together: a purchase that could not be saved stays purchased, so the
    // store can offer it again at a later start.
    EXPECT_EQ(store->CountIn(LedgerState::Purchased), 1);
    EXPECT_TRUE(log.ContainsPart("could not be saved"));
}

TEST_F(MyIAPManagerTest, TheScreenWhoseWaitWindowWaitsForThePurchaseKeepsTheReviveAndItsReport) {
    MyIAPManager& iap = MyIAPManager::Instance();
    // With a wait open, the manager notes the product in WaitingFor() and sends neither the revive
    // nor the level report; both are left to the waiting screen.
    iap.OpenWait();
    Buy("busreviveprop");
    EXPECT_EQ(iap.WaitingFor(), "busreviveprop");
    EXPECT_EQ(Heard(SendType::ReviveEvent), 0);
    EXPECT_EQ(Heard(SendType::LevelIapTrack), 0);
    iap.CloseWait();
    // The same purchase arriving with no wait open for it (a deferred one) revives by itself.
    Buy("busreviveprop");
    // Exactly one, so the revive held back during the first purchase was not sent late. The lines
    // below read this first message.
    ASSERT_EQ(Heard(SendType::ReviveEvent), 1);
    EXPECT_EQ(MsgArg<ReviveType>(watch->Of(SendType::ReviveEvent)[0], 0), ReviveType::IapProp);
    EXPECT_EQ(MsgArg<PropTypeEnum>(watch->Of(SendType::ReviveEvent)[0], 1), PropTypeEnum::Sort);
    ASSERT_EQ(Heard(SendType::LevelIapTrack), 1);
    // The report carries its own name, not the product's id.
    EXPECT_EQ(MsgArg<std::string>(watch->Of(SendType::LevelIapTrack)[0], 0), "ReviveProp");
}

TEST_F(MyIAPManagerTest, APermanentRemovalIsNeverLoweredByATimedOne) {
    // Plus stands for the permanent removal here; both products bought next would set the timed
    // NoAds on a new save.
    MyAdManager::Instance().SetRemoveADType(RemoveADType::Plus);
    Buy("busnoads30");
    Buy("busnoads30plus");
    EXPECT_EQ(MyAdManager::Instance().GetRemoveADType(), RemoveADType::Plus);
    // 120 + 250: the removal is kept as it was, but the coins of busnoads30plus are still paid.
    EXPECT_EQ(Gold(), 370);  // the pack still comes with it
}

TEST_F(MyIAPManagerTest, TheBoughtPigIsMarkedOnceAndClosesACompleteCycle) {
    PiggyBankMgr& piggy = PiggyBankMgr::Instance();
    piggy.WinStreakSet(10);
    Buy("buspiggybank");
    // The second pig pays its coins again but adds no second mark.
    Buy("buspiggybank");
    EXPECT_EQ(piggy.RewardGets(), std::vector<int>{PiggyBankMgr::PIG_ID});
    EXPECT_EQ(piggy.WinStreak(), 10);  // the hammer is not claimed yet
    // With every reward claimed, the pig bought closes the cycle.
    piggy.SetRewardGet({1});
    Buy("buspiggybank");
    // Closing the cycle resets the win streak and empties the list of claimed rewards, including
    // the pig's own mark.
    EXPECT_EQ(piggy.WinStreak(), 0);
    EXPECT_TRUE(piggy.RewardGets().empty());
    // 120 + 3 * 200: every one of the three purchases pays, whether or not it changes the cycle.
    EXPECT_EQ(Gold(), 720);
}

TEST_F(MyIAPManagerTest, TheStoresStartIsReportedToTheAnalytics) {
    auto events = std::make_shared<MemoryAnalyticsBackend>();
    // SetUp() has already started the store without this backend, so the first event recorded is
    // that of the restart below.
    SDKBundle::SetBackend(events);
    Restart();
    // Set before the restart, because the store's start is what has to fail.
    store->answer = StoreAnswer::Unavailable;
    Restart();
    MyIAPManager::Instance().CheckIAPInit();  // a selling screen retries
    // The backend is shared by the whole program and is taken off again for the tests that follow.
    // The local pointer keeps the recorded events readable.
    SDKBundle::SetBackend(nullptr);
    EXPECT_EQ(
        events->Identifiers(),
        (std::vector<std::string>{"IAP_Init_Success", "IAP_Init_Failed:3:the store is unavailable",
                                  "IAP_Init_Failed:4:the store is unavailable"}));
}

}  // namespace
}  // namespace kerbside::test
