/*
 * Presents one store request at a time and returns the player's choice through the callback the
 * request carries. Install registers a presenter with the store side, and a request then travels
 * from Show to Ask, which opens the window or redraws it if it is already up. The buttons lead to
 * Choose or PayPending. Whether an answer is still owed is read from the callback itself: Answer
 * empties it, so button, replacement and closing can each try to answer and only the first
 * succeeds.
 */
#include "game/ui/store_dialog_window.h"

#include <algorithm>
#include <string>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/window_helpers.h"
#include "game/ui/window_mgr.h"

namespace kerbside {
namespace {

class WindowStoreDialog : public StoreDialog {
public:
    // True means only that the window took the request; the player's answer comes later through
    // the request's callback. Without a window instance it returns false and the callback is not
    // called.
    bool Show(StoreDialogRequest request) override {
        StoreDialogWindow* window = StoreDialogWindow::Instance();
        if (!window) return false;
        window->Ask(std::move(request));
        return true;
    }
};

// One static object, so Install and Uninstall compare the same address.
WindowStoreDialog& Presenter() {
    static WindowStoreDialog presenter;
    return presenter;
}

}  // namespace

void StoreDialogWindow::Install() {
    SetStoreDialog(&Presenter());
}

void StoreDialogWindow::Uninstall() {
    // Unregisters only our own presenter; a dialog someone else has set since stays in place.
    if (GetStoreDialog() == &Presenter()) SetStoreDialog(nullptr);
}

void StoreDialogWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    txtTitle = ui::Get<engine::Text>(root, "BG/Title_BJ/Title");
    txtProduct = ui::Get<engine::Text>(root, "BG/txtProduct");
    btnBuy = ui::Get<engine::Button>(root, "BG/btnBuy");
    btnLater = ui::Get<engine::Button>(root, "BG/btnLater");
    btnDecline = ui::Get<engine::Button>(root, "BG/btnDecline");
    btnCancel = ui::Get<engine::Button>(root, "BG/btnCancel");
    pendingTR = ui::Node(root, "BG/Pending");
    if (engine::GameObject* bg = ui::Node(root, "BG"))
        bgRect = bg->GetComponent<engine::RectTransform>();
    txtPending = ui::Get<engine::Text>(root, "BG/Pending/txtPending");
    for (int i = 0; i < PENDING_ROWS; ++i) {
        const std::string path = "BG/Pending/Row" + std::to_string(i);
        rows[i].root = ui::Node(root, path);
        rows[i].txtName = ui::Get<engine::Text>(root, path + "/txtName");
        rows[i].btnPay = ui::Get<engine::Button>(root, path + "/btnPay");
    }
    if (!btnBuy || !btnLater || !btnDecline || !btnCancel)
        engine::Log::Error("[ui] StoreDialogWindow: the template lacks one of its four buttons");
}

void StoreDialogWindow::Ask(StoreDialogRequest next) {
    // A request still open is cancelled before the next one is shown.
    if (Asking()) Answer(StoreAnswer::Cancel);
    // Replaced only after the old callback has been answered, since this assignment destroys it.
    request = std::move(next);
    if (hasOpen)
        Refresh();
    else
        WindowMgr::Instance().OpenWindow(Name());
}

void StoreDialogWindow::OnPreOpen() {
    // The flag keeps it to one hold even if this runs again before a close, matching the single
    // release in ReleaseHold.
    if (!holdingTime) {
        engine::Clock().HoldTime();
        holdingTime = true;
    }
    Refresh();
}

void StoreDialogWindow::Refresh() {
    Util::SetText(txtTitle, "Store");
    const bool purchase = !request.productId.empty();
    ui::Show(txtProduct ? &txtProduct->gameObject() : nullptr, purchase);
    if (purchase)
        Util::SetTextFormatArgs(txtProduct, "Buy {0} for {1}?", request.productId, request.price);
    for (engine::Button* b : {btnBuy, btnLater, btnDecline})
        if (b) b->interactable = purchase;
    const int pending = static_cast<int>(request.pending.size());
    ui::Show(pendingTR, pending > 0);
    // The panel ends below the buttons, or below the rows of pending payments it shows.
    if (bgRect) {
        // One pending payment gives 1500 - 115 * 2 = 1270, three or more give the full 1500, and
        // none gives 1500 - 460 = 1040. The text below still counts payments beyond the three
        // rows.
        const int rowsShown = std::min(pending, PENDING_ROWS);
        bgRect->sizeDelta.y = pending > 0 ? PANEL_HEIGHT - 115.f * float(PENDING_ROWS - rowsShown)
                                          : PANEL_HEIGHT - PENDING_HEIGHT;
    }
    Util::SetTextFormatArgs(txtPending, "Pending payments: {0}", pending);
    for (int i = 0; i < PENDING_ROWS; ++i) {
        ui::Show(rows[i].root, i < pending);
        if (i < pending)
            Util::SetTextFormatArgs(rows[i].txtName, "{0}", request.pending[i].productId);
    }
}

void StoreDialogWindow::InitMsg() {
    auto bind = [this](engine::Button* b, std::function<void()> f) {
        if (b) listeners.emplace_back(b, b->AddListener(std::move(f)));
    };
    if (!listeners.empty()) return;
    bind(btnBuy, [this] { Choose(StoreAnswer::Buy); });
    bind(btnLater, [this] { Choose(StoreAnswer::Later); });
    bind(btnDecline, [this] { Choose(StoreAnswer::Decline); });
    bind(btnCancel, [this] { Choose(StoreAnswer::Cancel); });
    // The row index is captured by value and looked up in the list at the tap, so a row pays
    // whatever it shows by then.
    for (int i = 0; i < PENDING_ROWS; ++i) bind(rows[i].btnPay, [this, i] { PayPending(i); });
}

void StoreDialogWindow::ClearMsg() {
    for (auto& [button, handle] : listeners) button->RemoveListener(handle);
    listeners.clear();
}

void StoreDialogWindow::Choose(StoreAnswer answer) {
    if (!hasOpen) return;
    // Without a purchase on show only Cancel answers (it closes the list of pending payments).
    if (request.productId.empty() && answer != StoreAnswer::Cancel) return;
    // Answering comes before closing: OnPreClose would otherwise find the request open and send
    // Cancel.
    Answer(answer);
    CloseWindow();
}

void StoreDialogWindow::PayPending(int row) {
    if (!hasOpen || row < 0 || row >= static_cast<int>(request.pending.size())) return;
    // Copied because the erase destroys the entry. Later payments move up a row, so a fourth one,
    // hidden until now, appears in the last row.
    const std::string id = request.pending[row].transactionId;
    request.pending.erase(request.pending.begin() + row);
    Refresh();
    if (request.completePending) request.completePending(id);
}

void StoreDialogWindow::Answer(StoreAnswer answer) {
    // The callback is taken out before it runs, so Asking() is already false inside it and a
    // nested close cannot answer again. The explicit nullptr is needed because a moved-from
    // std::function is not guaranteed to be empty.
    std::function<void(StoreAnswer)> callback = std::move(request.answer);
    request.answer = nullptr;
    if (callback) callback(answer);
}

void StoreDialogWindow::OnPreClose() {
    // Closed unanswered (a state change, the tap-outside close): the purchase is cancelled.
    if (Asking()) Answer(StoreAnswer::Cancel);
    ReleaseHold();
}

void StoreDialogWindow::ReleaseHold() {
    if (!holdingTime) return;
    holdingTime = false;
    engine::Clock().ReleaseTime();
}

}  // namespace kerbside
