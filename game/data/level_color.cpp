/*
 * Turns the JSON of a colour file into a LevelColor and back. Reading chains FieldReader calls
 * that stop at the first bad field; the list reader calls ReadStage for each stage with that
 * stage's path, so messages name the exact place.
 */
#include "game/data/level_color.h"

#include "game/data/content_limits.h"
#include "game/data/level_json.h"

namespace kerbside {

using level_json::FieldReader;
using level_json::Json;

namespace {

bool ReadStage(const Json& json, const std::string& path, ColorStage& out, std::string& error) {
    FieldReader r(json, path, error);
    // Colours are read as plain integers and cast only after the membership check below, so
    // ColorList receives known colours only.
    std::vector<int> colors;
    constexpr size_t MAX_STAGE_COLORS = 64;  // a colour may repeat within a stage
    if (!r.IsObject() || !r.IntList("ColorList", colors, MAX_STAGE_COLORS) ||
        !r.IntList("WeightList", out.WeightList, MAX_STAGE_COLORS))
        return false;
    // An absent list stays empty: a stage with neither list passes as empty, while 2 colours
    // without WeightList fail with "has 0 counts for 2 colours".
    if (colors.size() != out.WeightList.size())
        return r.Invalid("WeightList", "has " + std::to_string(out.WeightList.size()) +
                                           " counts for " + std::to_string(colors.size()) +
                                           " colours");
    out.ColorList.clear();
    for (size_t i = 0; i < colors.size(); ++i) {
        if (!IsEnumMember<ColorEnum>(colors[i]))
            return r.Invalid("ColorList", "holds no colour: " + std::to_string(colors[i]));
        if (out.WeightList[i] < 0) return r.Invalid("WeightList", "holds a negative count");
        // This cap is part of what lets CheckPlayable add up the counts in an int.
        if (out.WeightList[i] > limits::MAX_STAGE_WEIGHT)
            return r.Invalid("WeightList", "holds " + std::to_string(out.WeightList[i]) +
                                               ", more than " +
                                               std::to_string(limits::MAX_STAGE_WEIGHT));
        out.ColorList.push_back(static_cast<ColorEnum>(colors[i]));
    }
    return true;
}

}  // namespace

bool ReadJson(const nlohmann::json& json, LevelColor& out, std::string& error) {
    FieldReader r(json, "", error);
    // The lambda writes to the same error string as the outer reader. List adds no message when an
    // element fails, so the stage's own message survives.
    return r.IsObject() && r.Int("LevelID", out.LevelID) && r.Int("LevelSubID", out.LevelSubID) &&
           r.List("ColorStage", out.ColorStage, limits::MAX_COLOR_STAGES,
                  [&](const Json& j, const std::string& p, ColorStage& s) {
                      return ReadStage(j, p, s, error);
                  });
}

nlohmann::ordered_json WriteJson(const LevelColor& color) {
    nlohmann::ordered_json j;
    j["LevelID"] = color.LevelID;
    j["LevelSubID"] = color.LevelSubID;
    nlohmann::ordered_json stages = nlohmann::ordered_json::array();
    for (const ColorStage& s : color.ColorStage) {
        nlohmann::ordered_json o;
        nlohmann::ordered_json colors = nlohmann::ordered_json::array();
        for (ColorEnum c : s.ColorList) colors.push_back(static_cast<int>(c));
        o["ColorList"] = std::move(colors);
        o["WeightList"] = s.WeightList;
        stages.push_back(std::move(o));
    }
    j["ColorStage"] = std::move(stages);
    return j;
}

}  // namespace kerbside
