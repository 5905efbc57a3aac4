/*
 * Takes a level's life token and numbers, and later matches them against the manager's current
 * level, so that a late caller gets nullptr instead of another record.
 */
#include "game/level/model/room_stamp.h"

#include "game/base/send.h"
#include "game/level/model/room_info.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

RoomStamp RoomStamp::Of(const RoomInfo* room) {
    RoomStamp s;
    if (!room) return s;
    s.alive = room->AliveToken();
    s.numbers = room->TrackOf(LevelTrack::Kind::AdReward);
    return s;
}

RoomInfo* RoomStamp::Room() const {
    RoomInfo* current = RoomMgr::Instance().GetCurRoom();
    if (!current || alive.expired()) return nullptr;
    const std::weak_ptr<bool> token = current->AliveToken();
    // Two weak references with neither ordered before the other share one control block, so this
    // compares the records' identity, not their addresses.
    const bool same = !alive.owner_before(token) && !token.owner_before(alive);
    return same && current->Level == numbers.level ? current : nullptr;
}

RoomInfo* RoomStamp::SubLevel() const {
    RoomInfo* room = Room();
    return room && room->SubLv == numbers.subLv ? room : nullptr;
}

void RoomStamp::TrackAdReward(const std::string& reason) const {
    LevelTrack t = numbers;
    t.kind = LevelTrack::Kind::AdReward;
    t.reason = reason;
    Send::SendMsg(SendType::TrackLevel, Args(t));
}

}  // namespace kerbside
