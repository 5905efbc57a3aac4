#include "game/store/currency_mgr.h"

#include "engine/core/log.h"
#include "game/base/content_key.h"
#include "game/base/player_mgr.h"
#include "game/base/send.h"
#include "game/data/local_save.h"

namespace kerbside {

const std::string& CurrencyMgr::PART() {
    return ContentKey::Piece(3);
}

void CurrencyMgr::Init() {
    PlayerMgr::Instance().SetPartFull(PART());
    m_gold = LocalSave::GetInt(GOLD_KEY, DEFAULT_GOLD);
    m_hammer = LocalSave::GetInt(HAMMER_KEY, 0);
    // One plain line, so a run's log shows the balances it started from.
    engine::Log::InfoF("CurrencyMgr: {} coins, {} hammers", m_gold, m_hammer);
}

void CurrencyMgr::SetGold(int value) {
    int change = value - m_gold;
    m_gold = value;
    LocalSave::SetInt(GOLD_KEY, value);
    Send::SendMsg(SendType::GoldChange, Args(change, value));
}

void CurrencyMgr::SetHammer(int value) {
    int change = value - m_hammer;
    m_hammer = value;
    LocalSave::SetInt(HAMMER_KEY, value);
    Send::SendMsg(SendType::GoldChange, Args(change, value));
}

}  // namespace kerbside
