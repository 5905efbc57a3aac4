/*
 * Holds the player's level and the layout lists of the endless levels, loaded from the save at
 * construction. Each setter changes the member and writes it to the save at once, so the two stay
 * in step. LevelPass and SetLevelPass go through these setters, then announce the new level.
 */
#include "game/level/model/room_data.h"

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/data/content_limits.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

RoomData::RoomData() {
    m_level = LocalSave::GetIntIn(LEVEL_KEY, 1, 1, limits::MAX_LEVEL);
    PropStock::Instance().Load();
    m_randomLv = ReadItems(RANDOM_LV);
    m_randomUseLv = ReadItems(RANDOM_USE_LV);
}

std::vector<LevelItem> RoomData::ReadItems(std::string_view key) {
    std::vector<LevelItem> items = LocalSave::GetList<LevelItem>(key);
    std::vector<LevelItem> out;
    out.reserve(items.size());
    // Entries are checked one by one, so a damaged one is dropped and the rest keep their order.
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

void RoomData::LevelPass() {
    const int maxLv = RoomMgr::Instance().MaxLv;
    // If MaxLv were 100 and RANDOM_START_LV 20, the pool would be 80 and the used list would be
    // emptied after levels 180, 260 and so on. A pool of 0 is tested before the modulo, which
    // would otherwise divide by zero.
    const int pool = maxLv - RoomMgr::RANDOM_START_LV;
    SetLevel(ClampedAdd(m_level, 1, 1, limits::MAX_LEVEL));
    const int passed = m_level - 1;
    // A whole pass through the endless pool is over: its layouts may be drawn again.
    if (passed > maxLv && (pool == 0 || (passed - maxLv) % pool == 0)) SetRandomUseLv({});
    SetRandomLv({});
    Send::SendMsg(SendType::LevelPass, Args(m_level));
    // Sent for level 1, then 5, 10 and so on up to 180.
    if (passed == 1 || (passed % 5 == 0 && passed <= 180))
        Send::SendMsg(SendType::TrackLevelSchedule, Args(passed));
}

void RoomData::SetLevelPass(int _level) {
    const int maxLv = RoomMgr::Instance().MaxLv;
    const int pool = maxLv - RoomMgr::RANDOM_START_LV;
    // With MaxLv 100 and a pool of 80, levels 101 to 179 are pass 0 and 180 to 259 pass 1: a jump
    // from 150 to 170 keeps the used list, one to 200 empties it.
    auto passNumber = [&](int level) { return pool == 0 ? 0 : (level - maxLv) / pool; };
    if (_level > maxLv && passNumber(_level) != passNumber(m_level)) SetRandomUseLv({});
    SetLevel(_level);
    SetRandomLv({});
    Send::SendMsg(SendType::LevelPass, Args(m_level));
}

}  // namespace kerbside
