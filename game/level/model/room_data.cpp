#include "game/level/model/room_data.h"

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

RoomData::RoomData() {
    m_level = LocalSave::GetIntIn(LEVEL_KEY, 1, 1, limits::MAX_LEVEL);
    m_propRefesh = ReadStock(PROP_REFESH);
    m_propVip = ReadStock(PROP_VIP);
    m_propSort = ReadStock(PROP_SORT);
    m_propTurbo = ReadStock(PROP_TURBO);
    m_randomLv = ReadItems(RANDOM_LV);
    m_randomUseLv = ReadItems(RANDOM_USE_LV);
}

int RoomData::ReadStock(std::string_view key) {
    return LocalSave::GetIntIn(key, 0, 0, limits::MAX_PROP_STOCK);
}

std::vector<LevelItem> RoomData::ReadItems(std::string_view key) {
    std::vector<LevelItem> items = LocalSave::GetList<LevelItem>(key);
    std::vector<LevelItem> out;
    out.reserve(items.size());
    for (const LevelItem& item : items) {
        if (item.Lv >= 1 && item.Lv <= limits::MAX_LEVEL && item.SubLv >= 1 &&
            item.SubLv <= limits::MAX_SUB_LEVELS)
            out.push_back(item);
        else
            engine::Log::ErrorF("RoomData: stored {} holds no layout ({}, {}), left out", key,
                                item.Lv, item.SubLv);
    }
    return out;
}

void RoomData::SetLevel(int value) {
    m_level = value;
    LocalSave::SetInt(LEVEL_KEY, value);
}
void RoomData::SetPropRefesh(int value) {
    m_propRefesh = value;
    LocalSave::SetInt(PROP_REFESH, value);
}
void RoomData::SetPropVip(int value) {
    m_propVip = value;
    LocalSave::SetInt(PROP_VIP, value);
}
void RoomData::SetPropSort(int value) {
    m_propSort = value;
    LocalSave::SetInt(PROP_SORT, value);
}
void RoomData::SetPropTurbo(int value) {
    m_propTurbo = value;
    LocalSave::SetInt(PROP_TURBO, value);
}

void RoomData::SetRandomLv(std::vector<LevelItem> list) {
    m_randomLv = std::move(list);
    LocalSave::SetList(RANDOM_LV, m_randomLv);
}
void RoomData::SetRandomUseLv(std::vector<LevelItem> list) {
    m_randomUseLv = std::move(list);
    LocalSave::SetList(RANDOM_USE_LV, m_randomUseLv);
}
void RoomData::AddRandomLv(LevelItem item) {
    m_randomLv.push_back(item);
    LocalSave::SetList(RANDOM_LV, m_randomLv);
}
void RoomData::AddRandomUseLv(LevelItem item) {
    m_randomUseLv.push_back(item);
    LocalSave::SetList(RANDOM_USE_LV, m_randomUseLv);
}

bool RoomData::IsStocked(PropTypeEnum propType) {
    return propType == PropTypeEnum::VIP || propType == PropTypeEnum::Sort ||
           propType == PropTypeEnum::Refesh || propType == PropTypeEnum::Turbo;
}

void RoomData::PropNumChange(PropTypeEnum propType, int num) {
    switch (propType) {
        case PropTypeEnum::VIP:
            SetPropVip(ClampedAdd(m_propVip, num, 0, limits::MAX_PROP_STOCK));
            break;
        case PropTypeEnum::Sort:
            SetPropSort(ClampedAdd(m_propSort, num, 0, limits::MAX_PROP_STOCK));
            break;
        case PropTypeEnum::Refesh:
            SetPropRefesh(ClampedAdd(m_propRefesh, num, 0, limits::MAX_PROP_STOCK));
            break;
        case PropTypeEnum::Turbo:
            SetPropTurbo(ClampedAdd(m_propTurbo, num, 0, limits::MAX_PROP_STOCK));
            break;
        default:
            break;
    }
}

int RoomData::GetPropNum(PropTypeEnum propType) const {
    switch (propType) {
        case PropTypeEnum::VIP:
            return m_propVip;
        case PropTypeEnum::Sort:
            return m_propSort;
        case PropTypeEnum::Refesh:
            return m_propRefesh;
        case PropTypeEnum::Turbo:
            return m_propTurbo;
        default:
            return 0;
    }
}

void RoomData::LevelPass() {
    const int maxLv = RoomMgr::Instance().MaxLv;
    const int pool = maxLv - RoomMgr::RANDOM_START_LV;
    SetLevel(ClampedAdd(m_level, 1, 1, limits::MAX_LEVEL));
    const int passed = m_level - 1;
    // A whole pass through the endless pool is over: its layouts may be drawn again.
    if (passed > maxLv && (pool == 0 || (passed - maxLv) % pool == 0)) SetRandomUseLv({});
    SetRandomLv({});
    Send::SendMsg(SendType::LevelPass, Args(m_level));
    if (passed == 1 || (passed % 5 == 0 && passed <= 180))
        Send::SendMsg(SendType::TrackLevelSchedule, Args(passed));
}

void RoomData::SetLevelPass(int _level) {
    const int maxLv = RoomMgr::Instance().MaxLv;
    const int pool = maxLv - RoomMgr::RANDOM_START_LV;
    auto passNumber = [&](int level) { return pool == 0 ? 0 : (level - maxLv) / pool; };
    if (_level > maxLv && passNumber(_level) != passNumber(m_level)) SetRandomUseLv({});
    SetLevel(_level);
    SetRandomLv({});
    Send::SendMsg(SendType::LevelPass, Args(m_level));
}

}  // namespace kerbside
