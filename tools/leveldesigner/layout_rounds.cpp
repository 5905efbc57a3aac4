#include "tools/leveldesigner/layout_rounds.h"

#include <algorithm>
#include <map>
#include <vector>

#include "tools/leveldesigner/lot_geometry.h"

namespace kerbside::designer {

namespace {

void AddSeats(ColorStage& stage, const BusAttr& bus) {
    if (bus.Type == BusType::Ambulance) return;  // an ambulance carries a patient, not passengers
    auto it = std::find(stage.ColorList.begin(), stage.ColorList.end(), bus.Color);
    if (it == stage.ColorList.end()) {
        stage.ColorList.push_back(bus.Color);
        stage.WeightList.push_back(static_cast<int>(bus.Type));
    } else {
        stage.WeightList[static_cast<size_t>(it - stage.ColorList.begin())] += static_cast<int>(bus.Type);
    }
}

std::vector<BusAttr*> MutableBuses(LevelMap& map) {
    std::vector<BusAttr*> out;
    for (BusAttr& b : map.Normal) out.push_back(&b);
    for (BusAttr& b : map.Conveyor) out.push_back(&b);
    for (ChekuAttr& c : map.Cheku)
        for (BusAttr& b : c.BusList) out.push_back(&b);
    return out;
}

}  // namespace

RoundsResult ComputeRounds(LevelMap& map) {
    RoundsResult result;
    result.color.LevelID = map.LevelID;
    result.color.LevelSubID = map.LevelSubID;
    map.LevelType = LevelType::Normal;
    map.BlockNum = 0;
    std::vector<BusAttr*> attrs = MutableBuses(map);
    for (BusAttr* b : attrs)
        if (b->Type == BusType::Ambulance) {
            map.LevelType = LevelType::Ambulance;
            b->IsHide = false;
        }

    LotScene scene(map);
    std::vector<int> remaining;
    for (int id = 1; id <= scene.BusCount(); ++id)
        if (scene.PlaceOf(id) != PlaceEnum::Conveyor) remaining.push_back(id);
    std::vector<int> freedPerRound;
    int round = 0;
    while (!remaining.empty()) {
        std::vector<int> freed;
        for (int id : remaining) {
            if (scene.PlaceOf(id) == PlaceEnum::Cheku) {
                // Only the bus at the garage's exit can go; the next one shows when it has.
                bool front = true;
                for (int other : remaining)
                    if (other < id && scene.GarageOf(other) == scene.GarageOf(id) &&
                        scene.PlaceOf(other) == PlaceEnum::Cheku)
                        front = false;
                if (!front) continue;
            }
            if (!scene.Cast(id).FreeOfBuses()) continue;
            freed.push_back(id);
            if (scene.AttrOf(id).Type == BusType::Ambulance) {
                int before = 0;
                for (int r = 0; r + 2 <= round; ++r) before += freedPerRound[static_cast<size_t>(r)];
                map.BlockNum = 2 + before;
                break;
            }
        }
        if (freed.empty()) {
            result.deadEnd = true;
            result.stuckBuses = static_cast<int>(remaining.size());
            break;
        }
        ColorStage stage;
        for (int id : freed) {
            BusAttr& attr = *attrs[static_cast<size_t>(id - 1)];
            attr.Round = round;
            if (round == 1) attr.IsHide = false;
            AddSeats(stage, attr);
            scene.SetBusPresent(id, false);
            remaining.erase(std::find(remaining.begin(), remaining.end(), id));
        }
        if (!stage.ColorList.empty()) result.color.ColorStage.push_back(stage);
        freedPerRound.push_back(static_cast<int>(freed.size()));
        ++round;
    }
    // The buses no wave frees (the belt's, or those of a dead end) share the wave after the last.
    ColorStage last;
    bool anyLeft = false;
    for (int id = 1; id <= scene.BusCount(); ++id) {
        const bool left = scene.PlaceOf(id) == PlaceEnum::Conveyor ||
                          std::find(remaining.begin(), remaining.end(), id) != remaining.end();
        if (!left) continue;
        BusAttr& attr = *attrs[static_cast<size_t>(id - 1)];
        attr.Round = round;
        AddSeats(last, attr);
        anyLeft = true;
    }
    if (!last.ColorList.empty()) result.color.ColorStage.push_back(last);
    result.rounds = round + (anyLeft ? 1 : 0);
    return result;
}

std::map<ColorEnum, int> SeatsPerColor(const LevelMap& map) {
    std::map<ColorEnum, int> out;
    for (const NumberedBus& b : NumberBuses(map))
        if (b.attr->Type != BusType::Ambulance) out[b.attr->Color] += static_cast<int>(b.attr->Type);
    return out;
}

std::map<ColorEnum, int> PassengersPerColor(const LevelColor& color) {
    std::map<ColorEnum, int> out;
    for (const ColorStage& s : color.ColorStage)
        for (size_t i = 0; i < s.ColorList.size() && i < s.WeightList.size(); ++i)
            if (s.WeightList[i] > 0) out[s.ColorList[i]] += s.WeightList[i];
    return out;
}

}  // namespace kerbside::designer
