/*
 * Buys a list of products one at a time, driven by per-frame updates and broadcast answers. Update
 * sends a purchase and sets waiting; OnOutcome clears it when an answer names that product, so a
 * later Update can send the next. Handlers are registered once, just before the first purchase.
 */
#include "app/purchase_script.h"

#include "engine/core/log.h"
#include "game/base/game_state_mgr.h"
#include "game/flow/replay_session.h"
#include "game/sdk/kestro_iap_manager.h"
#include "game/store/my_iap_manager.h"

namespace kerbside {

PurchaseScript::PurchaseScript(std::vector<std::string> productIds) : ids(std::move(productIds)) {}

// The registered handlers capture this, so they must go before the object does; the empty
// callbacks serve only as keys.
PurchaseScript::~PurchaseScript() {
    if (!listening) return;
    const std::pair<SendType, int> handlers[] = {{SendType::PurchaseSuccess, 1},
                                                 {SendType::PurchaseFail, 2},
                                                 {SendType::PurchasePending, 3}};
    for (const auto& [type, tag] : handlers)
        Send::UnregisterMsg(type, BroadcastCallBack(this, tag, [](const MsgArgs&) {}));
}

void PurchaseScript::OnOutcome(const MsgArgs& args, size_t productIndex, const char* outcome) {
    if (!waiting || next == 0) return;
    // next is already past the product being bought: with next at 1, the answer must name ids[0],
    // or the wait goes on.
    if (args.size() <= productIndex || MsgArg<std::string>(args, productIndex) != ids[next - 1])
        return;
    engine::Log::InfoF("Buy: {} {}", ids[next - 1], outcome);
    waiting = false;
}

void PurchaseScript::Update() {
    if (Done() || waiting) return;
    if (GameStateMgr::Instance().curState != GameState::Main &&
        GameStateMgr::Instance().curState != GameState::Battle)
        return;
    if (!KestroIAPManager::Instance().DeliveryStarted()) return;
    if (!listening) {
        // The handlers are told apart by their tag; Unregister matches owner and tag.
        listening = true;
        Send::RegisterMsg(
            SendType::PurchaseSuccess,
            BroadcastCallBack(this, 1, [this](const MsgArgs& a) { OnOutcome(a, 0, "bought"); }));
        // The failure message is read for its product id at index 1, not 0.
        Send::RegisterMsg(
            SendType::PurchaseFail,
            BroadcastCallBack(this, 2, [this](const MsgArgs& a) { OnOutcome(a, 1, "failed"); }));
        Send::RegisterMsg(
            SendType::PurchasePending,
            BroadcastCallBack(this, 3, [this](const MsgArgs& a) { OnOutcome(a, 0, "pending"); }));
    }
    // Set before Purchase so that an answer broadcast inside that call still counts.
    waiting = true;
    ReplayEvent buy;
    buy.kind = ReplayEvent::Kind::Buy;
    buy.text = ids[next];
    ReplaySession::Tell(buy);
    MyIAPManager::Instance().Purchase(ids[next++]);
}

}  // namespace kerbside
