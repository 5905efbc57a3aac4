/*
 * Wires the developer panel's buttons to the managers they act on and reads the level field for a
 * jump. OnPreOpen takes the Developer hold on the room manager and OnPreClose releases it, so the
 * two have to stay paired. InitMsg keeps each button with its listener handle in one list, and
 * ClearMsg walks that list to detach them.
 */
#include "game/ui/pause_window.h"

#include <charconv>

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/data/local_save.h"
#include "game/level/model/room_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/ui/msg_tip_mini_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

std::optional<int> PauseWindow::ParseLevel(std::string_view text) {
    // Five characters cannot overflow an int, but the limit also refuses padded numbers: "000012"
    // has six characters and gives nothing.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12a" yields 12 with end short
    // of the text and is refused. It skips no leading spaces either.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (text.front() == '-' || text.front() == '+' || value < 1 || value > MAX_LEVEL)
        return std::nullopt;
    return value;
}

void PauseWindow::InitCtrl() {
    inputLv = ui::Get<engine::InputField>(&gameObject(), "ChangeLv/InputLv");
    if (!inputLv) engine::Log::Error("[ui] PauseWindow: the template lacks ChangeLv/InputLv");
}

void PauseWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    RoomMgr::Instance().HoldOperate(OperateHolder::Developer);
    if (inputLv) inputLv->SetText("");
}

void PauseWindow::OnPreClose() {
    if (inputLv) inputLv->Blur();
    RoomMgr::Instance().ReleaseOperate(OperateHolder::Developer);
}

void PauseWindow::InitMsg() {
    // A filled list means the buttons are bound; going on would make each tap run its action
    // twice.
    if (!listeners.empty()) return;
    auto bind = [this](const char* path, std::function<void()> f) {
        if (auto* b = ui::Get<engine::Button>(&gameObject(), path))
            listeners.emplace_back(b, b->AddListener(std::move(f)));
        else
            engine::Log::ErrorF("[ui] PauseWindow: the template lacks {}", path);
    };
    bind("X", [this] { CloseWindow(); });
    bind("btnAddCoin", [] { CurrencyMgr::Instance().AddCoin(ADD_COIN); });
    bind("btnClear", [] { LocalSave::DeleteAll(); });
    bind("btnSkip", [] {
        RoomMgr::Instance().Data.LevelPass();
        Send::SendMsg(SendType::MenuRefeshUI);
    });
    bind("btnSkipSub", [] {
        RoomMgr& rooms = RoomMgr::Instance();
        // The current room is fetched and used only once IsLevelCurrent has confirmed a level.
        if (rooms.IsLevelCurrent()) rooms.GetCurRoom()->GmPassSubLv();
    });
    bind("ChangeLv/btnChangeLv", [this] { OnChangeLevel(); });
    bind("btnAddWin", [] { PiggyBankMgr::Instance().WinStreakAdd(); });
}

void PauseWindow::ClearMsg() {
    for (auto& [button, handle] : listeners) button->RemoveListener(handle);
    // Emptying the list is also what lets a later InitMsg bind again.
    listeners.clear();
}

void PauseWindow::OnChangeLevel() {
    const std::optional<int> level = ParseLevel(inputLv ? inputLv->GetText() : "");
    if (!level) {
        MsgTipMiniWindow::Instance().ShowTip("Enter a level number of 1 or more.");
        return;
    }
    RoomMgr::Instance().Data.SetLevelPass(*level);
    // Sent after the level is stored, so a listener that reads it gets the new value.
    Send::SendMsg(SendType::MenuRefeshUI);
    if (inputLv) inputLv->Blur();
}

}  // namespace kerbside
