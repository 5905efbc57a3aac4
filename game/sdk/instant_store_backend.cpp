/*
 * Answers store calls at once from a list of rows in memory. Purchase adds a row in the state the
 * chosen answer calls for and reports to the sink before it returns. The sink may call straight
 * back, typically Consume from inside OnPurchased, so the methods that walk the paid rows hand
 * over copies. Init ends delivery until the next StartDelivery but keeps the rows, which is how a
 * restart is played.
 */
#include "game/sdk/instant_store_backend.h"

namespace kerbside {

void InstantStoreBackend::Init(const std::vector<KestroProduct>&, StoreSink& s) {
    sink = &s;
    delivering = false;
    ready = answer != StoreAnswer::Unavailable;
    // The attempt count is not reset, so a second Init reports attempt 2.
    sink->OnInitialized(ready, ++attempts, ready ? "" : "the store is unavailable");
}

InstantStoreBackend::Row* InstantStoreBackend::Find(const std::string& transactionId) {
    for (Row& r : rows)
        if (r.transactionId == transactionId) return &r;
    return nullptr;
}

int InstantStoreBackend::CountIn(LedgerState state) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Row& r : rows) n += r.state == state;
    return n;
}

void InstantStoreBackend::Purchase(const std::string& productId) {
    if (!sink) return;
    switch (answer) {
        case StoreAnswer::Buy:
        case StoreAnswer::Ask: {
            rows.push_back({NextId(), productId, LedgerState::Purchased});
            // A copy, since a purchase made from inside the events below can grow the vector and
            // leave a reference into it dangling.
            const Row row = rows.back();
            sink->OnStateChanged();
            if (delivering) sink->OnPurchased({row.transactionId, row.productId});
            return;
        }
        case StoreAnswer::Later:
            rows.push_back({NextId(), productId, LedgerState::Pending});
            sink->OnStateChanged();
            sink->OnPending(productId);
            return;
        case StoreAnswer::Decline:
            rows.push_back({NextId(), productId, LedgerState::Failed});
            sink->OnFailed(productId, "the payment was declined");
            return;
        case StoreAnswer::Cancel:
        case StoreAnswer::Unavailable:
            sink->OnFailed(productId, "the purchase was cancelled");
            return;
    }
}

void InstantStoreBackend::Restore() {
    if (!sink) return;
    if (delivering && restoreOk) {
        std::vector<Row> paid;
        for (const Row& r : rows)
            if (r.state == LedgerState::Purchased) paid.push_back(r);
        for (const Row& r : paid) sink->OnPurchased({r.transactionId, r.productId});
    }
    sink->OnRestoreFinished(delivering && restoreOk);
}

void InstantStoreBackend::Consume(const std::string& transactionId) {
    Row* r = Find(transactionId);
    // With loseConsume set the row stays Purchased and no event is raised, so the next
    // StartDelivery or Restore hands it over again.
    if (!r || r->state != LedgerState::Purchased || !sink || loseConsume) return;
    r->state = LedgerState::Consumed;
    sink->OnStateChanged();
    sink->OnConsumed(transactionId);
}

void InstantStoreBackend::StartDelivery() {
    delivering = true;
    if (answer != StoreAnswer::Later)
        for (Row& r : rows)
            if (r.state == LedgerState::Pending) r.state = LedgerState::Purchased;
    std::vector<Row> paid;
    for (const Row& r : rows)
        if (r.state == LedgerState::Purchased) paid.push_back(r);
    for (const Row& r : paid)
        if (sink) sink->OnPurchased({r.transactionId, r.productId});
}

// Before StartDelivery the rows only become Purchased, and StartDelivery hands them over later.
void InstantStoreBackend::CompletePending() {
    std::vector<Row> done;
    for (Row& r : rows)
        if (r.state == LedgerState::Pending) {
            r.state = LedgerState::Purchased;
            done.push_back(r);
        }
    for (const Row& r : done)
        if (sink && delivering) sink->OnPurchased({r.transactionId, r.productId});
}

// Looks at neither the row's state nor delivering, so even a consumed transaction can be repeated
// to test the receiver.
void InstantStoreBackend::Redeliver(const std::string& transactionId) {
    if (Row* r = Find(transactionId); r && sink)
        sink->OnPurchased({r->transactionId, r->productId});
}

// Raises no event; the row waits for StartDelivery, Restore or Redeliver with the returned id.
std::string InstantStoreBackend::AddPaid(const std::string& productId) {
    rows.push_back({NextId(), productId, LedgerState::Purchased});
    return rows.back().transactionId;
}

}  // namespace kerbside
