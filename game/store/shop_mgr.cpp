/*
 * Keeps the shop's purchase records in memory and writes them to the local save when a setter
 * changes them. Init loads them and has to run before the queries mean anything. InitLimitTimeList
 * then copies the limited-time products into a second list, which Update polls. A purchase is
 * counted on a copy from GetChargeInfo, and SetChargeInfo puts that copy back, refreshes the
 * polled list and saves.
 */
#include "game/store/shop_mgr.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/content_limits.h"
#include "game/store/currency_mgr.h"

namespace kerbside {

const std::vector<std::string>& ShopMgr::DoubleIAP() {
    static const std::vector<std::string> none;
    return none;
}

int ShopMgr::ReadLimit(const char* key) {
    return LocalSave::GetIntIn(key, 0, 0, limits::MAX_COUNT);
}

void ShopMgr::Init() {
    m_unlockLimit = ReadLimit(UNLOCK_LIMIT_KEY);
    m_freeCoinLimit = ReadLimit(FREE_COIN_LIMIT_KEY);
    m_firstCharges = LocalSave::GetList<std::string>(FIRST_CHARGES_KEY);
    m_charges = LocalSave::GetList<ChargeInfo>(CHARGES_KEY);
    // Emptying the list and its flag lets the next InitLimitTimeList build it again from the
    // records just loaded.
    limitTimeList.clear();
    limitTimeInit = false;
    curCheckTime = 0.f;
    Send::RegisterMsg(SendType::RefreshDaily, this, &ShopMgr::OnRefreshDaily);
}

void ShopMgr::Clear() {
    Send::UnregisterMsg(SendType::RefreshDaily, this, &ShopMgr::OnRefreshDaily);
}

void ShopMgr::OnRefreshDaily(const MsgArgs&) {
    SetUnlockLimit(0);
    SetFreeCoinLimit(0);
}

// Idle until the list holds an offer; the negated comparison also turns away a NaN time. The
// counter restarts at 0 and drops the remainder, so a single frame of 2.5 seconds causes one
// check, not two.
void ShopMgr::Update(float deltaTime) {
    if (limitTimeList.empty() || !(deltaTime > 0.f)) return;
    curCheckTime += deltaTime;
    if (curCheckTime < checkTime) return;
    curCheckTime = 0.f;
    CheckLimitTime();
}

void ShopMgr::InitLimitTimeList() {
    if (limitTimeInit) return;
    limitTimeInit = true;
    for (const IAPData& product : IAPCatalogue()) {
        if (product.rewardType != "LimitTime") continue;
        ChargeInfo info = GetChargeInfo(product.id);
        // Stores the record even when GetChargeInfo has just made it, so the offer is in the save
        // before it is polled.
        SetChargeInfo(info);
        limitTimeList.push_back(info);
    }
}

void ShopMgr::CheckLimitTime() {
    for (ChargeInfo& info : limitTimeList)
        if (info.GetBuyNum() <= 0) Send::SendMsg(SendType::LimitTimeMsg);
}

// True means not bought yet: the id is absent from the list.
bool ShopMgr::CheckFirstCharge(const std::string& iapID) const {
    return std::find(m_firstCharges.begin(), m_firstCharges.end(), iapID) == m_firstCharges.end();
}

void ShopMgr::SetFirstCharge(const std::string& iapID) {
    // A product bought again is already in the list: the list stays one entry a product.
    if (!CheckFirstCharge(iapID)) return;
    m_firstCharges.push_back(iapID);
    LocalSave::SetList(FIRST_CHARGES_KEY, m_firstCharges);
}

// Calls SetLimitStart on the stored record before copying it, so whatever that changes stays in
// m_charges, while saving is left to SetChargeInfo. An unknown id yields a fresh record that is
// not added to the list.
ChargeInfo ShopMgr::GetChargeInfo(const std::string& iapID) {
    for (ChargeInfo& info : m_charges)
        if (info.IapID == iapID) {
            info.SetLimitStart();
            return info;
        }
    return ChargeInfo::Fresh(iapID);
}

void ShopMgr::SetChargeInfo(const ChargeInfo& info) {
    auto it = std::find_if(m_charges.begin(), m_charges.end(),
                           [&](const ChargeInfo& c) { return c.IapID == info.IapID; });
    if (it == m_charges.end())
        m_charges.push_back(info);
    else
        *it = info;
    // The offer checked every second follows the stored record.
    for (ChargeInfo& listed : limitTimeList)
        if (listed.IapID == info.IapID) listed = info;
    LocalSave::SetList(CHARGES_KEY, m_charges);
}

void ShopMgr::ChargeAddBuyNum(const std::string& iapID) {
    ChargeInfo info = GetChargeInfo(iapID);
    info.AddBuyNum();
    SetChargeInfo(info);
}

bool ShopMgr::CheckIsDouble(const std::string& iapID) const {
    const std::vector<std::string>& list = DoubleIAP();
    return std::find(list.begin(), list.end(), iapID) != list.end() && CheckFirstCharge(iapID);
}

void ShopMgr::CoinBuySuccess(const IAPData* record) {
    if (!record) {
        engine::Log::Error("IAP is null");
        return;
    }
    // Worked out before SetFirstCharge, which ends the first-purchase state CheckIsDouble reads. A
    // listed pack of 100 coins would give 200 once and 100 afterwards; with DoubleIAP empty the
    // factor is 1.
    const int amount = record->rewardNum * (CheckIsDouble(record->id) ? 2 : 1);
    engine::Log::Info("Try Add Diamond " + std::to_string(amount));
    CurrencyMgr::Instance().AddCoin(amount);
    SetFirstCharge(record->id);
}

void ShopMgr::SetUnlockLimit(int value) {
    m_unlockLimit = value;
    LocalSave::SetInt(UNLOCK_LIMIT_KEY, value);
}

void ShopMgr::SetFreeCoinLimit(int value) {
    m_freeCoinLimit = value;
    LocalSave::SetInt(FREE_COIN_LIMIT_KEY, value);
}

void ShopMgr::SetFirstCharges(std::vector<std::string> list) {
    m_firstCharges = std::move(list);
    LocalSave::SetList(FIRST_CHARGES_KEY, m_firstCharges);
}

void ShopMgr::SetCharges(std::vector<ChargeInfo> list) {
    m_charges = std::move(list);
    LocalSave::SetList(CHARGES_KEY, m_charges);
}

}  // namespace kerbside
