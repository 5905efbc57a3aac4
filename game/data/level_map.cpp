/*
 * Reads and writes a lot's layout as JSON and numbers its buses. Reading descends from the map
 * through its lists to garages, buses, barriers and positions, each step handing on the element's
 * path and one shared error string, and the first failure ends it. Enumerations are read as
 * integers and cast after a check. The total bus count comes last because it needs the filled
 * lists; it uses the same NumberBuses that hands out the ids.
 */
#include "game/data/level_map.h"

#include <cmath>

#include "game/data/content_limits.h"
#include "game/data/level_json.h"

namespace kerbside {

using level_json::FieldReader;
using level_json::Json;

namespace {

// A place on the lot: each coordinate within ±limits::MAX_LOT_COORD.
bool ReadVector(const Json& json, const std::string& path, SerializableVector3& out,
                std::string& error) {
    FieldReader r(json, path, error);
    if (!r.IsObject() || !r.Float("x", out.x) || !r.Float("y", out.y) || !r.Float("z", out.z))
        return false;
    // Float lets through finite numbers only, so no NaN, for which this comparison would be false,
    // gets here. A coordinate absent from the file keeps its default 0 and passes.
    for (const auto& [name, value] : {std::pair{"x", out.x}, {"y", out.y}, {"z", out.z}})
        if (std::fabs(value) > limits::MAX_LOT_COORD)
            return r.Invalid(name, "lies off the lot: " + std::to_string(value));
    return true;
}

// An int field within [lo, hi].
bool Within(FieldReader& r, const char* name, int value, int lo, int hi) {
    // Both ends are allowed. The value is already stored in the record when it is checked, so a
    // refused record is left partly filled.
    if (value >= lo && value <= hi) return true;
    return r.Invalid(name, "is " + std::to_string(value) + ", outside " + std::to_string(lo) +
                               ".." + std::to_string(hi));
}

bool ReadBus(const Json& json, const std::string& path, BusAttr& out, std::string& error) {
    FieldReader r(json, path, error);
    if (!r.IsObject()) return false;
    // FieldReader has no read for a nested object, so Pos is looked up by hand under the same
    // rule: absent or null keeps the default. The contains test must come first, because
    // operator[] on a const json has undefined behaviour for a missing key.
    if (json.contains("Pos") && !json["Pos"].is_null() &&
        !ReadVector(json["Pos"], r.FieldPath("Pos"), out.Pos, error))
        return false;
    // Both start from the record's defaults, so a bus without "Color" or "Type" passes the checks
    // below as Color_0 and Small.
    int color = static_cast<int>(out.Color);
    int type = static_cast<int>(out.Type);
    if (!r.Float("RotationY", out.RotationY) || !r.Int("Color", color) || !r.Int("Type", type) ||
        !r.Bool("IsHide", out.IsHide) || !r.Int("Guide", out.Guide) || !r.Int("Round", out.Round) ||
        !r.Int("GuideBomb", out.GuideBomb))
        return false;
    if (!IsEnumMember<ColorEnum>(color))
        return r.Invalid("Color", "is no colour: " + std::to_string(color));
    if (!IsEnumMember<BusType>(type))
        return r.Invalid("Type", "is no bus type: " + std::to_string(type));
    // Guide starts at -1 because that means no tutorial target. GuideBomb is an index plus 1, so
    // its upper end is the bus limit itself and 0 stays free for "no bomb".
    if (!Within(r, "Guide", out.Guide, -1, limits::MAX_GUIDE) ||
        !Within(r, "Round", out.Round, 0, limits::MAX_ROUND) ||
        !Within(r, "GuideBomb", out.GuideBomb, 0, limits::MAX_LOT_BUSES))
        return false;
    out.Color = static_cast<ColorEnum>(color);
    out.Type = static_cast<BusType>(type);
    return true;
}

bool ReadCheku(const Json& json, const std::string& path, ChekuAttr& out, std::string& error) {
    FieldReader r(json, path, error);
    // This limit holds for one garage only; the total over all garages and lists is checked in
    // ReadJson once the whole map is read.
    return r.IsObject() && r.Int("ID", out.ID) &&
           r.List("BusList", out.BusList, limits::MAX_LOT_BUSES,
                  [&](const Json& j, const std::string& p, BusAttr& b) {
                      return ReadBus(j, p, b, error);
                  });
}

bool ReadBarrier(const Json& json, const std::string& path, BarrierAttr& out, std::string& error) {
    FieldReader r(json, path, error);
    if (!r.IsObject()) return false;
    if (json.contains("Pos") && !json["Pos"].is_null() &&
        !ReadVector(json["Pos"], r.FieldPath("Pos"), out.Pos, error))
        return false;
    int type = static_cast<int>(out.Type);
    if (!r.Float("RotationY", out.RotationY) || !r.Int("Type", type) || !r.Int("Guide", out.Guide))
        return false;
    // The enumeration has a single member, so one comparison does. A new barrier type must be let
    // through here too, or files that use it are refused.
    if (type != static_cast<int>(BarrierType::Barrier_1))
        return r.Invalid("Type", "is no barrier type: " + std::to_string(type));
    if (!Within(r, "Guide", out.Guide, -1, limits::MAX_GUIDE)) return false;
    out.Type = static_cast<BarrierType>(type);
    return true;
}

nlohmann::ordered_json WriteVector(const SerializableVector3& v) {
    nlohmann::ordered_json j;
    j["x"] = v.x;
    j["y"] = v.y;
    j["z"] = v.z;
    return j;
}

// Every field is written, defaults included, so a saved file keeps its meaning if a default in
// BusAttr changes later.
nlohmann::ordered_json WriteBus(const BusAttr& b) {
    nlohmann::ordered_json j;
    j["Pos"] = WriteVector(b.Pos);
    j["RotationY"] = b.RotationY;
    j["Color"] = static_cast<int>(b.Color);
    j["Type"] = static_cast<int>(b.Type);
    j["IsHide"] = b.IsHide;
    j["Guide"] = b.Guide;
    j["Round"] = b.Round;
    j["GuideBomb"] = b.GuideBomb;
    return j;
}

nlohmann::ordered_json WriteBuses(const std::vector<BusAttr>& list) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const BusAttr& b : list) a.push_back(WriteBus(b));
    return a;
}

}  // namespace

