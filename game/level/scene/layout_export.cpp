/*
 * Turns a sub-level standing in the scene into its layout and colour data, and writes both as
 * JSON. ExportLevelLayout first makes one record per bus and barrier, then plays the departures
 * out wave by wave. Through pointers into the finished records it writes each bus's wave number
 * back, while every wave also adds a colour stage. The play-out hides what it frees, so everything
 * read from the scene is read before it starts. GMCreateConfig runs export and writing for the
 * current room.
 */
#include "game/level/scene/layout_export.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/level/scene/barrier_mono.h"
#include "game/level/scene/barrier_view.h"
#include "game/level/scene/bus_mono.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/level_mono.h"
#include "game/level/scene/room_view.h"

namespace kerbside {

namespace {

// Ties a bus in the scene to its record in the map. attr points into one of the map's vectors, so
// none of them may grow once its pointers are taken.
struct ExportBus {
    BusView* view = nullptr;
    BusAttr* attr = nullptr;
    bool onConveyor = false;
};

// With keepPlace false, Pos and RotationY stay at the defaults of BusAttr; belt and garage buses
// are exported that way. Colour and hidden flag come from the bus's busMono when it has one, and
// from the view otherwise.
BusAttr MakeAttr(const BusView& view, const kerbside::LevelMono* mono, bool keepPlace) {
    BusAttr a;
    if (keepPlace) {
        glm::vec3 p = view.Trans->Position();
        a.Pos = {p.x, p.y, p.z};
        a.RotationY = view.Trans->EulerAngles().y;
    }
    a.Type = view.Type;
    a.Color = view.busMono ? view.busMono->Color : view.Color;
    a.IsHide = view.busMono ? view.busMono->IsHide : view.IsHide;
    if (a.Type == BusType::Ambulance) a.IsHide = false;
    if (mono) {
        a.Guide = mono->GuideIndexOf(view.Trans);
        // Stored one-based so that 0 can mean no bomb: the bus at index 2 of BombList gets 3, and
        // a bus not in the list gets -1 + 1 = 0.
        if (!mono->BombList.empty()) a.GuideBomb = mono->BombIndexOf(view.Trans) + 1;
    }
    return a;
}

// ColorList and WeightList run in parallel, so a new colour must be added to both. Adding red 6,
// blue 10, red 4 gives the colours red, blue with the weights 10, 10.
void AddWeight(ColorStage& stage, ColorEnum color, int seats) {
    for (size_t i = 0; i < stage.ColorList.size(); ++i)
        if (stage.ColorList[i] == color) {
            stage.WeightList[i] += seats;
            return;
        }
    stage.ColorList.push_back(color);
    stage.WeightList.push_back(seats);
}

}  // namespace

LayoutExport ExportLevelLayout(RoomView& room, int level, int subLevel) {
    LayoutExport out;
    LevelMap& map = out.map;
    map.LevelID = level;
    map.LevelSubID = subLevel;
    map.LevelType = LevelType::Normal;
    out.color.LevelID = level;
    out.color.LevelSubID = subLevel;

    // Needed only for the check of child names below. The bus node's parent is preferred; without
    // a bus node the level object itself is checked, and the export goes on with whatever else is
    // there.
    engine::Transform* levelNode =
        room.BusTR ? room.BusTR->Parent() : (room.LevelGO ? &room.LevelGO->transform() : nullptr);
    if (!room.BusTR) engine::Log::ErrorF("关卡预制体错误：{0}-{1}", level, subLevel);
    if (levelNode)
        for (engine::Transform* child : levelNode->Children()) {
            const std::string& name = child->gameObject().Name();
            // A stray child is only logged. Nothing below reads it, so whatever it holds is absent
            // from the exported data.
            if (name != "Bus" && name != "conveyor" && name != "Cheku" && name != "Barrier")
                engine::Log::ErrorF("关卡预制体子节点错误：{0}-{1} --> {2}", level, subLevel, name);
        }

    // Records in id order: the lot, the conveyor, each garage. Reserved first so the pointers
    // into the lists stay put.
    std::vector<ExportBus> buses;
    std::vector<BusView*> lot, belt;
    std::vector<std::vector<BusView*>> garages;
    if (room.BusTR)
        for (engine::Transform* node : room.BusTR->Children())
            if (BusView* v = room.GetBusView(node)) lot.push_back(v);
    if (room.conveyorTR)
        if (engine::Transform* beltNode = room.conveyorTR->Find("Bus"))
            for (engine::Transform* node : beltNode->Children())
                if (BusView* v = room.GetBusView(node)) belt.push_back(v);
    if (room.chekuTR)
        for (engine::Transform* garage : room.chekuTR->Children()) {
            // The entry is added before the garage's buses are looked up, so an empty garage still
            // takes its place and the numbers of the later ones don't shift.
            garages.emplace_back();
            if (engine::Transform* inside = garage->Find("Bus"))
                for (engine::Transform* node : inside->Children())
                    if (BusView* v = room.GetBusView(node)) garages.back().push_back(v);
        }
    map.Normal.reserve(lot.size());
    for (BusView* v : lot) {
        map.Normal.push_back(MakeAttr(*v, room.LevelMono, true));
        // One ambulance in the lot is enough to change the type of the whole level; belt and
        // garage buses are not asked.
        if (v->Type == BusType::Ambulance) map.LevelType = LevelType::Ambulance;
        buses.push_back({v, &map.Normal.back(), false});
    }
    map.Conveyor.reserve(belt.size());
    for (BusView* v : belt) {
        map.Conveyor.push_back(MakeAttr(*v, room.LevelMono, false));
        buses.push_back({v, &map.Conveyor.back(), true});
    }
    // Sized in one go, before any pointer into a BusList is taken.
    map.Cheku.resize(garages.size());
    for (size_t g = 0; g < garages.size(); ++g) {
        map.Cheku[g].ID = static_cast<int>(g) + 1;
        map.Cheku[g].BusList.reserve(garages[g].size());
        for (BusView* v : garages[g]) {
            map.Cheku[g].BusList.push_back(MakeAttr(*v, room.LevelMono, false));
            buses.push_back({v, &map.Cheku[g].BusList.back(), false});
        }
    }
    if (room.barrierTR) {
        for (engine::Transform* node : room.barrierTR->Children()) {
            BarrierAttr b;
            glm::vec3 p = node->Position();
            b.Pos = {p.x, p.y, p.z};
            b.RotationY = node->EulerAngles().y;
            // The view decides the type when there is one, then the authored component; with
            // neither, the type stays at its default.
            if (BarrierView* view = room.GetBarrierView(node))
                b.Type = view->Type;
            else if (BarrierMono* mono = node->gameObject().GetComponent<BarrierMono>())
                b.Type = mono->Type;
            b.Guide = room.LevelMono ? room.LevelMono->GuideIndexOf(node) : -1;
            map.Barrier.push_back(b);
        }
        room.barrierTR->gameObject().SetActive(false);
    }

    // Runs before the play-out because that clears IsHide on the records of wave 1, whose buses
    // would then go unchecked. The faults are logged and the export continues.
    for (const ExportBus& b : buses) {
        if (!b.attr->IsHide) continue;
        const std::string& name = b.view->ItemGO->Name();
        if (!b.view->unHidePS)
            engine::Log::ErrorF("{0}-{1}: unHidePS 不存在, busName: {2}", level, subLevel, name);
        if (!b.view->hideTagTR)
            engine::Log::ErrorF("{0}-{1}: hideTagTR 不存在: busName: {2}", level, subLevel, name);
    }

    // Play the waves out.
    std::vector<ExportBus*> remaining;
    // Points into buses, which must not grow from here on.
    for (ExportBus& b : buses) remaining.push_back(&b);
    // Belt buses don't count here: the play-out never frees them, so waiting for them would turn
    // every level with a belt into a dead end.
    auto lotLeft = [&remaining] {
        for (const ExportBus* b : remaining)
            if (!b->onConveyor) return true;
        return false;
    };
    std::vector<int> freedPerRound;
    int round = 0;
    while (lotLeft()) {
        std::vector<ExportBus*> freed;
        ColorStage stage;
        bool ambulanceFree = false;
        for (ExportBus* b : remaining) {
            // A lot bus in any status other than Wait is passed over but stays in remaining, so it
            // can end the play-out as a dead end.
            if (b->onConveyor || b->view->Status != BusStatus::Wait) continue;
            // This number only decides whether the bus can leave. The weight added to the stage is
            // the full size taken from Type.
            const int seats = b->view->GetCanMoveNum();
            if (seats < 1) continue;
            b->attr->Round = round;
            // Buses freed in wave 1 are exported as not hidden, though they may be hidden in the
            // scene; other waves keep their flag.
            if (round == 1) b->attr->IsHide = false;
            AddWeight(stage, b->attr->Color, static_cast<int>(b->view->Type));
            freed.push_back(b);
            // An ambulance closes its wave at once. Buses later in the list wait for the next wave
            // even if their way is free now.
            if (b->view->IsAmbulance()) {
                ambulanceFree = true;
                break;
            }
        }
        // Leaves before the empty stage is stored and before round is raised, so the left-over
        // wave below takes this round's number.
        if (freed.empty()) {
            engine::Log::ErrorF("*****Level_{0}-{1} 死局*****", level, subLevel);
            out.deadEnd = true;
            break;
        }
        if (ambulanceFree) {
            int before = 0;
            // Sums the waves before the previous one. If the ambulance leaves in round 3 after
            // waves of 4, 5 and 3 buses, r runs over 0 and 1, before is 9 and BlockNum is 11. In
            // rounds 0 and 1 the sum is empty and BlockNum is 2.
            for (int r = 0; r + 1 < round; ++r) before += freedPerRound[static_cast<size_t>(r)];
            map.BlockNum = 2 + before;
        }
        // Hidden only after the whole scan, so that a bus uncovered by this wave counts for the
        // next one. Erasing keeps the order of the rest, and with it the order in which colours
        // are met.
        for (ExportBus* b : freed) {
            b->view->GMBusHide();
            remaining.erase(std::find(remaining.begin(), remaining.end(), b));
        }
        freedPerRound.push_back(static_cast<int>(freed.size()));
        out.color.ColorStage.push_back(std::move(stage));
        ++round;
    }
    out.rounds = round;
    // The left-over buses get the number after the last played wave: after waves 0 to 2 they get
    // 3, and their stage is at index 3 of ColorStage. Round and stage index therefore agree for
    // every bus.
    if (!remaining.empty()) {
        ColorStage last;
        for (ExportBus* b : remaining) {
            b->attr->Round = round;
            AddWeight(last, b->attr->Color, static_cast<int>(b->view->Type));
        }
        out.color.ColorStage.push_back(std::move(last));
    }
    return out;
}

bool WriteLevelLayout(const LayoutExport& layout, const std::string& folder) {
    std::error_code ec;
    // The error code keeps this call from throwing; a folder that could not be made shows up when
    // the files are opened.
    std::filesystem::create_directories(folder, ec);
    auto write = [&folder](const std::string& name, const nlohmann::ordered_json& json) {
        std::filesystem::path path = std::filesystem::path(folder) / name;
        std::ofstream file(path);
        if (!file) {
            engine::Log::ErrorF("LayoutExport: cannot write {}", path.string());
            return false;
        }
        file << json.dump(2) << '\n';
        engine::Log::Info("LayoutExport: wrote " + path.string());
        return static_cast<bool>(file);
    };
    const int lv = layout.map.LevelID, sub = layout.map.LevelSubID;
    bool ok = write(fmt::format("LevelMap_{}_{}.txt", lv, sub), WriteJson(layout.map));
    // The write stands before ok in the expression, so the colour file is attempted even if the
    // layout file failed.
    ok = write(fmt::format("LevelColor_{}_{}.txt", lv, sub), WriteJson(layout.color)) && ok;
    return ok;
}

void RoomView::GMCreateConfig() {
    if (!RoomInfo) return;
    LayoutExport layout = ExportLevelLayout(*this, RoomInfo->RandomLv, RoomInfo->RandomSubLv);
    WriteLevelLayout(layout, std::string(KERBSIDE_SOURCE_RESOURCES) + "/refjson");
}

}  // namespace kerbside
