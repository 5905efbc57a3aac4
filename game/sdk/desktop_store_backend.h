#pragma once
// The desktop's store: a real little store with its own ledger (store_ledger.h) in the data
// folder. How it answers a purchase is chosen at start (--store): ask the player in its dialog,
// or answer by itself — pay, pay later (pending), decline, cancel, or be unavailable.
//
// A purchase is answered on the store's next update, never inside Purchase, as a real store
// answers later. One purchase at a time: a second while one is asked or waiting is refused.
// Deferred payments complete when the game starts again (StartDelivery) unless that start again
// answers "later" (or the store is unavailable), or from the dialog's list of pending payments.
// Restore hands over every paid transaction not yet consumed; the game grants none of them twice.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/sdk/store_backend.h"
#include "game/sdk/store_dialog.h"
#include "game/sdk/store_ledger.h"

namespace kerbside {

class DesktopStoreBackend : public StoreBackend {
public:
    // `ledgerPath` empty: a ledger in memory (a game whose save lives in memory).
    DesktopStoreBackend(std::string ledgerPath, StoreAnswer answer, std::optional<uint64_t> seed);

    void Init(const std::vector<KestroProduct>& products, StoreSink& sink) override;
    bool IsReady() const override { return ready; }
    void Purchase(const std::string& productId) override;
    void Restore() override;
    void Consume(const std::string& transactionId) override;
    void StartDelivery() override;
    void Update(float unscaledDt) override;

    // The book to keep instead of opening the one at the ledger path (before Init: a replay's
    // store starts from the book its recording started from).
    void UseLedger(std::unique_ptr<StoreLedger> book) { ledger = std::move(book); }

    // The player completes a deferred payment (the dialog's list).
    void CompletePending(const std::string& transactionId);
    std::vector<PendingPayment> PendingPayments() const;
    StoreAnswer Answer() const { return answer; }
    const StoreLedger* Ledger() const { return ledger.get(); }
    const std::string& LedgerPath() const { return ledgerPath; }

private:
    void Answered(const std::string& productId, StoreAnswer given);
    void Deliver(const LedgerRow& row);
    const KestroProduct* Product(const std::string& productId) const;

    std::string ledgerPath;
    StoreAnswer answer;
    std::optional<uint64_t> seed;
    std::unique_ptr<StoreLedger> ledger;
    std::vector<KestroProduct> products;
    StoreSink* sink = nullptr;
    bool ready = false;
    bool delivering = false;
    int attempts = 0;
    // The purchase being answered: queued for the next update, or shown in the dialog.
    std::deque<std::string> queued;
    bool asking = false;
};

}  // namespace kerbside
