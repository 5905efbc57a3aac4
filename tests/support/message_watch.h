#pragma once
// Watches messages on the game's bus for a test: every send of the watched types is kept with its
// payload, in order, until the watch goes.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/base/message_payloads.h"
#include "game/base/send.h"

namespace kerbside::test {

class MessageWatch {
public:
    explicit MessageWatch(std::initializer_list<SendType> types) : types(types) {
        for (SendType t : this->types)
            Send::RegisterMsg(
                t, BroadcastCallBack(this, static_cast<int>(t),
                                     [this, t](const MsgArgs& a) { heard.emplace_back(t, a); }));
    }
    ~MessageWatch() {
        for (SendType t : types)
            Send::UnregisterMsg(t, BroadcastCallBack(this, static_cast<int>(t), {}));
    }
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;

    int Count(SendType type) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                              [type](const auto& m) { return m.first == type; }));
    }
    // How often ShowTip asked for this tip.
    int TipCount(const std::string& key) const {
        int n = 0;
        for (const auto& [type, args] : heard)
            if (type == SendType::ShowTip && MsgArg<TipText>(args, 0).key == key) ++n;
        return n;
    }
    // The payloads of one type, in order.
    std::vector<MsgArgs> Of(SendType type) const {
        std::vector<MsgArgs> out;
        for (const auto& [t, args] : heard)
            if (t == type) out.push_back(args);
        return out;
    }
    // The failure screen as the interface would show it: opened by ShowFailWindow, closed by
    // CloseFailWindow.
    bool FailWindowShown() const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->first == SendType::ShowFailWindow) return true;
            if (it->first == SendType::CloseFailWindow) return false;
        }
        return false;
    }
    void Clear() { heard.clear(); }

private:
    std::vector<SendType> types;
    std::vector<std::pair<SendType, MsgArgs>> heard;
};

}  // namespace kerbside::test
