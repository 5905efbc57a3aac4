#pragma once
// The unit tests' store: every answer comes at once, inside the call, from a book in memory.
// A test keeps the backend across a restart of the game, as a phone keeps its store while the
// game is closed, and chooses how purchases are answered.
#include <string>
#include <vector>

#include "game/sdk/store_backend.h"
#include "game/sdk/store_ledger.h"

namespace kerbside {

class InstantStoreBackend : public StoreBackend {
public:
    struct Row {
        std::string transactionId;
        std::string productId;
        LedgerState state;
    };

    StoreAnswer answer = StoreAnswer::Buy;
    // Restore finishes with this result (false: a store that fails to restore).
    bool restoreOk = true;
    // Consume is lost on the way (the game died before the store heard it).
    bool loseConsume = false;

    void Init(const std::vector<KestroProduct>& products, StoreSink& sink) override;
    bool IsReady() const override { return ready; }
    void Purchase(const std::string& productId) override;
    void Restore() override;
    void Consume(const std::string& transactionId) override;
    void StartDelivery() override;

    // Completes every deferred payment now (the bank said yes while the game runs).
    void CompletePending();
    // Hands a transaction over again, as a store that repeats itself does.
    void Redeliver(const std::string& transactionId);
    // A paid transaction the store holds for a product it never sold (or any id), as if bought.
    std::string AddPaid(const std::string& productId);
    const std::vector<Row>& Rows() const { return rows; }
    int CountIn(LedgerState state) const;

private:
    Row* Find(const std::string& transactionId);
    std::string NextId() { return "instant-" + std::to_string(++sequence); }

    std::vector<Row> rows;
    StoreSink* sink = nullptr;
    bool ready = false;
    bool delivering = false;
    int attempts = 0;
    int sequence = 0;
};

}  // namespace kerbside
