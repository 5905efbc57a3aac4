/*
 * Delivers messages by type to registered handlers. Each type has a handler list that is never
 * edited once shared: registering and unregistering build a changed copy and swap it in, so a
 * running SendMsg keeps walking the old one.
 */
#include "game/base/send.h"

#include <algorithm>

namespace kerbside {

const MsgArgs& EmptyArgs() {
    static const MsgArgs empty;
    return empty;
}

std::unordered_map<int, std::shared_ptr<const Send::List>>& Send::Table() {
    static std::unordered_map<int, std::shared_ptr<const List>> table;
    return table;
}

void Send::RegisterMsg(SendType type, BroadcastCallBack callback) {
    auto& slot = Table()[static_cast<int>(type)];
    if (!slot) slot = std::make_shared<const List>();
    // Equality is target plus key, so a repeated registration keeps its first place in the order.
    if (std::find(slot->begin(), slot->end(), callback) != slot->end()) return;
    auto next = std::make_shared<List>(*slot);
    next->push_back(std::move(callback));
    slot = std::move(next);
}

void Send::UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
    auto it = Table().find(static_cast<int>(type));
    if (it == Table().end()) return;
    const List& current = *it->second;
    auto found = std::find(current.begin(), current.end(), callback);
    if (found == current.end()) return;
    auto next = std::make_shared<List>(current);
    // The iterator belongs to the old list, so its offset is carried over: the third handler is at
    // begin() + 2 in both.
    next->erase(next->begin() + (found - current.begin()));
    it->second = std::move(next);  // the list stays in the table, even when empty
}

void Send::SendMsg(SendType type, const MsgArgs& args) {
    auto it = Table().find(static_cast<int>(type));
    if (it == Table().end()) return;
    std::shared_ptr<const List> snapshot = it->second;  // keeps this delivery's list alive
    for (const BroadcastCallBack& cb : *snapshot) cb(args);
}

size_t Send::HandlerCount(SendType type) {
    auto it = Table().find(static_cast<int>(type));
    return it == Table().end() ? 0 : it->second->size();
}

void Send::ResetForTests() {
    Table().clear();
}

}  // namespace kerbside
