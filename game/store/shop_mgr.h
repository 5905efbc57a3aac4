#pragma once
// The shop's rules: products bought once (the first-purchase pack and the coin packs that pay
// double the first time), the limited-time offer's cycles, and the two daily limits (spot
// unlocks bought, free coins claimed), which go back to 0 on a new calendar day. Every
// assignment of a property is stored at once. The limited-time list is built the first time the
// shop opens; from then on its offers are checked once a second (LimitTimeMsg).
#include <string>
#include <vector>

#include "game/base/send.h"
#include "game/base/singleton.h"
#include "game/data/local_save.h"
#include "game/store/charge_info.h"
#include "game/store/iap_data.h"

namespace kerbside {

class ShopMgr : public Singleton<ShopMgr> {
public:
    static constexpr const char* UNLOCK_LIMIT_KEY = save_keys::UNLOCK_LIMIT_KEY;
    static constexpr const char* FREE_COIN_LIMIT_KEY = save_keys::FREE_COIN_LIMIT_KEY;
    static constexpr const char* FIRST_CHARGES_KEY = save_keys::FIRST_CHARGES_KEY;
    static constexpr const char* CHARGES_KEY = save_keys::CHARGES_KEY;
    static constexpr int UNLOCK_LIMIT_MAX = 3;
    static constexpr int LIMIT_TIME_VERSION = ChargeInfo::LIMIT_TIME_VERSION;
    static constexpr float checkTime = 1.f;
    // Coin packs that pay double on their first purchase (none in this game).
    static const std::vector<std::string>& DoubleIAP();

    // Reads the two limits and the two lists and listens for the new day.
    void Init();
    void Clear();
    // Once per frame with the frame's time.
    void Update(float deltaTime);

    void InitLimitTimeList();
    void CheckLimitTime();
    bool CheckFirstCharge(const std::string& iapID) const;
    void SetFirstCharge(const std::string& iapID);
    ChargeInfo GetChargeInfo(const std::string& iapID);
    void SetChargeInfo(const ChargeInfo& info);
    void ChargeAddBuyNum(const std::string& iapID);
    bool CheckIsDouble(const std::string& iapID) const;
    // A coin pack was bought: its coins (doubled on a first purchase of a double pack).
    void CoinBuySuccess(const IAPData* record);

    int UnlockLimit() const { return m_unlockLimit; }
    void SetUnlockLimit(int value);
    int FreeCoinLimit() const { return m_freeCoinLimit; }
    void SetFreeCoinLimit(int value);
    const std::vector<std::string>& FirstCharges() const { return m_firstCharges; }
    void SetFirstCharges(std::vector<std::string> list);
    const std::vector<ChargeInfo>& Charges() const { return m_charges; }
    void SetCharges(std::vector<ChargeInfo> list);
    const std::vector<ChargeInfo>& LimitTimeList() const { return limitTimeList; }
    bool LimitTimeInit() const { return limitTimeInit; }

private:
    void OnRefreshDaily(const MsgArgs&);
    static int ReadLimit(const char* key);

    int m_unlockLimit = 0;
    int m_freeCoinLimit = 0;
    std::vector<std::string> m_firstCharges;
    std::vector<ChargeInfo> m_charges;
    std::vector<ChargeInfo> limitTimeList;
    bool limitTimeInit = false;
    float curCheckTime = 0.f;
};

}  // namespace kerbside
