#include "game/data/level_map.h"

#include "game/data/level_json.h"

namespace kerbside {

using level_json::FieldReader;
using level_json::Json;

namespace {

bool ReadVector(const Json& json, const std::string& path, SerializableVector3& out,
                std::string& error) {
    FieldReader r(json, path, error);
    return r.IsObject() && r.Float("x", out.x) && r.Float("y", out.y) && r.Float("z", out.z);
}

bool ReadBus(const Json& json, const std::string& path, BusAttr& out, std::string& error) {
    FieldReader r(json, path, error);
    if (!r.IsObject()) return false;
    if (json.contains("Pos") && !json["Pos"].is_null() &&
        !ReadVector(json["Pos"], r.FieldPath("Pos"), out.Pos, error))
        return false;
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
    out.Color = static_cast<ColorEnum>(color);
    out.Type = static_cast<BusType>(type);
    return true;
}

bool ReadCheku(const Json& json, const std::string& path, ChekuAttr& out, std::string& error) {
    FieldReader r(json, path, error);
    return r.IsObject() && r.Int("ID", out.ID) &&
           r.List("BusList", out.BusList, [&](const Json& j, const std::string& p, BusAttr& b) {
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
    if (type != static_cast<int>(BarrierType::Barrier_1))
        return r.Invalid("Type", "is no barrier type: " + std::to_string(type));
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

std::vector<NumberedBus> NumberBuses(const LevelMap& map) {
    std::vector<NumberedBus> out;
    int id = 1;
    for (const BusAttr& b : map.Normal) out.push_back({id++, PlaceEnum::Normal, -1, &b});
    for (const BusAttr& b : map.Conveyor) out.push_back({id++, PlaceEnum::Conveyor, -1, &b});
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
    if (!r.Int("LevelID", out.LevelID) || !r.Int("LevelSubID", out.LevelSubID) ||
        !r.Int("LevelType", levelType) || !r.Int("BlockNum", out.BlockNum) ||
        !r.List("Normal", out.Normal, bus) || !r.List("Conveyor", out.Conveyor, bus) ||
        !r.List("Cheku", out.Cheku,
                [&](const Json& j, const std::string& p, ChekuAttr& c) {
                    return ReadCheku(j, p, c, error);
                }) ||
        !r.List("Barrier", out.Barrier, [&](const Json& j, const std::string& p, BarrierAttr& b) {
            return ReadBarrier(j, p, b, error);
        }))
        return false;
    if (!IsEnumMember<kerbside::LevelType>(levelType))
        return r.Invalid("LevelType", "is no level type: " + std::to_string(levelType));
    out.LevelType = static_cast<kerbside::LevelType>(levelType);
    return true;
}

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
