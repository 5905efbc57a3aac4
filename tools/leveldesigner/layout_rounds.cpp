/*
 * Peels a layout wave by wave to learn when each bus can leave, and turns the seats of a wave into
 * a stage of the passenger queue. ComputeRounds builds a LotScene from the map, clears it greedily
 * to look for a dead end, puts the buses back, then runs the waves and writes the results into the
 * map. KeepRaysClear works by plain geometry without a scene; it can remove buses, so it has to
 * come before the waves are worked out. The sums per colour at the end allow seats and passengers
 * to be compared.
 */
#include "tools/leveldesigner/layout_rounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "tools/leveldesigner/lot_geometry.h"

namespace kerbside::designer {

namespace {

// ColorList and WeightList run in parallel, one entry per colour, and the value of the bus type is
// its seat count. A 4-seat and a 10-seat bus of one colour therefore give a single entry of weight
// 14.
void AddSeats(ColorStage& stage, const BusAttr& bus) {
    if (bus.Type == BusType::Ambulance) return;  // an ambulance carries a patient, not passengers
    auto it = std::find(stage.ColorList.begin(), stage.ColorList.end(), bus.Color);
    if (it == stage.ColorList.end()) {
        stage.ColorList.push_back(bus.Color);
        stage.WeightList.push_back(static_cast<int>(bus.Type));
    } else {
        stage.WeightList[static_cast<size_t>(it - stage.ColorList.begin())] +=
            static_cast<int>(bus.Type);
    }
}

// The order here must be the one NumberBuses counts in, because ComputeRounds finds the bus with a
// given id at index id - 1. The pointers reach into the map's own vectors, so no bus may be added
// or removed while they are in use.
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
    // Ids within a garage rise in the order its buses come out, so a bus has to wait while a lower
    // id of the same garage is still in `left`. The scene cannot tell this, as garage buses have
    // no collider of their own.
    auto frontOfGarage = [&scene](int id, const std::vector<int>& left) {
        if (scene.PlaceOf(id) != PlaceEnum::Cheku) return true;
        // Only the bus at the garage's exit can go; the next one shows when it has.
        for (int other : left)
            if (other < id && scene.PlaceOf(other) == PlaceEnum::Cheku &&
                scene.GarageOf(other) == scene.GarageOf(id))
                return false;
        return true;
    };
    std::vector<int> start;
    for (int id = 1; id <= scene.BusCount(); ++id)
        if (scene.PlaceOf(id) != PlaceEnum::Conveyor) start.push_back(id);

    // Taps: does some order of departures empty the lot?
    {
        std::vector<int> left = start;
        // A departure takes a collider away and adds none, so it does not matter which free bus
        // goes first and one greedy order is enough. The passes end when the lot is empty or a
        // whole pass frees nothing.
        for (bool progress = true; progress && !left.empty();) {
            progress = false;
            // Loops over a copy because `left` shrinks inside the loop. A bus that goes makes room
            // at once for those tried later in the same pass, unlike in the waves below.
            for (int id : std::vector<int>(left)) {
                if (!frontOfGarage(id, left) || !scene.Cast(id).FreeToDrive()) continue;
                scene.SetBusPresent(id, false);
                left.erase(std::find(left.begin(), left.end(), id));
                progress = true;
            }
        }
        if (!left.empty()) {
            result.deadEnd = true;
            result.stuck = left;
            result.stuckBuses = static_cast<int>(left.size());
        }
        // The waves need the full lot again; without this the buses peeled off above would no
        // longer block anything.
        scene.ResetPresence();
    }

