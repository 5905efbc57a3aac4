#pragma once
// The desktop store's dialog: our own window above every other, in which the player answers a
// purchase (Buy, Pay later, Decline, Cancel) and can complete payments left pending. While it is
// on screen game time stands still (one hold on the frame clock, given back when it closes), as a
// phone pauses the game under its store.
//
// Each request is answered exactly once: by its button, or Cancel when the dialog closes any
// other way (a state change closing every window, a new request).
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/sdk/store_dialog.h"
#include "game/ui/base_window.h"

namespace kerbside {

class StoreDialogWindow : public BaseWindowWrapper<StoreDialogWindow> {
public:
    static constexpr int PENDING_ROWS = 3;
    // The template's panel with every pending row shown, and the pending section's share.
    static constexpr float PANEL_HEIGHT = 1500.f;
    static constexpr float PENDING_HEIGHT = 460.f;

    // Lets the desktop store ask through this window (the interface calls it when it comes up).
    static void Install();
    static void Uninstall();

    // Shows a request (a purchase to answer and the pending payments).
    void Ask(StoreDialogRequest request);
    // The player's answer (the four buttons).
    void Choose(StoreAnswer answer);
    // The player completes the pending payment of that row.
    void PayPending(int row);

    const StoreDialogRequest& Request() const { return request; }
    bool Asking() const { return static_cast<bool>(request.answer); }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    struct PendingRow {
        engine::GameObject* root = nullptr;
        engine::Text* txtName = nullptr;
        engine::Button* btnPay = nullptr;
    };
    void Refresh();
    void Answer(StoreAnswer answer);
    void ReleaseHold();

    StoreDialogRequest request;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtProduct = nullptr;
    engine::Text* txtPending = nullptr;
    engine::GameObject* pendingTR = nullptr;
    engine::RectTransform* bgRect = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Button* btnLater = nullptr;
    engine::Button* btnDecline = nullptr;
    engine::Button* btnCancel = nullptr;
    PendingRow rows[PENDING_ROWS];
    std::vector<std::pair<engine::Button*, int>> listeners;
    bool holdingTime = false;
};

}  // namespace kerbside
