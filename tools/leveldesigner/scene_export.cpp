/*
 * Builds sub-levels in the game's real scene without its windows and reads back what the scene
 * made of them. One host is booted by the constructor and reused, and Export and VisitEndless
 * follow the same path through it: point the resource folders at the right files, start a room,
 * run a frame so the view exists, use the view, then clear it and run another frame.
 * DropAmbulanceSeats and Compare need no host; they work on the exported data, the first changing
 * it in place and the second listing where it departs from the files.
 */
#include "tools/leveldesigner/scene_export.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/base/send.h"
#include "game/data/ref_json_mgr.h"
#include "game/data/table_rows.h"
#include "game/flow/game_host.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "tools/leveldesigner/content_files.h"

namespace kerbside::designer {

namespace fs = std::filesystem;

// `scratch` is a temporary folder that lives as long as the exporter. It carries the process id,
// so designers running side by side do not overwrite each other's copies.
struct SceneExporter::Impl {
    std::string res;
    std::string scratch;
    std::unique_ptr<GameHost> host;
};

SceneExporter::SceneExporter(const std::string& res) : impl(std::make_unique<Impl>()) {
    impl->res = res;
    impl->scratch = (fs::temp_directory_path() /
                     fmt::format("leveldesigner_export_{}", static_cast<long>(getpid())))
                        .string();
    fs::create_directories(impl->scratch + "/refjson");
    HostOptions options;
    options.inMemoryStore = true;
    // The sub-level to build is copied in as the first of its level, ahead of everything else.
    options.resourceRoots = {impl->scratch, res, KERBSIDE_SOURCE_RESOURCES};
    options.fixedDt = 1.f / 60.f;
    // The scene is what the export reads; no window looks at it.
    options.interface = false;
    // `res` is captured by value because the host runs this later, during its start. Each level
    // gets a single sub-level, matching Export, which stores its layout as number 1. If the table
    // cannot be read, the rows stay empty.
    options.afterTables = [res] {
        std::vector<std::pair<int, int>> rows;
        if (auto table = ReadLevelTable(res + "/refdata/level.tsv"))
            for (const auto& [level, sub] : *table) rows.emplace_back(level, 1);
        SetLevelRows(rows);
        SetBuildingRows({{1, 1000000, 1000000, 10, 50}});
    };
    impl->host = std::make_unique<GameHost>(std::move(options));
    impl->host->Boot();
    impl->host->RunStartUp();
}

SceneExporter::~SceneExporter() {
    // The error code version does not throw, which matters in a destructor; a folder that cannot
    // be removed is simply left behind.
    std::error_code ec;
    fs::remove_all(impl->scratch, ec);
}

// Shows a layout to the game as the first sub-level of its level and returns what the scene holds.
// Both the map and the colour file must exist, otherwise nothing is built and the result is empty.
std::optional<LayoutExport> SceneExporter::Export(int level, int sub) {
    const std::string from = impl->res + "/refjson/", to = impl->scratch + "/refjson/";
    std::error_code ec;
    for (const std::string& name :
         {RefLevelMap::FileName(level, sub), RefLevelColor::FileName(level, sub)}) {
        // Swaps the sub-level number for 1: LevelMap_12_3 turns into LevelMap_12_1. An earlier
        // export of the same level left a file of that name, hence the overwrite below.
        const std::string firstName = name.substr(0, name.rfind('_')) + "_1";
        fs::copy_file(from + name + ".txt", to + firstName + ".txt",
                      fs::copy_options::overwrite_existing, ec);
        if (ec) {
            engine::Log::ErrorF("leveldesigner: no file {}{}.txt", from, name);
            return std::nullopt;
        }
    }
    const std::vector<std::string> callerRoots = engine::Resources::Roots();
    // The scratch folder has to come first, or the level's real first sub-level in `res` would be
    // found instead of the copy.
    engine::Resources::SetRoots({impl->scratch, impl->res, KERBSIDE_SOURCE_RESOURCES});
    RoomMgr::Instance().InitRomByLevel(level);
    impl->host->RunFrames(1);
    RoomView* view = RoomViewMgr::Instance().currentRoomView;
    if (!view) return std::nullopt;
    // Takes the caller's `sub`, because inside the game the layout ran as number 1.
    LayoutExport out = ExportLevelLayout(*view, level, sub);
    // The clearing gets a frame of its own to take effect, so the next export does not start with
    // this view still standing.
    Send::SendMsg(SendType::RoomViewClear);
    impl->host->RunFrames(1);
    engine::Resources::SetRoots(callerRoots);
    return out;
}

// Builds the layout as an endless level, turned by 0 to 3 quarter turns, and hands the view to
// `visit`. The reference is good only during that call, since the view is cleared right after it.
// Returns false for a bad turn, an empty pool or a view without a map.
bool SceneExporter::VisitEndless(int level, int sub, int quarterTurns,
                                 const std::function<void(RoomView&)>& visit) {
    RoomMgr& rooms = RoomMgr::Instance();
    const int pool = rooms.EndlessPoolSize();
    if (pool <= 0 || quarterTurns < 0 || quarterTurns > 3) {
        engine::Log::ErrorF("leveldesigner: no endless pass turns the lot {} quarter turns",
                            quarterTurns);
        return false;
    }
    // Pass n turns the lot n quarter turns; the fourth stands it straight again.
    const int pass = quarterTurns == 0 ? 4 : quarterTurns;
    // The first level of the wanted pass. With MaxLv 100 and a pool of 30, two quarter turns give
    // 100 + 30 + 1 = 131, and no turn, being pass 4, gives 100 + 90 + 1 = 191.
    const int endless = rooms.MaxLv + (pass - 1) * pool + 1;
    const std::vector<std::string> callerRoots = engine::Resources::Roots();
    // The exports' copies stand in the scratch folder under other names: leave it out.
    engine::Resources::SetRoots({impl->res, KERBSIDE_SOURCE_RESOURCES});
    // With one entry in the list, the endless level has only this layout to draw. The list is
    // emptied again afterwards.
    rooms.Data.SetRandomLv({LevelItem{level, sub}});
    rooms.InitRomByLevel(endless);
    impl->host->RunFrames(1);
    RoomView* view = RoomViewMgr::Instance().currentRoomView;
    const bool built = view && view->levelMap;
    if (built)
        visit(*view);
    else
        engine::Log::ErrorF("leveldesigner: layout {}-{} could not be built as level {}", level,
                            sub, endless);
    Send::SendMsg(SendType::RoomViewClear);
    impl->host->RunFrames(1);
    rooms.Data.SetRandomLv({});
    engine::Resources::SetRoots(callerRoots);
    return built;
}

// Takes one unit of weight per ambulance from its colour in the stage of its Round. Stages {red 1,
// blue 3} with a red ambulance become {blue 3}. It must run only once per export, as a second run
// would subtract again.
void SceneExporter::DropAmbulanceSeats(LayoutExport& out) {
    std::vector<ColorStage>& stages = out.color.ColorStage;
    for (const NumberedBus& b : NumberBuses(out.map)) {
        if (b.attr->Type != BusType::Ambulance || b.attr->Round < 0 ||
            b.attr->Round >= static_cast<int>(stages.size()))
            continue;
        ColorStage& st = stages[static_cast<size_t>(b.attr->Round)];
        for (size_t i = 0; i < st.ColorList.size(); ++i)
            if (st.ColorList[i] == b.attr->Color && st.WeightList[i] > 0) {
                st.WeightList[i] -= 1;
                break;
            }
    }
    for (ColorStage& st : stages)
        for (size_t i = st.ColorList.size(); i-- > 0;)
            if (st.WeightList[i] <= 0) {
                st.ColorList.erase(st.ColorList.begin() + static_cast<long>(i));
                st.WeightList.erase(st.WeightList.begin() + static_cast<long>(i));
            }
    // Empty stages go last: Round is an index into this list, and removing one earlier would shift
    // the stages behind it.
    stages.erase(std::remove_if(stages.begin(), stages.end(),
                                [](const ColorStage& st) { return st.ColorList.empty(); }),
                 stages.end());
}

// An empty result means no difference was found in what is checked: dead end, bus count, wave,
// hidden flag, level type, BlockNum and colour stages. Positions, headings and bus colours are not
// compared.
std::vector<std::string> SceneExporter::Compare(const LayoutExport& out, const LevelMap& map,
                                                const LevelColor& color) {
    std::vector<std::string> diffs;
    if (out.deadEnd) diffs.push_back("the game finds a dead end");
    const std::vector<NumberedBus> want = NumberBuses(map), got = NumberBuses(out.map);
    if (want.size() != got.size()) {
        diffs.push_back(fmt::format("the scene built {} buses of {}", got.size(), want.size()));
        // Buses are paired by their place in the two lists, so with different counts the loop
        // below would pair the wrong ones or read past the end.
        return diffs;
    }
    for (size_t i = 0; i < want.size(); ++i) {
        if (got[i].attr->Round != want[i].attr->Round)
            diffs.push_back(fmt::format("bus {}: wave {} in the game, {} in the file", want[i].id,
                                        got[i].attr->Round, want[i].attr->Round));
        if (got[i].attr->IsHide != want[i].attr->IsHide)
            diffs.push_back(fmt::format("bus {}: hidden flag differs", want[i].id));
    }
    if (out.map.LevelType != map.LevelType) diffs.push_back("LevelType differs");
    if (out.map.BlockNum != map.BlockNum)
        diffs.push_back(
            fmt::format("BlockNum {} in the game, {} in the file", out.map.BlockNum, map.BlockNum));
    if (out.color.ColorStage.size() != color.ColorStage.size()) {
        diffs.push_back(fmt::format("{} colour stages in the game, {} in the file",
                                    out.color.ColorStage.size(), color.ColorStage.size()));
    } else {
        // The lists are compared in order, so the same colours and weights in another order count
        // as a difference.
        for (size_t s = 0; s < color.ColorStage.size(); ++s)
            if (out.color.ColorStage[s].ColorList != color.ColorStage[s].ColorList ||
                out.color.ColorStage[s].WeightList != color.ColorStage[s].WeightList)
                diffs.push_back(fmt::format("colour stage {} differs", s));
    }
    return diffs;
}

}  // namespace kerbside::designer