    // The export's waves.
    std::vector<int> remaining = start;
    std::vector<int> freedPerRound;
    int round = 0;
    while (!remaining.empty()) {
        std::vector<int> freed;
        // No bus is taken off the scene until the whole wave is known, so all of them are judged
        // against the same lot. Removing one here would let the bus behind it slip into the same
        // wave.
        for (int id : remaining) {
            if (!frontOfGarage(id, remaining) || !scene.Cast(id).FreeForExport()) continue;
            freed.push_back(id);
            if (scene.AttrOf(id).Type == BusType::Ambulance) {
                // Adds up the waves up to two before this one. With waves of 5, 4 and 3 buses gone
                // and the ambulance free in round 3, `before` is 5 + 4 = 9 and BlockNum is 11; in
                // round 0 or 1 it is 2. A later ambulance overwrites the value.
                int before = 0;
                for (int r = 0; r + 2 <= round; ++r)
                    before += freedPerRound[static_cast<size_t>(r)];
                map.BlockNum = 2 + before;
                break;
            }
        }
        // The export's test can get stuck where the taps did not. The ids are stored only if the
        // first check found no dead end, so its list is not overwritten.
        if (freed.empty()) {
            if (!result.deadEnd) {
                result.deadEnd = true;
                result.stuck = remaining;
                result.stuckBuses = static_cast<int>(remaining.size());
            }
            break;
        }
        ColorStage stage;
        for (int id : freed) {
            BusAttr& attr = *attrs[static_cast<size_t>(id - 1)];
            attr.Round = round;
            // A bus free at the start shows its colour at once (the scene reveals it on its first
            // frame), and the export writes a wave-1 bus shown: neither is written hidden.
            if (round <= 1) attr.IsHide = false;
            AddSeats(stage, attr);
            scene.SetBusPresent(id, false);
            remaining.erase(std::find(remaining.begin(), remaining.end(), id));
        }
        // A wave of ambulances alone has no seats and adds no stage, yet still counts as a round,
        // so a stage's index can be lower than the `Round` of its buses.
        if (!stage.ColorList.empty()) result.color.ColorStage.push_back(stage);
        freedPerRound.push_back(static_cast<int>(freed.size()));
        ++round;
    }
    // The buses no wave frees (the belt's, or those of a dead end) share the wave after the last.
    ColorStage last;
    // Kept apart from the colour list because a leftover ambulance brings no seats but still makes
    // up a wave.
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

namespace {

// The smallest sideways step in KeepRaysClear, 0.03, is twice this, so one step carries the
// offending side out of the band.
constexpr float GRAZE = 0.015f;

// A box on the ground as a centre, two unit axes and half sizes; the y of each vec2 holds the
// world's z.
struct Flat {
    glm::vec2 c, along, across;
    float halfLength, halfWidth;
};

Flat FlatOf(const GroundBox& b) {
    const glm::vec3 t = TravelDirection(b.rotationY), s = SideDirection(b.rotationY);
    return {b.centre, {t.x, t.z}, {s.x, s.z}, b.size.length * 0.5f, b.size.width * 0.5f};
}

// Does any ray of the bus at `a` pass within GRAZE of a side of `b`?
bool Grazes(const Flat& a, const Flat& b) {
    // The same three starting points as in LotScene::CastFrom, so that what is cleared here holds
    // for the rays cast there.
    for (float off : {RAY_SIDE, -RAY_SIDE, 0.f}) {
        const glm::vec2 origin = a.c + a.across * off;
        const glm::vec2 d = b.c - origin;
        const float ahead = glm::dot(d, a.along);
        const float reachAlong = std::abs(glm::dot(a.along, b.along)) * b.halfLength +
                                 std::abs(glm::dot(a.along, b.across)) * b.halfWidth;
        if (ahead + reachAlong <= 0.f) continue;  // wholly behind the ray's start
        const float perp = std::abs(glm::dot(d, a.across));
        const float reach = std::abs(glm::dot(a.across, b.along)) * b.halfLength +
                            std::abs(glm::dot(a.across, b.across)) * b.halfWidth;
        // Compares how far the box's centre lies from the ray's line with how far the box reaches
        // towards it. With a reach of 0.5, a ray 0.51 away grazes, while one at 0.3 hits squarely
        // and one at 0.53 misses clearly.
        if (std::abs(perp - reach) < GRAZE) return true;
    }
    return false;
}

}  // namespace

int KeepRaysClear(LevelMap& map) {
    int changed = 0;
    // Each pass mends one bus and rebuilds the boxes, since a move can cause a new graze and a
    // removal shifts the indices. The limit ends the loop should buses keep disturbing each other.
    for (int guard = 0; guard < 400; ++guard) {
        std::vector<GroundBox> others;
        for (const BusAttr& b : map.Normal)
            others.push_back({GroundPoint(b.Pos), b.RotationY, LotFootprint(b.Type)});
        // Entries below this index match map.Normal one to one; those after it are garages and
        // barriers, which never move.
        const size_t lotCount = others.size();
        for (size_t g = 0; g < map.Cheku.size(); ++g) {
            others.push_back(GarageBuilding(static_cast<int>(g)));
            others.push_back(GarageExitBox(static_cast<int>(g), map.Cheku[g]));
        }
        for (const BarrierAttr& b : map.Barrier)
            others.push_back({GroundPoint(b.Pos), b.RotationY, BARRIER_FOOTPRINT});
        // The first lot bus that grazes something or pokes out of the lot.
        std::optional<size_t> bad;
        for (size_t i = 0; i < lotCount && !bad; ++i) {
            if (!InsideLot(others[i])) bad = i;
            const Flat a = FlatOf(others[i]);
            for (size_t j = 0; j < others.size() && !bad; ++j)
                if (j != i && Grazes(a, FlatOf(others[j]))) bad = i;
        }
        if (!bad) return changed;
        ++changed;
        const size_t i = *bad;
        BusAttr& bus = map.Normal[i];
        const glm::vec3 s3 = SideDirection(bus.RotationY);
        const glm::vec2 across(s3.x, s3.z);
        bool moved = false;
        // Tries the smallest shift first, to either side. Moving across its heading leaves the bus
        // in its lane, and its rays move by exactly the step.
        for (float step : {0.03f, -0.03f, 0.06f, -0.06f, 0.09f, -0.09f}) {
            GroundBox box = others[i];
            box.centre += across * step;
            bool fits = InsideLot(box);
            for (size_t j = 0; j < others.size() && fits; ++j)
                if (j != i && Overlaps(box, others[j], 0.02f)) fits = false;
            if (!fits) continue;
            const Flat a = FlatOf(box);
            bool clear = true;
            // Grazes looks one way only, so the rays of the other lot buses are tested against the
            // new place too. Garages and barriers cast none here.
            for (size_t j = 0; j < others.size() && clear; ++j)
                if (j != i && (Grazes(a, FlatOf(others[j])) ||
                               (j < lotCount && Grazes(FlatOf(others[j]), a))))
                    clear = false;
            if (!clear) continue;
            bus.Pos.x = box.centre.x;
            bus.Pos.z = box.centre.y;
            moved = true;
            break;
        }
        if (!moved) map.Normal.erase(map.Normal.begin() + static_cast<long>(i));
    }
    return changed;
}

std::map<ColorEnum, int> SeatsPerColor(const LevelMap& map) {
    std::map<ColorEnum, int> out;
    for (const NumberedBus& b : NumberBuses(map))
        if (b.attr->Type != BusType::Ambulance)
            out[b.attr->Color] += static_cast<int>(b.attr->Type);
    return out;
}

// Colours without passengers get no entry. After ComputeRounds this equals SeatsPerColor for the
// same map, as each passenger bus is counted in exactly one stage.
std::map<ColorEnum, int> PassengersPerColor(const LevelColor& color) {
    std::map<ColorEnum, int> out;
    for (const ColorStage& s : color.ColorStage)
        for (size_t i = 0; i < s.ColorList.size() && i < s.WeightList.size(); ++i)
            if (s.WeightList[i] > 0) out[s.ColorList[i]] += s.WeightList[i];
    return out;
}

}  // namespace kerbside::designer
