#pragma once
// The bookkeeping of one limited-time product: a cycle of 7 days from LimitStart, of which the
// first 2 offer one purchase. A new cycle starts when the offer is next looked at after the 7
// days (or when the stored record is of another version). Times are Unix seconds of the one
// clock every part of the game reads (WallClock).
#include <cstdint>
#include <string>

#include "game/data/local_save.h"

namespace kerbside {

struct ChargeInfo {
    static constexpr int LIMIT_TIME_VERSION = 2;
    static constexpr int64_t CYCLE_SECONDS = 7 * 86400;
    static constexpr int64_t BUY_SECONDS = 2 * 86400;

    std::string IapID;
    int64_t LimitStart = 0;  // the current cycle's start
    int64_t BuyTime = 0;     // the last purchase, 0 if none
    int BuyNum = 0;          // purchases in this cycle
    int Version = 0;

    // A record for `id` whose cycle starts now.
    static ChargeInfo Fresh(const std::string& id);
    bool NeedReset() const;
    // Starts a new cycle when this one is over.
    void SetLimitStart();
    // Purchases in this cycle (0, and forgotten in memory, once it is over).
    int GetBuyNum();
    bool CheckCanBuy() const;
    // Seconds left to buy in this cycle: 0 once the 2 days have passed, never above 2 days (a
    // clock set back does not lengthen the offer).
    int64_t GetLastTime() const;
    void AddBuyNum();
};

KERBSIDE_SAVE_RECORD(ChargeInfo, IapID, LimitStart, BuyTime, BuyNum, Version)

}  // namespace kerbside
