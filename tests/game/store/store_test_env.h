#pragma once
// The purchase side of the game without a window or a level: the save in memory, the managers a
// grant reaches (coins, shop, piggy bank, prop stock, ad removal) and the purchase manager on the
// instant store, with the clock fixed at noon of 22 December 2026 (UTC). Restart() starts the
// managers again on the same save and the same store, as a new run of the game would.
#include <gtest/gtest.h>

#include <memory>

#include "engine/store/pref_store.h"
#include "game/base/date_time.h"
#include "game/base/player_mgr.h"
#include "game/base/send.h"
#include "game/data/prop_stock.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/sdk/instant_store_backend.h"
#include "game/sdk/kestro_iap_manager.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_ad_manager.h"
#include "game/store/my_iap_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/prop_mgr.h"
#include "game/store/shop_mgr.h"
#include "tests/support/message_watch.h"

namespace kerbside::test {

class StoreTest : public ::testing::Test {
protected:
    static constexpr int64_t NOON = 1797940800;  // 2026-12-22 12:00:00 UTC

    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        WallClock::SetFixed(NOON);
        WallClock::SetZoneOffset(0);
        store = std::make_shared<InstantStoreBackend>();
        Start();
    }
    void TearDown() override {
        Forget();
        WallClock::Reset();
    }

    // The managers start as the game starts them: the store hands purchases over at the end.
    void Start(bool deliver = true) {
        Forget();
        KestroIAPManager::SetBackend(store);
        watch = std::make_unique<MessageWatch>(std::initializer_list<SendType>{
            SendType::PurchaseSuccess, SendType::PurchaseFail, SendType::PurchasePending,
            SendType::PurchaseRestoreResult, SendType::RemoveAd, SendType::IapUseUnlock,
            SendType::ReviveEvent, SendType::PiggyBuySuccess, SendType::MainBottomRefresh,
            SendType::LevelIapTrack, SendType::RefreshPurchView, SendType::LimitTimeMsg});
        CurrencyMgr::Instance().Init();
        ShopMgr::Instance().Init();
        PiggyBankMgr::Instance().Init();
        PropStock::Instance().Load();
        MyIAPManager::Instance().Init();
        if (deliver) MyIAPManager::Instance().StartDelivery();
    }
    void Restart(bool deliver = true) { Start(deliver); }
    void Forget() {
        watch.reset();
        Send::ResetForTests();
        for (void (*reset)() :
             {&CurrencyMgr::ResetInstanceForTests, &ShopMgr::ResetInstanceForTests,
              &PiggyBankMgr::ResetInstanceForTests, &PropStock::ResetInstanceForTests,
              &MyIAPManager::ResetInstanceForTests, &KestroIAPManager::ResetInstanceForTests,
              &MyAdManager::ResetInstanceForTests, &NoAdsMgr::ResetInstanceForTests,
              &PropMgr::ResetInstanceForTests, &PlayerMgr::ResetInstanceForTests})
            reset();
        KestroIAPManager::SetBackend(nullptr);
    }

    void Buy(const std::string& id) { MyIAPManager::Instance().Purchase(id); }
    int Gold() const { return CurrencyMgr::Instance().Gold(); }
    static int Stock(PropTypeEnum type) { return PropStock::Instance().Get(type); }
    int Heard(SendType type) const { return watch->Count(type); }

    std::shared_ptr<InstantStoreBackend> store;
    std::unique_ptr<MessageWatch> watch;
};

}  // namespace kerbside::test
