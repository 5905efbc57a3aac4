#pragma once
// The game's own layout export, run from the designer: a sub-level is built in the real level
// scene, headless (the room, its roads and spots, bus, garage, belt and barrier objects), and the
// scene's export plays it out into waves and colour stages with the buses' own ray casts.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level/scene/layout_export.h"

namespace kerbside {
class RoomView;
}  // namespace kerbside

namespace kerbside::designer {

class SceneExporter {
public:
    // `res`: the resources folder holding the level files and the table.
    explicit SceneExporter(const std::string& res);
    ~SceneExporter();
    SceneExporter(const SceneExporter&) = delete;
    SceneExporter& operator=(const SceneExporter&) = delete;

    // Builds (level, sub) from its shipped files and exports it; nothing when it cannot be built.
    std::optional<LayoutExport> Export(int level, int sub);
    // Builds layout (level, sub) of the endless pool as the first sub-level of an endless level
    // whose pass turns the lot `quarterTurns` quarter turns (0 to 3), hands the room view to
    // `visit` and clears the scene again. False, with a logged error, when there is no such
    // endless level or nothing could be built.
    bool VisitEndless(int level, int sub, int quarterTurns,
                      const std::function<void(RoomView&)>& visit);

    // The export counts an ambulance's one seat into its wave's stage, which would queue a
    // passenger no bus can take; the shipped stages leave it out. This takes it out of `out`.
    static void DropAmbulanceSeats(LayoutExport& out);
    // The differences between an export and the shipped files (waves, hidden flags, ambulance
    // count, colour stages); empty when the game sees the sub-level as the files describe it.
    static std::vector<std::string> Compare(const LayoutExport& out, const LevelMap& map,
                                            const LevelColor& color);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace kerbside::designer
