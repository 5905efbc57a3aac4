/*
 * Stands between the game and whichever store backend is set. Calls go down to the backend, whose
 * answers come back through the private sink methods and on to the game's callbacks; a callback
 * left empty is skipped. OnPurchased is the centre: it filters early and repeated hand-overs, lets
 * the game store the grant, and only then has the store consume the transaction. Init must come
 * first, and StartDelivery must follow before a purchase is granted.
 */
#include "game/sdk/kestro_iap_manager.h"

#include "engine/core/log.h"
#include "game/sdk/halt_point.h"

namespace kerbside {
namespace {

// The slot shares ownership of the backend and is separate from the manager object, so the
// manager's Init leaves the store as it is.
std::shared_ptr<StoreBackend>& BackendSlot() {
    static std::shared_ptr<StoreBackend> slot;
    return slot;
}

}  // namespace

// Compares with the names from StoreAnswerName, so the spelling is kept in one place. The match is
// exact: "buy" is found, "Buy" gives nullopt. A new answer must be added to this list as well as
// to the switch.
std::optional<StoreAnswer> ParseStoreAnswer(const std::string& text) {
    for (StoreAnswer a : {StoreAnswer::Ask, StoreAnswer::Buy, StoreAnswer::Later,
                          StoreAnswer::Decline, StoreAnswer::Cancel, StoreAnswer::Unavailable})
        if (text == StoreAnswerName(a)) return a;
    return std::nullopt;
}

const char* StoreAnswerName(StoreAnswer answer) {
    switch (answer) {
        case StoreAnswer::Ask:
            return "ask";
        case StoreAnswer::Buy:
            return "buy";
        case StoreAnswer::Later:
            return "later";
        case StoreAnswer::Decline:
            return "decline";
        case StoreAnswer::Cancel:
            return "cancel";
        case StoreAnswer::Unavailable:
            return "unavailable";
    }
    return "?";
}

void KestroIAPManager::SetBackend(std::shared_ptr<StoreBackend> backend) {
    BackendSlot() = std::move(backend);
}

StoreBackend* KestroIAPManager::Backend() {
    return BackendSlot().get();
}

void KestroIAPManager::Init(const std::vector<KestroProduct>& products, KestroIAPEvents e) {
    // Stored before the backend starts, because it may report its result from inside its own Init.
    events = std::move(e);
    deliveryStarted = false;
    // Starts a new run: transactions offered before may be offered again.
    offered.clear();
    if (StoreBackend* b = Backend())
        b->Init(products, *this);
    else
        OnInitialized(false, 1, "no store");
}

// Retries only the backend; the callbacks, the offered ids and the delivery state stay as they
// were.
void KestroIAPManager::CheckInit(const std::vector<KestroProduct>& products) {
    StoreBackend* b = Backend();
    if (!b) return;
    if (!b->IsReady()) b->Init(products, *this);
}

bool KestroIAPManager::IsReady() const {
    const StoreBackend* b = Backend();
    return b && b->IsReady();
}

void KestroIAPManager::Purchase(const std::string& productId) {
    StoreBackend* b = Backend();
    if (!b || !b->IsReady()) {
        OnFailed(productId, "the store is not ready");
        return;
    }
    b->Purchase(productId);
}

void KestroIAPManager::Restore() {
    StoreBackend* b = Backend();
    if (!b || !b->IsReady()) {
        OnRestoreFinished(false);
        return;
    }
    b->Restore();
}

void KestroIAPManager::StartDelivery() {
    if (deliveryStarted) return;
    // Set before the backend is called, because it hands over paid purchases inside that call and
    // OnPurchased turns them away while this is false.
    deliveryStarted = true;
    if (StoreBackend* b = Backend()) b->StartDelivery();
}

void KestroIAPManager::Update(float unscaledDt) {
    if (StoreBackend* b = Backend()) b->Update(unscaledDt);
}

void KestroIAPManager::OnInitialized(bool ok, int attempt, const std::string& error) {
    if (ok) {
        if (events.initSucceeded) events.initSucceeded();
    } else if (events.initFailed) {
        events.initFailed(attempt, error);
    }
}

void KestroIAPManager::OnStateChanged() {
    if (events.purchaseStateChanged) events.purchaseStateChanged();
}

void KestroIAPManager::OnPending(const std::string& productId) {
    if (events.purchasePending) events.purchasePending(productId);
}

void KestroIAPManager::OnPurchased(const KestroTransaction& t) {
    if (!deliveryStarted) {
        // A backend that hands over early: the purchase stays with the store and comes again.
        engine::Log::WarningF("IAP: {} of {} arrived before the game started; left with the store",
                              t.transactionId, t.productId);
        return;
    }
    // The id goes in before the game is asked, so a repeat that arrives during the grant is
    // ignored too.
    if (!offered.insert(t.transactionId).second) {
        engine::Log::WarningF("IAP: {} of {} was handed over twice this run; ignored",
                              t.transactionId, t.productId);
        return;
    }
    // Without a reward callback nothing was granted, so the result counts as NotStored and the
    // payment is not consumed.
    const GrantResult result = events.rewardUser ? events.rewardUser(t) : GrantResult::NotStored;
    StoreBackend* b = Backend();
    switch (result) {
        // The grant is already saved here. Consuming comes last: if the process dies before it,
        // the transaction returns at a later start and the game's receipt turns it into
        // AlreadyGranted.
        case GrantResult::Granted:
            ReachHaltPoint("granted");
            if (events.purchaseSucceeded) events.purchaseSucceeded(t.productId);
            ReachHaltPoint("consume");
            if (b) b->Consume(t.transactionId);
            break;
        // Consumed without a success event, since nothing new was granted.
        case GrantResult::AlreadyGranted:
            ReachHaltPoint("consume");
            if (b) b->Consume(t.transactionId);
            break;
        // Not consumed, and its id stays in the offered set, so a restore in the same run does not
        // report the failure again.
        case GrantResult::Rejected:
            OnFailed(t.productId, "unknown product " + t.productId);
            break;
        case GrantResult::NotStored:
            // Offered again (a restore, the next start).
            offered.erase(t.transactionId);
            OnFailed(t.productId, "the purchase could not be saved");
            break;
    }
}

void KestroIAPManager::OnFailed(const std::string& productId, const std::string& reason) {
    if (events.purchaseFailed) events.purchaseFailed(productId, reason);
}

void KestroIAPManager::OnConsumed(const std::string& transactionId) {
    if (events.consumed) events.consumed(transactionId);
}

void KestroIAPManager::OnRestoreFinished(bool ok) {
    if (events.restoreFinished) events.restoreFinished(ok);
}

}  // namespace kerbside