// One counter runs through all three groups. With 2 normal buses, 1 on the conveyor and garages of
// 1 and 2, the ids are 1-2, 3, 4 and 5-6. The results point into the map's own vectors, so adding
// or removing buses there can leave the pointers dangling; number again after such a change.
std::vector<NumberedBus> NumberBuses(const LevelMap& map) {
    std::vector<NumberedBus> out;
    int id = 1;
    for (const BusAttr& b : map.Normal) out.push_back({id++, PlaceEnum::Normal, -1, &b});
    for (const BusAttr& b : map.Conveyor) out.push_back({id++, PlaceEnum::Conveyor, -1, &b});
    // The garage is recorded by its position in the list, not by its stored ID, so repeated IDs in
    // a file do not mix garages up.
    for (size_t g = 0; g < map.Cheku.size(); ++g)
        for (const BusAttr& b : map.Cheku[g].BusList)
            out.push_back({id++, PlaceEnum::Cheku, static_cast<int>(g), &b});
    return out;
}

bool ReadJson(const nlohmann::json& json, LevelMap& out, std::string& error) {
    FieldReader r(json, "", error);
    if (!r.IsObject()) return false;
    int levelType = static_cast<int>(out.LevelType);
    auto bus = [&](const Json& j, const std::string& p, BusAttr& b) {
        return ReadBus(j, p, b, error);
    };
    // The order of reads decides which of several errors is reported. Each list replaces the one
    // in the map only after all its elements have passed.
    if (!r.Int("LevelID", out.LevelID) || !r.Int("LevelSubID", out.LevelSubID) ||
        !r.Int("LevelType", levelType) || !r.Int("BlockNum", out.BlockNum) ||
        !r.List("Normal", out.Normal, limits::MAX_LOT_BUSES, bus) ||
        !r.List("Conveyor", out.Conveyor, limits::MAX_LOT_BUSES, bus) ||
        !r.List("Cheku", out.Cheku, limits::MAX_GARAGES,
                [&](const Json& j, const std::string& p, ChekuAttr& c) {
                    return ReadCheku(j, p, c, error);
                }) ||
        !r.List("Barrier", out.Barrier, limits::MAX_BARRIERS,
                [&](const Json& j, const std::string& p, BarrierAttr& b) {
                    return ReadBarrier(j, p, b, error);
                }))
        return false;
    if (!IsEnumMember<kerbside::LevelType>(levelType))
        return r.Invalid("LevelType", "is no level type: " + std::to_string(levelType));
    if (!Within(r, "BlockNum", out.BlockNum, 0, limits::MAX_BLOCK_NUM)) return false;
    // Each list may reach the limit on its own, so the sum needs its own check: with a limit of
    // 200, 150 normal buses and 100 on the conveyor pass above and fail here with 250. The message
    // is filed under "Normal" for want of a field that stands for all lists.
    const size_t buses = NumberBuses(out).size();
    if (buses > static_cast<size_t>(limits::MAX_LOT_BUSES))
        return r.Invalid("Normal", "and the other lists hold " + std::to_string(buses) +
                                       " buses, more than " +
                                       std::to_string(limits::MAX_LOT_BUSES));
    out.LevelType = static_cast<kerbside::LevelType>(levelType);
    return true;
}

// ordered_json keeps insertion order, so the order of these assignments is the order of fields in
// the file. The names must match those ReadJson asks for, since a misspelt one would be ignored on
// reading and the default used.
nlohmann::ordered_json WriteJson(const LevelMap& map) {
    nlohmann::ordered_json j;
    j["LevelID"] = map.LevelID;
    j["LevelSubID"] = map.LevelSubID;
    j["LevelType"] = static_cast<int>(map.LevelType);
    j["BlockNum"] = map.BlockNum;
    j["Normal"] = WriteBuses(map.Normal);
    j["Conveyor"] = WriteBuses(map.Conveyor);
    nlohmann::ordered_json cheku = nlohmann::ordered_json::array();
    for (const ChekuAttr& c : map.Cheku) {
        nlohmann::ordered_json g;
        g["ID"] = c.ID;
        g["BusList"] = WriteBuses(c.BusList);
        cheku.push_back(std::move(g));
    }
    j["Cheku"] = std::move(cheku);
    nlohmann::ordered_json barriers = nlohmann::ordered_json::array();
    for (const BarrierAttr& b : map.Barrier) {
        nlohmann::ordered_json o;
        o["Pos"] = WriteVector(b.Pos);
        o["RotationY"] = b.RotationY;
        o["Type"] = static_cast<int>(b.Type);
        o["Guide"] = b.Guide;
        barriers.push_back(std::move(o));
    }
    j["Barrier"] = std::move(barriers);
    return j;
}

}  // namespace kerbside
