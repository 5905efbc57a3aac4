#pragma once
// The desktop store asks the player through a dialog of the interface (a window above all
// others). The store lies below the interface, so the interface installs its dialog here when it
// comes up; without one the store cannot ask, and a purchase that needs asking is cancelled.
#include <functional>
#include <string>
#include <vector>

#include "game/sdk/store_backend.h"

namespace kerbside {

struct PendingPayment {
    std::string transactionId;
    std::string productId;
};

struct StoreDialogRequest {
    // The purchase to answer (empty: only the pending payments are shown).
    std::string productId;
    std::string price;
    std::vector<PendingPayment> pending;
    // Exactly once, whatever closes the dialog (Cancel when it closes unanswered).
    std::function<void(StoreAnswer answer)> answer;
    // The player completes a pending payment from the list.
    std::function<void(const std::string& transactionId)> completePending;
};

class StoreDialog {
public:
    virtual ~StoreDialog() = default;
    // False when it cannot be shown now (then nothing of the request is called).
    virtual bool Show(StoreDialogRequest request) = 0;
};

// The interface's dialog, or nullptr.
void SetStoreDialog(StoreDialog* dialog);
StoreDialog* GetStoreDialog();

}  // namespace kerbside
