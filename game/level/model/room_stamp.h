#pragma once
// Which level an answer that comes late belongs to. A rewarded advert pays after it was watched,
// so its callback runs frames after the tap that asked for it; by then the sub-level may have
// moved on, or the level may be another one whose RoomInfo even sits at the old one's address. A
// callback therefore keeps a RoomStamp, taken by value when the player asked: the level's numbers,
// and a weak reference to that RoomInfo, which never mistakes a new record for the old one.
#include <memory>
#include <string>

#include "game/base/message_payloads.h"

namespace kerbside {

class RoomInfo;

struct RoomStamp {
    std::weak_ptr<bool> alive;
    // The level's numbers as they were (level, sub-level, the layout drawn, the loop round).
    LevelTrack numbers;

    // The stamp of a level being played (an empty stamp for none).
    static RoomStamp Of(const RoomInfo* room);
    // The current level when it is still the very record stamped, else nullptr.
    RoomInfo* Room() const;
    // Room(), and still at the stamped sub-level.
    RoomInfo* SubLevel() const;
    // Tells the analytics of an advert's reward for the stamped level (its numbers as they were).
    void TrackAdReward(const std::string& reason) const;
};

}  // namespace kerbside
