/*
 * Plays a store whose payments live in a ledger. Purchase only checks and queues; the next Update
 * settles the purchase with the fixed answer or shows the dialog, and both ways end in Answered.
 * There the ledger row is written before the sink hears of a payment, so a paid purchase outlasts
 * a crash. Paid rows reach the sink through Deliver, but only after StartDelivery, and stay
 * Purchased until Consume marks them. Init has to succeed before purchases, restores or deliveries
 * do anything.
 */
#include "game/sdk/desktop_store_backend.h"

#include "engine/core/log.h"
#include "game/sdk/halt_point.h"

namespace kerbside {
namespace {

// Returns a reference to the pointer, so the setter and the getter share one slot for the whole
// process. The slot does not own the dialog: whoever sets it must keep it alive, or set nullptr
// before destroying it.
StoreDialog*& DialogSlot() {
    static StoreDialog* dialog = nullptr;
    return dialog;
}

}  // namespace

void SetStoreDialog(StoreDialog* dialog) {
    DialogSlot() = dialog;
}

StoreDialog* GetStoreDialog() {
    return DialogSlot();
}

DesktopStoreBackend::DesktopStoreBackend(std::string path, StoreAnswer a, std::optional<uint64_t> s)
    : ledgerPath(std::move(path)), answer(a), seed(s) {}

// May be called again after a failure; each call counts as an attempt, and the number goes to the
// sink. The sink is kept by address, so it must outlive its use here.
void DesktopStoreBackend::Init(const std::vector<KestroProduct>& list, StoreSink& s) {
    products = list;
    sink = &s;
    attempts++;
    if (answer == StoreAnswer::Unavailable) {
        sink->OnInitialized(false, attempts, "the store is unavailable");
        return;
    }
    // A book given through UseLedger, or one opened by an earlier Init, is kept. After a failed
    // open the pointer stays null, so the next Init tries the file again.
    if (!ledger) {
        std::string error;
        ledger = StoreLedger::Open(ledgerPath, seed, &error);
        if (!ledger) {
            engine::Log::ErrorF("Store: cannot open the ledger {}: {}; the store is unavailable",
                                ledgerPath, error);
            sink->OnInitialized(false, attempts, "the ledger cannot be read");
            return;
        }
        engine::Log::InfoF("Store: ledger {} ({}), answers {}",
                           ledgerPath.empty() ? "in memory" : ledgerPath, ledger->Tag(),
                           StoreAnswerName(answer));
    }
    // Set before the sink is told, so a handler that asks IsReady or starts a purchase at once
    // finds the store ready.
    ready = true;
    sink->OnInitialized(true, attempts, "");
}

// The pointer goes into the products list and is valid only until the next Init replaces that
// list.
const KestroProduct* DesktopStoreBackend::Product(const std::string& productId) const {
    for (const KestroProduct& p : products)
        if (p.id == productId) return &p;
    return nullptr;
}

void DesktopStoreBackend::Purchase(const std::string& productId) {
    if (!ready || !sink) {
        if (sink) sink->OnFailed(productId, "the store is not ready");
        return;
    }
    if (!Product(productId)) {
        sink->OnFailed(productId, "the store has no product " + productId);
        return;
    }
    // Refusing here keeps at most one id in the queue, and none while the dialog is open.
    if (asking || !queued.empty()) {
        sink->OnFailed(productId, "another purchase is in progress");
        return;
    }
    queued.push_back(productId);
}

void DesktopStoreBackend::Update(float) {
    if (queued.empty() || asking) return;
    const std::string productId = queued.front();
    // Taken off the queue before it is answered, so a handler that buys again from inside the
    // failure or success event is accepted and served on a later update.
    queued.pop_front();
    if (answer != StoreAnswer::Ask) {
        Answered(productId, answer);
        return;
    }
    StoreDialog* dialog = GetStoreDialog();
    const KestroProduct* product = Product(productId);
    StoreDialogRequest request;
    request.productId = productId;
    request.price = product ? product->price : "";
    request.pending = PendingPayments();
    // The dialog keeps this callback, which points back at the store, so it must not be called
    // once the store is gone. The asking flag is cleared first so that the events raised by
    // Answered can start the next purchase.
    request.answer = [this, productId](StoreAnswer given) {
        asking = false;
        Answered(productId, given);
    };
    request.completePending = [this](const std::string& id) { CompletePending(id); };
    // False when there is no dialog or it would not take the request; the purchase then ends as
    // cancelled instead of blocking later ones. As the flag takes Show's result, the answer must
    // come after Show has returned.
    asking = dialog && dialog->Show(std::move(request));
    if (!asking) {
        engine::Log::Warning("Store: no dialog to ask the player; the purchase is cancelled");
        Answered(productId, StoreAnswer::Cancel);
    }
}

void DesktopStoreBackend::Answered(const std::string& productId, StoreAnswer given) {
    if (!sink || !ledger) return;
    switch (given) {
        case StoreAnswer::Buy:
            // An empty result means no payment was recorded, so nothing is delivered and the
            // player gets a failure. Otherwise the row exists before the halt point and before any
            // event.
            if (std::optional<LedgerRow> row = ledger->Create(productId, LedgerState::Purchased)) {
                engine::Log::InfoF("Store: {} paid, {}", productId, row->transactionId);
                ReachHaltPoint("purchased");
                sink->OnStateChanged();
                Deliver(*row);
            } else {
                sink->OnFailed(productId, "the store could not record the payment");
            }
            return;
        case StoreAnswer::Later:
            if (std::optional<LedgerRow> row = ledger->Create(productId, LedgerState::Pending)) {
                engine::Log::InfoF("Store: {} to be paid later, {}", productId, row->transactionId);
                ReachHaltPoint("pending");
                sink->OnStateChanged();
                sink->OnPending(productId);
            } else {
                sink->OnFailed(productId, "the store could not record the payment");
            }
            return;
        // The failed row is only a record: the failure is reported whether or not it could be
        // written.
        case StoreAnswer::Decline:
            ledger->Create(productId, LedgerState::Failed);
            sink->OnStateChanged();
            sink->OnFailed(productId, "the payment was declined");
            return;
        // Ask is no real answer from a dialog, so it ends like a cancel. None of these three
        // leaves a row in the ledger.
        case StoreAnswer::Ask:
        case StoreAnswer::Cancel:
        case StoreAnswer::Unavailable:
            sink->OnFailed(productId, "the purchase was cancelled");
            return;
    }
}

// New purchases, completed deferred payments, StartDelivery and Restore all hand over here, so the
// sink can get the same transaction more than once and must recognise it by its id.
void DesktopStoreBackend::Deliver(const LedgerRow& row) {
    // Before the game has started the transaction waits in the ledger for StartDelivery.
    if (delivering && sink) sink->OnPurchased({row.transactionId, row.productId});
}

void DesktopStoreBackend::Consume(const std::string& transactionId) {
    if (!ledger || !sink) return;
    std::optional<LedgerRow> row = ledger->Find(transactionId);
    // Only Purchased may become Consumed. A second call for the same transaction finds it
    // Consumed, logs an error and raises no event.
    if (!row || row->state != LedgerState::Purchased) {
        engine::Log::ErrorF("Store: {} cannot be consumed: it is not a paid transaction",
                            transactionId);
        return;
    }
    // OnConsumed tells the game its receipt may go, so it is raised only when the ledger took the
    // change. Otherwise the receipt is still there if the transaction is handed over again.
    if (!ledger->SetState(transactionId, LedgerState::Consumed)) return;
    sink->OnStateChanged();
    sink->OnConsumed(transactionId);
}

void DesktopStoreBackend::StartDelivery() {
    if (!ready || !ledger) return;
    // Set before the loop below, because Deliver drops rows while it is false.
    delivering = true;
    // Deferred payments are turned first so that the loop below picks them up too. With A pending
    // and B paid, the answer "buy" hands over both; "later" leaves A pending and hands over only
    // B.
    if (answer != StoreAnswer::Later)
        for (const LedgerRow& row : ledger->Rows(LedgerState::Pending))
            if (ledger->SetState(row.transactionId, LedgerState::Purchased))
                engine::Log::InfoF("Store: the deferred payment {} of {} went through",
                                   row.transactionId, row.productId);
    for (const LedgerRow& row : ledger->Rows(LedgerState::Purchased)) Deliver(row);
}

void DesktopStoreBackend::CompletePending(const std::string& transactionId) {
    if (!ledger) return;
    std::optional<LedgerRow> row = ledger->Find(transactionId);
    // Completing the same payment twice is harmless: the second call finds it no longer Pending
    // and leaves.
    if (!row || row->state != LedgerState::Pending) return;
    if (!ledger->SetState(transactionId, LedgerState::Purchased)) return;
    // The row is a local copy taken before the change, so it is brought in line with the ledger by
    // hand.
    row->state = LedgerState::Purchased;
    engine::Log::InfoF("Store: the deferred payment {} of {} went through", transactionId,
                       row->productId);
    if (sink) sink->OnStateChanged();
    Deliver(*row);
}

std::vector<PendingPayment> DesktopStoreBackend::PendingPayments() const {
    std::vector<PendingPayment> out;
    if (!ledger) return out;
    for (const LedgerRow& row : ledger->Rows(LedgerState::Pending))
        out.push_back({row.transactionId, row.productId});
    return out;
}

void DesktopStoreBackend::Restore() {
    if (!ready || !ledger || !sink) {
        if (sink) sink->OnRestoreFinished(false);
        return;
    }
    if (delivering)
        for (const LedgerRow& row : ledger->Rows(LedgerState::Purchased)) Deliver(row);
    // Comes after the paid rows, so the game has been offered each of them when it hears the end.
    // Before StartDelivery nothing is handed over and the restore reports false.
    sink->OnRestoreFinished(delivering);
}

}  // namespace kerbside
