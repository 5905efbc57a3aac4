/*
 * Connects the store wrapper to the game: it hands over the product list, turns store events into
 * messages and grants paid products. A paid transaction arrives in OnRewardUser, which checks
 * product and receipt, calls Grant inside a save batch and returns the result to the wrapper.
 * OnConsumed later removes the receipt, which until then prevents a second grant. OpenWait,
 * CloseWait, Purchase and RestorePurchase maintain the wait state, and Grant reads it to see
 * whether the selling screen handles part of the result.
 */
#include "game/store/my_iap_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/base/send.h"
#include "game/data/content_limits.h"
#include "game/sdk/sdk_bundle.h"
#include "game/store/my_ad_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/prop_mgr.h"
#include "game/store/shop_mgr.h"

namespace kerbside {

void MyIAPManager::Init() {
    // Must come first: InitEvent passes iapList to the store, and before this call the list is
    // empty.
    InitData();
    InitEvent();
}

void MyIAPManager::OpenWait() {
    waitOpen = true;
    // Forgets the product of an earlier wait, since Purchase fills waitingFor only while it is
    // empty.
    waitingFor.clear();
}

void MyIAPManager::CloseWait() {
    waitOpen = false;
    waitingFor.clear();
}

void MyIAPManager::InitData() {
    iapList = IAPCatalogue();
}

std::vector<KestroProduct> MyIAPManager::StoreProducts(const std::vector<IAPData>& list) {
    std::vector<KestroProduct> products;
    products.reserve(list.size());
    // The wrapper gets only the id, the consumable flag and the price text; reward type and amount
    // stay here and are looked up again by id when the transaction arrives.
    for (const IAPData& d : list)
        products.push_back({d.id, d.productType == ProductType::Consumable, d.PriceText()});
    return products;
}

void MyIAPManager::InitEvent() {
    KestroIAPEvents e;
    e.initSucceeded = [] { SDKBundle::TrackCustomEvent("IAP_Init_Success", {}); };
    e.initFailed = [](int attempt, const std::string& error) {
        SDKBundle::TrackCustomEvent("IAP_Init_Failed", {attempt, error});
    };
    e.purchaseStateChanged = [] { Send::SendMsg(SendType::RefreshPurchView); };
    // Pending and failure carry the product after what they carry by contract, so a wait window
    // takes only the outcome of the purchase it waits for.
    e.purchasePending = [](const std::string& id) {
        engine::Log::Info("Purchase deferred: " + id);
        Send::SendMsg(SendType::PurchasePending, Args(id));
    };
    e.purchaseSucceeded = [](const std::string& id) {
        Send::SendMsg(SendType::PurchaseSuccess, Args(id));
    };
    e.purchaseFailed = [](const std::string& id, const std::string& reason) {
        engine::Log::InfoF("Purchase failed: {} ({})", reason, id);
        Send::SendMsg(SendType::PurchaseFail, Args(reason, id));
    };
    // Unlike the other handlers this one returns a value: it tells the wrapper whether the product
    // was granted now, was granted before, was unknown or could not be saved.
    e.rewardUser = [this](const KestroTransaction& t) { return OnRewardUser(t); };
    e.restoreFinished = [](bool ok) { Send::SendMsg(SendType::PurchaseRestoreResult, Args(ok)); };
    e.consumed = [this](const std::string& id) { OnConsumed(id); };
    KestroIAPManager::Instance().Init(StoreProducts(iapList), std::move(e));
}

void MyIAPManager::CheckIAPInit() {
    KestroIAPManager::Instance().CheckInit(StoreProducts(iapList));
}

void MyIAPManager::Purchase(const std::string& productID) {
    engine::Log::Info("Purchase: " + productID);
    // Only the first purchase after OpenWait is noted; another one while the window is open leaves
    // waitingFor alone. It is set before the store is called, so an outcome reported during that
    // call already matches.
    if (waitOpen && waitingFor.empty()) waitingFor = productID;
    KestroIAPManager::Instance().Purchase(productID);
}

void MyIAPManager::RestorePurchase() {
    // RESTORE is no catalogue id, so Grant never takes a restored product for one the open window
    // sold.
    if (waitOpen && waitingFor.empty()) waitingFor = RESTORE;
    KestroIAPManager::Instance().Restore();
}

void MyIAPManager::StartDelivery() {
    KestroIAPManager::Instance().StartDelivery();
}

void MyIAPManager::Update(float unscaledDeltaTime) {
    KestroIAPManager::Instance().Update(unscaledDeltaTime);
}

// The pointer refers into iapList and stays valid only until InitData fills the list again.
const IAPData* MyIAPManager::GetIAPData(const std::string& productID) const {
    for (const IAPData& d : iapList)
        if (d.id == productID) return &d;
    return nullptr;
}

const IAPData* MyIAPManager::FirstOfReward(const std::string& rewardType) const {
    for (const IAPData& d : iapList)
        if (d.rewardType == rewardType) return &d;
    return nullptr;
}

const IAPData* MyIAPManager::LastOfReward(const std::string& rewardType) const {
    const IAPData* found = nullptr;
    // The loop does not stop at a match, so a later row replaces an earlier one; with no match the
    // result stays nullptr.
    for (const IAPData& d : iapList)
        if (d.rewardType == rewardType) found = &d;
    return found;
}

std::vector<std::string> MyIAPManager::GrantedReceipts() const {
    return LocalSave::GetList<std::string>(IAP_GRANTED);
}

GrantResult MyIAPManager::OnRewardUser(const KestroTransaction& t) {
    const IAPData* record = GetIAPData(t.productId);
    if (!record) {
        engine::Log::ErrorF("IAP: {} is for {}, which is no product of the game; nothing granted",
                            t.transactionId, t.productId);
        return GrantResult::Rejected;
    }
    std::vector<std::string> receipts = GrantedReceipts();
    // Compares transaction ids, not product ids, so buying the same coin pack twice grants twice,
    // while one transaction delivered twice grants once.
    if (std::find(receipts.begin(), receipts.end(), t.transactionId) != receipts.end()) {
        engine::Log::InfoF("IAP: {} of {} was granted before; consumed without a second grant",
                           t.transactionId, t.productId);
        return GrantResult::AlreadyGranted;
    }
    // Has to exist before Grant writes anything and last until Commit. If coins and receipt were
    // saved apart, a stop between the two could leave the coins without a receipt, and the
    // transaction would pay again.
    engine::PrefBatch batch;
    Grant(*record);
    receipts.push_back(t.transactionId);
    // New receipts go to the end, so the oldest are dropped: with 256 kept, the new one makes 257
    // and one is erased from the front.
    if (receipts.size() > GRANTED_MAX)
        receipts.erase(receipts.begin(), receipts.end() - GRANTED_MAX);
    LocalSave::SetList(IAP_GRANTED, receipts);
    if (!batch.Commit()) {
        engine::Log::ErrorF("IAP: the grant of {} ({}) could not be saved; it comes again",
                            t.productId, t.transactionId);
        return GrantResult::NotStored;
    }
    engine::Log::InfoF("IAP: granted {} ({})", t.productId, t.transactionId);
    return GrantResult::Granted;
}

void MyIAPManager::OnConsumed(const std::string& transactionId) {
    std::vector<std::string> receipts = GrantedReceipts();
    const auto before = receipts.size();
    std::erase(receipts, transactionId);
    // An id that is not in the list leaves the size unchanged, and the save is not written.
    if (receipts.size() != before) LocalSave::SetList(IAP_GRANTED, receipts);
}

void MyIAPManager::GrantNoAds() {
    // A permanent removal is never lowered to the time-limited one.
    MyAdManager& ads = MyAdManager::Instance();
    if (ads.GetRemoveADType() != RemoveADType::Plus) ads.SetRemoveADType(RemoveADType::NoAds);
    // Runs for a Plus player too: the 30 days are tracked, and LimitNotAD leaves Plus alone when
    // they end. The kind is set before this call because SetLimit sends LimitNotAdMsg, and
    // listeners then read the new kind.
    NoAdsMgr::Instance().SetLimit(30);
}

// Gives what the reward type stands for, then sends the shared messages. It returns nothing and
// does not commit; OnRewardUser does that. soldHere is true only if the open window waits for this
// very id, so a product delivered with no window open, or during a restore, counts as sold
// elsewhere.
void MyIAPManager::Grant(const IAPData& record) {
    const std::string& type = record.rewardType;
    PropMgr& props = PropMgr::Instance();
    ShopMgr& shop = ShopMgr::Instance();
    // The screen that sold it shows the result itself when its wait window waits for it.
    const bool soldHere = waitOpen && waitingFor == record.id;
    if (type == "Gold") {
        // The whole record is passed because the coin amount is in its rewardNum, not in a pack of
        // PropMgr.
        shop.CoinBuySuccess(&record);
    } else if (type == "NoAds") {
        GrantNoAds();
    } else if (type == "NoAdsPlus") {
        // This reward type is the 30 days plus a pack of goods; it does not set the permanent kind
        // Plus, which the "NoAdsMax" branch does.
        GrantNoAds();
        props.AddProps("NoAdsPlus");
    } else if (type == "NoAdsMax") {
        MyAdManager::Instance().SetRemoveADType(RemoveADType::Plus);
    } else if (type == "BestValue") {
        props.AddProps(type);
    } else if (type == "Unlock") {
        props.AddProps(type);
        // Counted here, so a purchase counts whether or not its window is still open.
        shop.SetUnlockLimit(ClampedAdd(shop.UnlockLimit(), 1, 0, limits::MAX_COUNT));
    } else if (type == "FirstCharge") {
        props.AddProps(type);
        shop.SetFirstCharge(record.id);
    } else if (type == "LimitTime") {
        props.AddProps(type);
        shop.ChargeAddBuyNum(record.id);
    } else if (type == "PiggyBank") {
        props.AddProps(type);
        // The piggy bank manager keeps the mark, whether or not its window is open.
        Send::SendMsg(SendType::PiggyBuySuccess);
    } else if (type == "ReviveProp") {
        props.AddProps(type);
        // The pack is added in either case; only the revive itself is left to the screen that sold
        // it.
        if (!soldHere)
            Send::SendMsg(SendType::ReviveEvent, Args(ReviveType::IapProp, PropTypeEnum::Sort));
    } else {
        // Not a failure: OnRewardUser still stores the receipt and returns Granted, so a
        // "ReviveSub" transaction is settled like the others.
        engine::Log::InfoF("IAP: {} ({}) grants nothing", record.id, type);
    }
    // Sent after every grant whatever the type, so a coin pack triggers it too.
    Send::SendMsg(SendType::RemoveAd);
    if ((type == "ReviveProp" || type == "Unlock") && !soldHere)
        Send::SendMsg(SendType::LevelIapTrack, Args(type));
}

}  // namespace kerbside
