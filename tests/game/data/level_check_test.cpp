// Level files within their bounds, and the two files of a sub-level checked together: what the
// game refuses to play and why.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/data/level_check.h"
#include "game/data/ref_json_mgr.h"

namespace kerbside {
namespace {

// The caller's fields are appended after the defaults, so a field given here repeats a key already
// in the object. The JSON parser keeps the last value of a repeated key, which lets
// Bus(R"("Color":2,"Type":10)") turn the default colour 1, type 4 bus into a colour 2, type 10
// bus. Fields must come without a leading comma; an empty string leaves the plain bus.
std::string Bus(const std::string& fields) {
    return R"({"Pos":{"x":0,"y":0,"z":0},"RotationY":90,"Color":1,"Type":4)" +
           (fields.empty() ? "" : "," + fields) + "}";
}

// The first argument is the comma-joined content of the Normal list, and may be empty for a lot
// without buses. The second is one or more whole "key":value members, again without a leading
// comma. LevelType is fixed at 0 here, so cases that need another level type or their own BlockNum
// write the object out by hand.
std::string Layout(const std::string& normal, const std::string& extra = "") {
    return R"({"LevelType":0,"Normal":[)" + normal + "]" + (extra.empty() ? "" : "," + extra) + "}";
}

// The comma goes before every copy but the first, so the result can be put straight between
// brackets; n = 0 gives an empty string.
std::string Many(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// letters, digits or underscores.
struct BoundsCase {
    const char* name;
    bool colour;  // a colour file, else a layout
    std::string text;
    // Only a part of the logged message, matched as a substring.
    const char* logged;
};

class LevelBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

// The text is handed straight to the parser, so no file is read and the name serves only to label
// the log. Both the reason and the refjson path must be logged, since a refusal without its file
// name would not tell which level to mend.
TEST_P(LevelBoundsTest, AFileOutsideItsBoundsIsLoggedAndTreatedAsMissing) {
    const BoundsCase& c = GetParam();
    engine::LogCapture log;
    const bool read = c.colour ? RefJsonMgr::Parse<LevelColor>("LevelColor_7_1", c.text).has_value()
                               : RefJsonMgr::Parse<LevelMap>("LevelMap_7_1", c.text).has_value();
    EXPECT_FALSE(read);
    EXPECT_TRUE(log.ContainsPart(c.logged)) << c.logged;
    EXPECT_TRUE(log.ContainsPart(c.colour ? "refjson/LevelColor_7_1" : "refjson/LevelMap_7_1"));
}

// Most cases break one bound and stay inside the others, so the message shows which check spoke. A
// position of 150 is well within ±1e6 and fails only as off the lot. 150 buses plus 60 on the belt
// pass the limit of 200 for Normal alone and fail on their sum, 210. A weight of 2000 fits an
// integer and fails on the limit of 1000, while 1e10 already fails as an integer.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelBoundsTest,
    ::testing::Values(
        BoundsCase{"AHugePosition", false,
                   Layout(R"({"Pos":{"x":1e30,"y":0,"z":0},"Color":1,"Type":4})"),
                   "Normal[0].Pos.x should be a finite number within ±1e6"},
        // A number past a double is no JSON number at all to the parser.
        BoundsCase{"AnInfinitePosition", false,
                   Layout(R"({"Pos":{"x":0,"y":0,"z":-1e400},"Color":1,"Type":4})"),
                   "is not valid JSON"},
        BoundsCase{"APositionOffTheLot", false,
                   Layout(R"({"Pos":{"x":150,"y":0,"z":0},"Color":1,"Type":4})"),
                   "Normal[0].Pos.x lies off the lot: 150"},
        BoundsCase{"TenThousandBuses", false, Layout(Many(Bus(""), 10000)),
                   "Normal has 10000 entries, more than 200"},
        BoundsCase{"TooManyBusesInAll", false,
                   Layout(Many(Bus(""), 150), R"("Conveyor":[)" + Many(Bus(""), 60) + "]"),
                   "Normal and the other lists hold 210 buses, more than 200"},
        BoundsCase{"FiveGarages", false,
                   Layout(Bus(""), R"("Cheku":[)" + Many(R"({"BusList":[]})", 5) + "]"),
                   "Cheku has 5 entries, more than 4"},
        BoundsCase{"AGuideFarOff", false, Layout(Bus(R"("Guide":99)")),
                   "Normal[0].Guide is 99, outside -1..63"},
        BoundsCase{"AFractionalColour", false, Layout(Bus(R"("Color":1.5)")),
                   "Normal[0].Color should be an integer"},
        BoundsCase{"ANegativeWave", false, Layout(Bus(R"("Round":-3)")),
                   "Normal[0].Round is -3, outside 0..1000"},
        BoundsCase{"AHugeBlockNum", false, R"({"BlockNum":3000000000,"Normal":[]})",
                   "BlockNum should be a 32-bit integer"},
        BoundsCase{"DeeplyNested", false, std::string(200, '[') + std::string(200, ']'),
                   "nested deeper than 128 levels"},
        BoundsCase{"AHugeWeight", true, R"({"ColorStage":[{"ColorList":[1],"WeightList":[2000]}]})",
                   "ColorStage[0].WeightList holds 2000, more than 1000"},
        BoundsCase{"AWeightPastInt", true,
                   R"({"ColorStage":[{"ColorList":[1],"WeightList":[1e10]}]})",
                   "ColorStage[0].WeightList[0] should be an integer"},
        BoundsCase{"TooManyStages", true,
                   R"({"ColorStage":[)" + Many(R"({"ColorList":[1],"WeightList":[1]})", 101) + "]}",
                   "ColorStage has 101 entries, more than 100"}),
    [](const ::testing::TestParamInfo<BoundsCase>& i) { return std::string(i.param.name); });

struct PlayCase {
    const char* name;
    std::string layout;
    std::string colour;
    const char* why;  // empty: playable
};

class PlayableTest : public ::testing::TestWithParam<PlayCase> {};

// Both texts must pass the single-file checks first, because the joint check needs two complete
// records. The reason is compared as a whole, not as a part, so a change in its wording must be
// repeated in the cases below.
TEST_P(PlayableTest, TheTwoFilesTogetherSayWhetherTheLevelCanBeFinished) {
    const PlayCase& c = GetParam();
    std::optional<LevelMap> map = RefJsonMgr::Parse<LevelMap>("LevelMap_7_1", c.layout);
    std::optional<LevelColor> color = RefJsonMgr::Parse<LevelColor>("LevelColor_7_1", c.colour);
    ASSERT_TRUE(map && color);
    EXPECT_EQ(CheckPlayable(*map, *color), c.why);
}

// One stage whose two lists are matched by position: "1,2" with "4,10" means four passengers of
// colour 1 and ten of colour 2.
std::string Stage(const std::string& colors, const std::string& weights) {
    return R"({"ColorStage":[{"ColorList":[)" + colors + R"(],"WeightList":[)" + weights + "]}]}";
}

// Seats and passengers must agree colour by colour over the whole level. A type 4 bus has 4 seats
// and a type 10 bus has 10, so two type 4 buses of colour 1 offer 8, met by stages of 3 and 5. A
// type 1 ambulance adds no seats: beside one type 4 bus it still needs just 4 passengers. Buses in
// the messages count from 1, unlike the list indexes in the bounds messages.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayableTest,
    ::testing::Values(
        PlayCase{"SeatsAndPassengersAgree", Layout(Bus("") + "," + Bus(R"("Color":2,"Type":10)")),
                 Stage("1,2", "4,10"), ""},
        PlayCase{"ColoursMaySpreadOverStages", Layout(Bus("") + "," + Bus("")),
                 R"({"ColorStage":[{"ColorList":[1],"WeightList":[3]},)"
                 R"({"ColorList":[1],"WeightList":[5]}]})",
                 ""},
        PlayCase{"NoBuses", Layout(""), Stage("", ""), "its lot has no buses"},
        PlayCase{"NoBusesAnywhereButTheBelt", R"({"Normal":[],"Conveyor":[)" + Bus("") + "]}",
                 Stage("1", "4"), ""},
        PlayCase{"ZeroWeights", Layout(Bus("")), Stage("1", "0"),
                 "colour 1 has 4 seats on its buses but 0 passengers"},
        PlayCase{"NoStages", Layout(Bus("")), R"({"ColorStage":[]})",
                 "colour 1 has 4 seats on its buses but 0 passengers"},
        PlayCase{"PassengersWithoutABus", Layout(Bus("")), Stage("1,5", "4,6"),
                 "colour 5 has 0 seats on its buses but 6 passengers"},
        PlayCase{"AnAmbulanceOnANormalLevel", Layout(Bus("") + "," + Bus(R"("Type":1)")),
                 Stage("1", "4"), "bus 2 is an ambulance on a level that is no ambulance level"},
        PlayCase{"AHiddenAmbulance",
                 R"({"LevelType":1,"Normal":[)" + Bus(R"("Type":1,"IsHide":true)") + "]}",
                 Stage("", ""), "bus 1 is an ambulance and hidden"},
        PlayCase{"AmbulancesCarryNoPassengers",
                 R"({"LevelType":1,"Normal":[)" + Bus(R"("Type":1)") + "," + Bus("") + "]}",
                 Stage("1", "4"), ""}),
    [](const ::testing::TestParamInfo<PlayCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kerbside
