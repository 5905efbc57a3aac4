#pragma once
// The store wrapper of the publisher's bundle: the game's one door to a store. The game starts it
// with its catalogue, asks it to buy and restore, and hears eight events back.
//
// Every purchase is granted exactly once
// ---------------------------------------
// A store hands a paid purchase over, and keeps handing it over (at each start, on restore) until
// it is told the purchase was consumed. The game may die at any moment in between. So:
//   1. The store records the payment (its ledger) before anything is granted.
//   2. The wrapper raises the reward event with the transaction. The game stores the grant and the
//      transaction's "granted" receipt in ONE batch of its save (engine::PrefBatch) and answers
//      Granted only once that batch is committed.
//   3. Then the success event; then the store consumes the transaction (its ledger marks it), and
//      the game drops the receipt.
// A transaction handed over again (the game died after 2, before 3 reached the ledger) finds its
// receipt: the game answers AlreadyGranted and it is consumed without a second grant. A grant
// that could not be stored leaves the transaction unconsumed: it comes again at the next start.
// Nothing is handed over before StartDelivery, which the game calls once it has fully started
// (every manager that a grant reaches is up). An unknown product is logged and never consumed,
// so the store can refund it; the same transaction is offered at most once per run.
//
// Events and the order the game relies on: the reward event before the success event, once per
// purchase; a failure raises only the failure event; a deferred payment raises the pending event
// and later (this run or after a restart) the reward and success events.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/base/singleton.h"
#include "game/sdk/store_backend.h"

namespace kerbside {

// How the game took a purchase it was handed.
enum class GrantResult {
    Granted,         // stored with its receipt: consume it
    AlreadyGranted,  // its receipt was there: consume it, grant nothing
    Rejected,        // a product the game does not know: leave it to the store
    NotStored,       // the save refused the grant: leave it, it comes again
};

struct KestroIAPEvents {
    std::function<void()> initSucceeded;
    std::function<void(int attempt, const std::string& error)> initFailed;
    std::function<void()> purchaseStateChanged;
    std::function<void(const std::string& productId)> purchasePending;
    std::function<void(const std::string& productId)> purchaseSucceeded;
    std::function<void(const std::string& productId, const std::string& reason)> purchaseFailed;
    std::function<GrantResult(const KestroTransaction& transaction)> rewardUser;
    std::function<void(bool ok)> restoreFinished;
    // The store has forgotten a granted transaction (the receipt may go).
    std::function<void(const std::string& transactionId)> consumed;
};

class KestroIAPManager : public Singleton<KestroIAPManager>, private StoreSink {
public:
    // The store behind the wrapper (the game host sets it before start-up; tests their own).
    static void SetBackend(std::shared_ptr<StoreBackend> backend);
    static StoreBackend* Backend();

    void Init(const std::vector<KestroProduct>& products, KestroIAPEvents events);
    // Starts the store again when it is not ready (every selling screen calls it).
    void CheckInit(const std::vector<KestroProduct>& products);
    bool IsReady() const;
    void Purchase(const std::string& productId);
    void Restore();
    // Paid purchases are handed over from now on (the game has reached its main state).
    void StartDelivery();
    bool DeliveryStarted() const { return deliveryStarted; }
    void Update(float unscaledDt);

private:
    void OnInitialized(bool ok, int attempt, const std::string& error) override;
    void OnStateChanged() override;
    void OnPending(const std::string& productId) override;
    void OnPurchased(const KestroTransaction& transaction) override;
    void OnFailed(const std::string& productId, const std::string& reason) override;
    void OnConsumed(const std::string& transactionId) override;
    void OnRestoreFinished(bool ok) override;

    KestroIAPEvents events;
    bool deliveryStarted = false;
    // Transactions offered to the game this run (a second offer is ignored).
    std::set<std::string> offered;
};

}  // namespace kerbside
