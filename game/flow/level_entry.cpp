/*
 * Lets a tool put a chosen level on screen, fix the random draws and pin the layouts of an endless
 * level. Each of the three calls also reports itself to ReplaySession as an event, so a recording
 * can hold it. Seeds and pins are meant for levels still to come, so they belong before the
 * EnterLevel they should affect.
 */
#include "game/flow/level_entry.h"

#include "engine/core/log.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/flow/open_level.h"
#include "game/flow/replay_session.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/level/scene/room_view_mgr.h"

namespace kerbside {

void EnterLevel(int level, int subLevel) {
    ReplayEvent enter;
    enter.kind = ReplayEvent::Kind::Enter;
    enter.level = level > 0 ? level : 0;
    enter.subLevel = level > 0 ? subLevel : 0;
    ReplaySession::Tell(enter);
    // As the Play button does, the city gives way and the level's camera comes back on.
    CameraViewMgr::Instance().ShowCamera(true);
    Send::SendMsg(SendType::CloseBuilding);
    if (RoomViewMgr::Instance().currentRoomView) Send::SendMsg(SendType::RoomViewClear);
    // As "try again" does: through the loading state into the battle.
    GameStateMgr& states = GameStateMgr::Instance();
    // Skipped when the game is already loading, so that state is not entered twice in a row.
    if (states.curState != GameState::Loading) states.SwitchState(GameState::Loading);
    // OpenLevel refuses numbers below 1, so they are replaced here: EnterLevel(0, 0) opens the
    // stored level at sub-level 1.
    OpenLevel(level > 0 ? level : RoomMgr::Instance().Data.Level(), subLevel > 1 ? subLevel : 1);
}

void SeedLevelDraws(uint64_t seed) {
    ToolMgr::Instance().Seed(seed);
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Seed;
    e.seed = seed;
    ReplaySession::Tell(e);
}

bool PinEndlessLayouts(int level, const std::vector<LevelItem>& layouts) {
    RoomMgr& rooms = RoomMgr::Instance();
    if (level <= rooms.MaxLv) {
        engine::Log::ErrorF(
            "PinEndlessLayouts: level {} is not an endless level (they start at {})", level,
            rooms.MaxLv + 1);
        return false;
    }
    if (layouts.size() > static_cast<size_t>(RoomInfo::RANDOM_SUBLV_MAX)) {
        engine::Log::ErrorF(
            "PinEndlessLayouts: {} layouts for the {} sub-levels of an endless level",
            layouts.size(), RoomInfo::RANDOM_SUBLV_MAX);
        return false;
    }
    // The pool ends one below MaxLv, so MaxLv itself is refused. The whole list is checked before
    // the event is told or the data is set, so a refused list changes neither.
    for (const LevelItem& item : layouts)
        if (item.Lv < RoomMgr::RANDOM_START_LV || item.Lv >= rooms.MaxLv || item.SubLv < 1 ||
            item.SubLv > RoomInfo::RANDOM_SUBLV_MAX) {
            engine::Log::ErrorF(
                "PinEndlessLayouts: layout {}:{} is not in the endless pool ({}:1 to {}:{})",
                item.Lv, item.SubLv, RoomMgr::RANDOM_START_LV, rooms.MaxLv - 1,
                RoomInfo::RANDOM_SUBLV_MAX);
            return false;
        }
    ReplayEvent pin;
    pin.kind = ReplayEvent::Kind::Layouts;
    pin.level = level;
    pin.layouts = layouts;
    ReplaySession::Tell(pin);
    rooms.Data.SetRandomLv(layouts);
    return true;
}

}  // namespace kerbside
