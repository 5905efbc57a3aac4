/*
 * Keeps a win streak and a list of claimed ids, writing each to the save when it changes. Wins and
 * the pig's purchase arrive as messages. The pig shares the list with the table's rewards under
 * its own id, and once the list holds them all, streak and list start over together.
 */
#include "game/meta/piggy_bank_mgr.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/data/content_limits.h"
#include "game/data/ref_piggy_bank.h"

namespace kerbside {

void PiggyBankMgr::Init() {
    m_winStreak = LocalSave::GetIntIn(WIN_STREAK, 0, 0, limits::MAX_STREAK);
    winStreakPro = static_cast<float>(m_winStreak) / MAX_WIN_STREAK;
    m_rewardGets = LocalSave::GetList<int>(REWARD_GETS);
    Send::RegisterMsg(SendType::WinStreakAdd, this, &PiggyBankMgr::OnWinStreakAdd);
    Send::RegisterMsg(SendType::PiggyBuySuccess, this, &PiggyBankMgr::OnPiggyBuySuccess);
}

void PiggyBankMgr::Clear() {
    Send::UnregisterMsg(SendType::WinStreakAdd, this, &PiggyBankMgr::OnWinStreakAdd);
    Send::UnregisterMsg(SendType::PiggyBuySuccess, this, &PiggyBankMgr::OnPiggyBuySuccess);
}

void PiggyBankMgr::PigBought() {
    // A repeated purchase message must not add the id twice, and RewardGetAdd itself does not look
    // for duplicates.
    if (!IsClaimed(PIG_ID)) RewardGetAdd(PIG_ID);
    CheckAllClaimed();
}

void PiggyBankMgr::CheckAllClaimed() {
    if (!IsClaimed(PIG_ID)) return;
    for (const auto& [id, row] : RefPiggyBank::cacheMap)
        if (!IsClaimed(id)) return;
    WinStreakSet(0);
    SetRewardGet({});
}

void PiggyBankMgr::WinStreakSet(int value) {
    m_winStreak = value;
    winStreakPro = static_cast<float>(value) / MAX_WIN_STREAK;
    LocalSave::SetInt(WIN_STREAK, value);
}

void PiggyBankMgr::SetRewardGet(std::vector<int> list) {
    m_rewardGets = std::move(list);
    LocalSave::SetList(REWARD_GETS, m_rewardGets);
}

void PiggyBankMgr::RewardGetAdd(int id) {
    m_rewardGets.push_back(id);
    LocalSave::SetList(REWARD_GETS, m_rewardGets);
}

bool PiggyBankMgr::IsClaimed(int id) const {
    return std::find(m_rewardGets.begin(), m_rewardGets.end(), id) != m_rewardGets.end();
}

int PiggyBankMgr::CompleteCount() const {
    int count = 0;
    bool hammerClaimed = false;
    for (const auto& [id, row] : RefPiggyBank::cacheMap) {
        // A reached reward keeps counting until it is claimed: at streak 5, with rewards at 3 and
        // 5 and the first claimed, this gives 1.
        if (row.winVal <= m_winStreak && !IsClaimed(id)) ++count;
        if (row.propType == "Hammer") hammerClaimed = IsClaimed(id);
    }
    // The pig has no streak threshold; it adds one from the claim of the hammer until it is
    // bought.
    if (hammerClaimed && !IsClaimed(PIG_ID)) ++count;
    return count;
}

}  // namespace kerbside
