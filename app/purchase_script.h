#pragma once
// --buy: the products of the command line bought one after another, the way a selling screen buys
// (MyIAPManager::Purchase), once the game has reached its main state. The next purchase starts
// when the store has answered the last one (success, failure or pending). Tests drive purchases
// in the real binary with it.
#include <string>
#include <vector>

#include "game/base/send.h"

namespace kerbside {

class PurchaseScript {
public:
    explicit PurchaseScript(std::vector<std::string> productIds);
    ~PurchaseScript();
    PurchaseScript(const PurchaseScript&) = delete;
    PurchaseScript& operator=(const PurchaseScript&) = delete;

    // Once per frame.
    void Update();
    bool Done() const { return next >= ids.size() && !waiting; }

private:
    void OnOutcome(const MsgArgs& args, size_t productIndex, const char* outcome);

    std::vector<std::string> ids;
    size_t next = 0;
    bool waiting = false;
    bool listening = false;
};

}  // namespace kerbside
