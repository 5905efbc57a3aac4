#pragma once
// The player's two balances: coins, spent on props, revives and spot unlocks inside a level, and
// hammers, earned by winning and spent on the city. Every change is stored at once and announced
// with GoldChange [change, new amount] (one message for both: a coin display reads the coin
// balance again). There is no lower bound: callers check the balance before they spend.
#include <string>

#include "game/base/singleton.h"

namespace kerbside {

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr char GOLD_KEY[] = "Gold";
    static constexpr char HAMMER_KEY[] = "HAMMER_KEY";
    static constexpr int DEFAULT_GOLD = 120;

    // Hands over the last piece of the content key, then reads both balances (no messages).
    void Init();
    void Clear() {}

    int Gold() const { return m_gold; }
    void SetGold(int value);
    int Hammer() const { return m_hammer; }
    void SetHammer(int value);
    // A negative value spends. The balance stays within 0..limits::MAX_BALANCE (worked out wide,
    // so no reward can overflow it).
    void AddCoin(int value);
    void AddHammer(int value);

    // The fourth piece of the content key.
    static const std::string& PART();

private:
    int m_gold = DEFAULT_GOLD;
    int m_hammer = 0;
};

}  // namespace kerbside
