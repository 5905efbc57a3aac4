#pragma once
// What a store behind the store wrapper (KestroIAPManager) must provide. A phone's store, the
// desktop store (desktop_store_backend.h) and the instant twin of the unit tests each implement
// StoreBackend and report through the StoreSink the wrapper hands them at Init.
//
// A new backend provides, each as a few lines:
//   Init(products, sink)  start, then sink.OnInitialized(ok, attempt, error) (now or later)
//   IsReady()             true once initialised
//   Purchase(productId)   later one of: sink.OnPurchased (paid), sink.OnPending (deferred),
//                         sink.OnFailed (declined, cancelled, unavailable)
//   Restore()             sink.OnPurchased for every paid transaction not yet consumed, then
//                         sink.OnRestoreFinished(ok)
//   Consume(transaction)  forget a transaction the game has granted; then sink.OnConsumed
//   StartDelivery()       from now on hand over paid transactions; before it, hold them
//                         (the game grants only once it has started). Deferred payments that
//                         completed meanwhile are handed over here.
//   Update(dt)            optional: time for answers that come later
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kerbside {

// One product as the store knows it.
struct KestroProduct {
    std::string id;
    bool consumable = true;
    std::string price;  // the price text the store shows ("$0.99")
};

// A paid purchase, with the id the store gave it (unique for ever).
struct KestroTransaction {
    std::string transactionId;
    std::string productId;
};

// How a store answers a purchase where no player is asked (headless runs, tests), or `Ask`: the
// store's own dialog asks the player.
enum class StoreAnswer { Ask, Buy, Later, Decline, Cancel, Unavailable };
// "ask", "buy", "later", "decline", "cancel", "unavailable"; nothing for another text.
std::optional<StoreAnswer> ParseStoreAnswer(const std::string& text);
const char* StoreAnswerName(StoreAnswer answer);

class StoreSink {
public:
    virtual ~StoreSink() = default;
    virtual void OnInitialized(bool ok, int attempt, const std::string& error) = 0;
    virtual void OnStateChanged() = 0;
    virtual void OnPending(const std::string& productId) = 0;
    virtual void OnPurchased(const KestroTransaction& transaction) = 0;
    virtual void OnFailed(const std::string& productId, const std::string& reason) = 0;
    virtual void OnConsumed(const std::string& transactionId) = 0;
    virtual void OnRestoreFinished(bool ok) = 0;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    virtual void Init(const std::vector<KestroProduct>& products, StoreSink& sink) = 0;
    virtual bool IsReady() const = 0;
    virtual void Purchase(const std::string& productId) = 0;
    virtual void Restore() = 0;
    virtual void Consume(const std::string& transactionId) = 0;
    virtual void StartDelivery() = 0;
    virtual void Update(float unscaledDt) { (void)unscaledDt; }
};

}  // namespace kerbside
