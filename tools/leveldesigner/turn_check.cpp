/*
 * Loops over levels, sub-levels and quarter turns, and has one SceneExporter build each
 * combination and call back into a lambda while the room stands. The lambda runs inside
 * VisitEndless, since the scene is cleared again before that call returns, so all measuring
 * happens there. Build failures, wrong angles and car park faults all become text in one
 * TurnCheck, and the walk goes on after each of them.
 */
#include "tools/leveldesigner/turn_check.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/lot_check.h"
#include "game/level/scene/room_view.h"
#include "tools/leveldesigner/content_files.h"
#include "tools/leveldesigner/scene_export.h"

namespace kerbside::designer {

TurnCheck CheckEndlessTurns(const std::string& res, int lastLevel) {
    TurnCheck out;
    SceneExporter scene(res);
    for (int level = RoomMgr::RANDOM_START_LV; level < lastLevel; ++level)
        for (int sub = 1; sub <= RoomInfo::RANDOM_SUBLV_MAX; ++sub) {
            engine::Resources::SetRoots({res});
            const SubLevelFiles files = LoadSubLevel(level, sub);
            if (!files.map) continue;  // reported by the file checks
            // A belt level is never turned: its belt runs along the back road.
            const int turns = files.map->Conveyor.empty() ? 4 : 1;
            for (int quarter = 0; quarter < turns; ++quarter) {
                const std::string where = fmt::format("{}-{} at {}°", level, sub, quarter * 90);
                const bool built = scene.VisitEndless(level, sub, quarter, [&](RoomView& room) {
                    ++out.built;
                    const float turn =
                        room.LevelGO ? room.LevelGO->transform().LocalEulerAngles().y : 0.f;
                    // The remainder brings the difference into -180 to 180, so angles a full
                    // circle apart count as equal: a lot read as -90 for quarter 3 gives -90 - 270
                    // = -360, which leaves 0.
                    if (std::abs(std::remainder(turn - static_cast<float>(quarter) * 90.f, 360.f)) >
                        0.01f)
                        out.faults.push_back(
                            fmt::format("{}: the lot stands at {:.1f}°", where, turn));
                    for (const std::string& fault : CheckLotOnCarPark(room))
                        out.faults.push_back(fmt::format("{}: {}", where, fault));
                });
                if (!built) out.faults.push_back(where + ": could not be built");
            }
        }
    return out;
}

}  // namespace kerbside::designer
