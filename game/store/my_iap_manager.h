#pragma once
// The purchase manager: the catalogue, the store wrapper's eight events, and the grant of every
// product exactly once.
//
// A grant runs in one batch of the save (engine::PrefBatch): what the product gives (coins,
// props, spot unlocks, ad removal, the piggy bank's mark, the daily count of spot purchases) and
// the transaction's receipt in "IAP_GRANTED" are committed together, before the success event.
// Everything a grant does is kept by managers that run whether or not a window is open or a level
// is loaded; windows only show the result. The receipt is dropped once the store has consumed the
// transaction. A transaction whose receipt is there is consumed without a grant; a product the
// catalogue does not know grants nothing. "ReviveSub" and "Props" stay in the catalogue and grant
// nothing (no screen sells them).
//
// Paid purchases are handed over only after StartDelivery (the game has reached its main state):
// the managers a grant reaches all start before that.
#include <optional>
#include <string>
#include <vector>

#include "game/base/singleton.h"
#include "game/data/local_save.h"
#include "game/sdk/kestro_iap_manager.h"
#include "game/store/iap_data.h"

namespace kerbside {

class MyIAPManager : public Singleton<MyIAPManager> {
public:
    static constexpr const char* IAP_GRANTED = save_keys::IAP_GRANTED;
    // Receipts kept at most (a store that never confirms consumption cannot grow the save).
    static constexpr size_t GRANTED_MAX = 256;

    // Builds the catalogue, subscribes to the wrapper's events and starts the store.
    void Init();
    void InitData();
    // Starts the store again when it is not ready; every selling screen calls it when it opens.
    void CheckIAPInit();
    void Purchase(const std::string& productID);
    void RestorePurchase();
    // Paid purchases may be granted from now on (Launch calls it once the game reached Main).
    void StartDelivery();
    void Update(float unscaledDeltaTime);

    // The catalogue record of a product, or nullptr.
    const IAPData* GetIAPData(const std::string& productID) const;
    const std::vector<IAPData>& GetIAPList() const { return iapList; }
    // The first (or last) product with that reward type, or nullptr.
    const IAPData* FirstOfReward(const std::string& rewardType) const;
    const IAPData* LastOfReward(const std::string& rewardType) const;

    // The purchase wait window opens before the purchase it waits for: the next Purchase (or
    // RestorePurchase) while it is open and waits for nothing yet is the one it waits for. A grant
    // of that product leaves the revive and the level's analytics to the screen that sold it.
    static constexpr const char* RESTORE = "#restore";
    void OpenWait();
    void CloseWait();
    bool WaitOpen() const { return waitOpen; }
    // The product the open wait window waits for, RESTORE, or "" (none yet, or closed).
    const std::string& WaitingFor() const { return waitingFor; }

    // Receipts of granted transactions the store has not yet confirmed consumed.
    std::vector<std::string> GrantedReceipts() const;

    // The grant of a handed-over transaction (the wrapper's reward event).
    GrantResult OnRewardUser(const KestroTransaction& transaction);

private:
    void InitEvent();
    void Grant(const IAPData& record);
    void GrantNoAds();
    void OnConsumed(const std::string& transactionId);
    static std::vector<KestroProduct> StoreProducts(const std::vector<IAPData>& list);

    std::vector<IAPData> iapList;
    bool waitOpen = false;
    std::string waitingFor;
};

}  // namespace kerbside
