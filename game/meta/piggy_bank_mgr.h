#pragma once
// The win streak and the claimed rewards of the piggy bank. Every won level from level 2 adds to
// the streak; a lost level (retry, leave or quit) sets it back to 0.
#include <vector>

#include "game/base/send.h"
#include "game/base/singleton.h"
#include "game/data/local_save.h"

namespace kerbside {

class PiggyBankMgr : public Singleton<PiggyBankMgr> {
public:
    static constexpr const char* WIN_STREAK = save_keys::WIN_STREAK;
    static constexpr const char* REWARD_GETS = save_keys::REWARD_GETS;
    static constexpr int MAX_WIN_STREAK = 10;
    // Recorded among the claimed ids once the pig is bought.
    static constexpr int PIG_ID = 100;

    // Reads the stored streak and claimed list (a negative streak is logged and read as 0), counts
    // every won level announced by WinStreakAdd, and records the bought pig (PiggyBuySuccess,
    // sent by the purchase's grant whether or not the piggy bank's window is open).
    void Init();
    void Clear();
    void WinStreakAdd() { WinStreakSet(ClampedAdd(m_winStreak, 1, 0, limits::MAX_STREAK)); }
    void WinStreakSet(int value);
    void SetRewardGet(std::vector<int> list);
    void RewardGetAdd(int id);
    // Rewards reached and not claimed, plus the pig once the hammer is claimed.
    int CompleteCount() const;
    // The pig was bought: 100 joins the claimed list (once), then the all-claimed check.
    void PigBought();
    // Every reward of the table and the pig claimed: the streak and the list start over.
    void CheckAllClaimed();

    int WinStreak() const { return m_winStreak; }
    // Not capped: 12 wins give 1.2.
    float WinStreakPro() const { return winStreakPro; }
    const std::vector<int>& RewardGets() const { return m_rewardGets; }

private:
    bool IsClaimed(int id) const;
    void OnWinStreakAdd(const MsgArgs&) { WinStreakAdd(); }
    void OnPiggyBuySuccess(const MsgArgs&) { PigBought(); }

    int m_winStreak = 0;
    float winStreakPro = 0.f;
    std::vector<int> m_rewardGets;
};

}  // namespace kerbside
