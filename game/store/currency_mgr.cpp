/*
 * Keeps the coin and hammer balances in memory and in the local save. AddCoin and AddHammer clamp
 * the new total and pass it to the setters, which update the field, save it and send the change;
 * the setters check no range themselves.
 */
#include "game/store/currency_mgr.h"

#include "engine/core/log.h"
#include "game/base/content_key.h"
#include "game/base/player_mgr.h"
#include "game/base/send.h"
#include "game/data/content_limits.h"
#include "game/data/local_save.h"

namespace kerbside {

const std::string& CurrencyMgr::PART() {
    return ContentKey::Piece(3);
}

void CurrencyMgr::Init() {
    PlayerMgr::Instance().SetPartFull(PART());
    m_gold = LocalSave::GetIntIn(GOLD_KEY, DEFAULT_GOLD, 0, limits::MAX_BALANCE);
    m_hammer = LocalSave::GetIntIn(HAMMER_KEY, 0, 0, limits::MAX_BALANCE);
    // One plain line, so a run's log shows the balances it started from.
    engine::Log::InfoF("CurrencyMgr: {} coins, {} hammers", m_gold, m_hammer);
}

void CurrencyMgr::SetGold(int value) {
    // Taken before the field is overwritten, because the message carries the difference: going
    // from 120 to 150 sends 30 and 150.
    int change = value - m_gold;
    m_gold = value;
    LocalSave::SetInt(GOLD_KEY, value);
    Send::SendMsg(SendType::GoldChange, Args(change, value));
}

void CurrencyMgr::AddCoin(int value) {
    // Clamping comes first, so the announced change is the real one: spending 50 with 30 coins
    // sets 0 and sends -30.
    SetGold(ClampedAdd(m_gold, value, 0, limits::MAX_BALANCE));
}

void CurrencyMgr::AddHammer(int value) {
    SetHammer(ClampedAdd(m_hammer, value, 0, limits::MAX_BALANCE));
}

void CurrencyMgr::SetHammer(int value) {
    int change = value - m_hammer;
    m_hammer = value;
    LocalSave::SetInt(HAMMER_KEY, value);
    Send::SendMsg(SendType::GoldChange, Args(change, value));
}

}  // namespace kerbside
