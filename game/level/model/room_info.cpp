/*
 * Sets up the record of one level and of each sub-level in turn: it picks the layout, refuses one
 * whose files cannot be played, opens the parking spots and takes in the buses. The constructor
 * runs Init for sub-level 1, and SubLevelPass runs it again after raising SubLv and emptying the
 * records. Init relies on its order, since the file check, the spots and the analytics all use
 * what earlier steps stored. CreateBus then fills BusDic, and BusCreateOver must follow the last
 * bus. A refusal leaves an object without spots, so callers test Refused() first.
 */
#include "game/level/model/room_info.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/base/game_global_mgr.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/data/level_check.h"
#include "game/data/prop_stock.h"
#include "game/level/model/room_mgr.h"
#include "game/meta/building_mgr.h"

namespace kerbside {

RoomInfo::RoomInfo(int _level) {
    // Set before anything else because the building lookup and Init both read it.
    Level = _level;
    RoomMgr& mgr = RoomMgr::Instance();
    mgr.ChangeOperate(OperateModeEnum::Default);
    mgr.ChangeVipUsing(false);
    // Without a matching row RefBuilding stays empty, and Settlement then pays no coins and no
    // hammers.
    if (const kerbside::RefBuilding* row = BuildingMgr::GetRefBuildingByLv(Level))
        RefBuilding = *row;
    lastTip = false;
    isSorting = false;
    SubLv = 1;
    Init();
}

// A callback that has already locked the token keeps the flag itself in existence, so the stored
// false is what tells it that this object is gone.
RoomInfo::~RoomInfo() {
    *alive = false;
}

void RoomInfo::Init() {
    InitRandomLv();
    CheckFiles();
    if (Refused()) return;
    CountAmbulanceTime();
    InitPark();
    // Sent last, so that the message carries the layout and LoopRound chosen above; a refused
    // sub-level sends no Enter.
    Track(LevelTrack::Kind::Enter);
}

LevelTrack RoomInfo::TrackOf(LevelTrack::Kind kind, std::string reason) const {
    LevelTrack t;
    t.kind = kind;
    t.level = Level;
    t.subLv = SubLv;
    t.randomLv = RandomLv;
    t.randomSubLv = RandomSubLv;
    t.loopRound = LoopRound;
    t.failNum = failNumCount;
    t.reason = std::move(reason);
    return t;
}

void RoomInfo::Track(LevelTrack::Kind kind, std::string reason) const {
    Send::SendMsg(SendType::TrackLevel, Args(TrackOf(kind, std::move(reason))));
}

void RoomInfo::ShowTip(const char* key) {
    Send::SendMsg(SendType::ShowTip, Args(TipText{key, {}}));
}

void RoomInfo::InitPark() {
    // The bound is inclusive: ids 0 to 7 make seven normal spots plus the VIP spot, which
    // PARK_MAX_NUM does not count. With ParkNum at 4, at most 7 - 4 = 3 held unlocks are asked for
    // below.
    for (int i = 0; i <= PARK_MAX_NUM; ++i)
        ParkList.push_back(std::make_unique<kerbside::ParkInfo>(
            i, this, i == VIP_PARK_ID ? ParkType::VIP : ParkType::Normal));
    // Spots bought while no level was being played open on the next sub-level (before its views
    // are built, so they are drawn open).
    int held = PropStock::Instance().TakeHeldUnlocks(PARK_MAX_NUM - ParkNum);
    for (const auto& park : ParkList)
        if (held > 0 && park->State == ItemState::Lock && park->Type != ParkType::VIP) {
            park->Unlock();
            // Must rise with each opened spot: GetLevelGameState calls a loss once the parked
            // buses reach ParkNum, so a stale count would end play with a spot still free.
            ParkNum += 1;
            held--;
        }
}

// Keeps a Refusal that InitRandomLv has already set, so the first reason is the one reported.
void RoomInfo::CheckFiles() {
    // Buses placed in a level template (a developer switch) do not come from the layout file.
    if (Refused() || GameGlobalMgr::Instance().LevelBusByPrefab ||
        !RoomMgr::Instance().checkLevelFiles)
        return;
    std::string why = CheckSubLevelFiles(RandomLv, RandomSubLv);
    if (why.empty()) return;
    Refusal = fmt::format("level {} (layout {}_{}) cannot be played: {}", Level, RandomLv,
                          RandomSubLv, why);
    engine::Log::ErrorF("RoomInfo: {}; back to the home screen", Refusal);
}

// Unlike CheckFiles this leaves Refusal alone, because the caller can still draw another layout.
bool RoomInfo::EndlessLayoutPlayable(const LevelItem& item) const {
    if (GameGlobalMgr::Instance().LevelBusByPrefab || !RoomMgr::Instance().checkLevelFiles)
        return true;
    std::string why = CheckSubLevelFiles(item.Lv, item.SubLv);
    if (why.empty()) return true;
    engine::Log::ErrorF("RoomInfo: endless layout {}_{} cannot be played: {}; another is drawn",
                        item.Lv, item.SubLv, why);
    return false;
}

void RoomInfo::InitRandomLv() {
    RoomMgr& mgr = RoomMgr::Instance();
    RoomData& data = mgr.Data;
    const int maxLv = mgr.MaxLv;
    if (Level <= maxLv) {
        RefLevel.reset();
        if (const kerbside::RefLevel* row = kerbside::RefLevel::GetRef(Level)) {
            RefLevel = *row;
            SubMax = row->subNum;
        } else {
            SubMax = 1;
        }
        if (SubMax < 1) {
            engine::Log::ErrorF("RoomInfo: level {} has {} sub-levels, playing one", Level, SubMax);
            SubMax = 1;
        }
        // Zero marks an authored level; endless levels count their rounds from 1.
        LoopRound = 0;
        RandomLv = Level;
        RandomSubLv = SubLv;
        return;
    }

    SubMax = RANDOM_SUBLV_MAX;
    const int pool = maxLv - RoomMgr::RANDOM_START_LV;
    // With maxLv 30 and a pool of 10, level 31 gives 1 / 10 + 1 = 1 and level 40 gives 10 / 10 + 1
    // = 2.
    LoopRound = pool > 0 ? (Level - maxLv) / pool + 1 : 1;
    if (maxLv == 0) {
        // An empty (or unreadable) level table: no level is authored, and playing the pool's
        // first layout would pass another level's lot off as this one.
        Refusal = fmt::format("the level table has no levels, so level {} has no layout", Level);
        engine::Log::ErrorF("RoomInfo: {}; back to the home screen", Refusal);
        return;
    }
    if (pool <= 0)
        engine::Log::ErrorF(
            "RoomInfo: level {} lies past the last level {} of a table too short for an endless "
            "pool (levels {} on); it plays layout {}_{}",
            Level, maxLv, RoomMgr::RANDOM_START_LV, RoomMgr::RANDOM_START_LV, SubLv);

    LevelItem item;
    if (static_cast<int>(data.RandomLv().size()) >= SubLv &&
        !EndlessLayoutPlayable(data.RandomLv()[SubLv - 1])) {
        // A layout remembered for this sub-level that no longer plays: draw this one anew.
        std::vector<LevelItem> kept(data.RandomLv().begin(), data.RandomLv().begin() + (SubLv - 1));
        // The later entries go too. The list is indexed by sub-level, so it has to end just before
        // this one for the new draw to land at index SubLv - 1.
        data.SetRandomLv(std::move(kept));
    }
    if (static_cast<int>(data.RandomLv().size()) >= SubLv) {
        item = data.RandomLv()[SubLv - 1];
    } else {
        // Three sub-levels per pool level make a full pass: a pool of 10 starts over at 30 used
        // layouts.
        if (pool > 0 && static_cast<int>(data.RandomUseLv().size()) >= 3 * pool)
            data.SetRandomUseLv({});
        std::vector<LevelItem> candidates;
        if (pool > 0) {
            // The window of drawable levels widens as the player advances through a round. With
            // maxLv 30 and a pool of 10, level 31 has r = 1 and draws from the first 5 pool
            // levels, while level 40 has remainder 0, read as 10, and draws from all 10.
            int r = (Level - maxLv) % pool;
            if (r == 0) r = pool;
            const int window = std::min(r + 4, pool);
            const std::vector<LevelItem>& used = data.RandomUseLv();
            for (int i = 0; i < window; ++i)
                for (int s = 1; s <= RANDOM_SUBLV_MAX; ++s) {
                    LevelItem c{RoomMgr::RANDOM_START_LV + i, s};
                    if (std::find(used.begin(), used.end(), c) == used.end())
                        candidates.push_back(c);
                }
        }
        // An item with Lv 0 means that no candidate was left, which is also the case when the pool
        // is empty.
        item = ToolMgr::Instance().RandomAndRemove(candidates);
        // A broken layout of the pool counts as drawn for this pass, so it is not drawn again.
        while (item.Lv != 0 && !EndlessLayoutPlayable(item)) {
            data.AddRandomUseLv(item);
            item = ToolMgr::Instance().RandomAndRemove(candidates);
        }
        if (item.Lv == 0) {
            // Nothing left to draw: play the first layout of the pool and start the pass afresh.
            // The layout really played is what this sub-level remembers, so a replay of the
            // level finds it again.
            item = LevelItem{RoomMgr::RANDOM_START_LV, SubLv};
            data.AddRandomLv(item);
            data.SetRandomUseLv({});
        } else {
            data.AddRandomLv(item);
            data.AddRandomUseLv(item);
        }
    }
    RandomLv = item.Lv;
    RandomSubLv = item.SubLv;
}

// Bad input costs only the one bus. ambulanceNum rises after the bus is stored, so a rejected
// ambulance is not counted.
void RoomInfo::CreateBus(int id, ColorEnum _color, BusType _type, int round, PlaceEnum place,
                         int guideBomb) {
    if (BusDic.count(id)) {
        engine::Log::ErrorF("RoomInfo: a second bus with id {} in {}-{}, the first is kept", id,
                            Level, SubLv);
        return;
    }
    if (!IsEnumMember<ColorEnum>(static_cast<int>(_color)) ||
        !IsEnumMember<BusType>(static_cast<int>(_type))) {
        engine::Log::ErrorF(
            "RoomInfo: bus {} has colour {} and type {}, which the game does not know; left out",
            id, static_cast<int>(_color), static_cast<int>(_type));
        return;
    }
    BusDic.emplace(id, std::make_unique<BusInfo>(id, this, _color, _type, round, place, guideBomb));
    if (_type == BusType::Ambulance) ambulanceNum += 1;
}

void RoomInfo::BusCreateOver() {
    InitBomb();
    CreatePeoples();
    InitPatient();
}

// Null until InitPark has run, and so for a refused sub-level. ParkList owns the spot, and the
// pointer dies when ResetSubLevel clears the list.
kerbside::ParkInfo* RoomInfo::GetVipPark() const {
    for (const auto& p : ParkList)
        if (p->Type == ParkType::VIP) return p.get();
    return nullptr;
}

// Null for an unknown id, including a bus that CreateBus left out, so callers must test the
// result.
BusInfo* RoomInfo::GetBus(int id) const {
    auto it = BusDic.find(id);
    return it == BusDic.end() ? nullptr : it->second.get();
}

// Sets the outcome directly, skipping the tests in CheckGameOver. Settlement then moves to the
// next sub-level or pays out the win as usual, and a failure still awaiting confirmation lapses
// because the state is no longer Fail.
void RoomInfo::GmPassSubLv() {
    LevelGameState = kerbside::LevelGameState::Pass;
    Settlement();
}

}  // namespace kerbside
