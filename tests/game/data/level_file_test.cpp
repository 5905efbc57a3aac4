// Level layout and colour files: their JSON shape, defaults, bus numbering, and bad content.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_json_mgr.h"

namespace kerbside {
namespace {

class LevelFileTest : public ::testing::Test {
protected:
    // Only the test content: the game's own levels must not fill in a file that is meant to be
    // missing or stand in for a damaged one.
    void SetUp() override {
        // The roots are shared by the whole process and are replaced here, not added to.
        engine::Resources::SetRoots({std::string(KERBSIDE_TEST_FIXTURES) + "/levels"});
    }
    // Puts the default roots back, so that suites running later in the same process find the
    // game's own files again.
    void TearDown() override { engine::Resources::SetRoots(engine::Resources::DefaultRoots()); }
};

TEST_F(LevelFileTest, NamesCarryLevelAndSubLevel) {
    EXPECT_EQ(RefLevelMap::FileName(7, 3), "LevelMap_7_3");
    EXPECT_EQ(RefLevelColor::FileName(7, 3), "LevelColor_7_3");
}

// Guide falls back to -1 where the other numbers fall back to 0, because 0 is itself an accepted
// Guide value. Lists left out of the file come back empty.
TEST_F(LevelFileTest, MissingFieldsKeepTheirDefaults) {
    std::optional<LevelMap> map = RefLevelMap::LoaderLevel(94, 1);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->Normal.size(), 1u);
    const BusAttr& bus = map->Normal[0];
    EXPECT_FALSE(bus.IsHide);
    EXPECT_EQ(bus.Guide, -1);
    EXPECT_EQ(bus.Round, 0);
    EXPECT_EQ(bus.GuideBomb, 0);
    EXPECT_EQ(bus.Color, ColorEnum::Color_2);
    EXPECT_TRUE(map->Conveyor.empty());
    EXPECT_TRUE(map->Cheku.empty());
    EXPECT_TRUE(map->Barrier.empty());
}

// Ids start at 1 and run on across the lists: the lot takes 1 and 2, the belt 3, garage 0 takes 4
// and 5, and garage 1 takes 6. The id is therefore one more than the index in the result.
TEST_F(LevelFileTest, BusesAreNumberedLotThenBeltThenGarageByGarage) {
    LevelMap map;
    map.Normal.resize(2);
    map.Conveyor.resize(1);
    map.Cheku.resize(2);
    map.Cheku[0].BusList.resize(2);
    map.Cheku[1].BusList.resize(1);
    std::vector<NumberedBus> buses = NumberBuses(map);
    ASSERT_EQ(buses.size(), 6u);
    EXPECT_EQ(buses[2].place, PlaceEnum::Conveyor);
    EXPECT_EQ(buses[3].place, PlaceEnum::Cheku);
    EXPECT_EQ(buses[4].cheku, 0);
    EXPECT_EQ(buses[5].cheku, 1);
    EXPECT_EQ(buses[5].id, 6);
    // The pointer leads into the map itself and not to a copy, so the map must outlive the
    // numbered list and its bus lists must not be resized while the list is in use.
    EXPECT_EQ(buses[5].attr, &map.Cheku[1].BusList[0]);
}

// The records are compared through their JSON form. That alone would miss a list dropped by the
// writer, as both sides would lack it, so the last line also checks that the belt's buses came
// through.
TEST_F(LevelFileTest, WritingAndReadingGiveTheSameRecord) {
    std::optional<LevelMap> map = RefLevelMap::LoaderLevel(46, 1);
    ASSERT_TRUE(map);
    LevelMap again;
    std::string error;
    ASSERT_TRUE(ReadJson(nlohmann::json::parse(WriteJson(*map).dump()), again, error)) << error;
    EXPECT_EQ(WriteJson(again), WriteJson(*map));
    EXPECT_FALSE(again.Conveyor.empty());
}

// The name does three jobs: it is the file to load, its prefix picks the record type, and it is
// the suffix of the test's name.
struct BadFile {
    const char* name;
    const char* logged;
};

class BadLevelFileTest : public LevelFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadLevelFileTest, IsLoggedByNameAndTreatedAsMissing) {
    engine::LogCapture log;
    const std::string name = GetParam().name;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Every other name is read as a colour file.
    const bool isMap = name.rfind("LevelMap", 0) == 0;
    const bool loaded = isMap ? RefJsonMgr::Loader<LevelMap>(name).has_value()
                              : RefJsonMgr::Loader<LevelColor>(name).has_value();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(log.ContainsPart(GetParam().logged)) << name;
    EXPECT_TRUE(log.ContainsPart(name)) << name;
}

// Files 90 are broken as JSON, files 91 and 92 parse but hold content that is refused, and
// LevelColor_93_1 expects the message of a failed load. List indexes count from 0, so Normal[1] is
// the second bus.
INSTANTIATE_TEST_SUITE_P(
    Files, BadLevelFileTest,
    ::testing::Values(BadFile{"LevelMap_90_1", "is not valid JSON"},
                      BadFile{"LevelColor_90_1", "is not valid JSON"},
                      BadFile{"LevelMap_91_1", "Normal[0].Color should be an integer"},
                      BadFile{"LevelColor_91_1", "counts for 2 colours"},
                      BadFile{"LevelMap_92_1", "Normal[1].Type is no bus type: 7"},
                      BadFile{"LevelColor_93_1",
                              "Failed Load_RefJson from refjson/LevelColor_93_1"}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

const std::vector<uint8_t> KEY(32, 7);
const char* PLAIN = R"({"LevelID":5,"ColorStage":[{"ColorList":[1],"WeightList":[4]}]})";

// Decrypting and parsing are separate steps: the first gives back plain text and the second builds
// the record, so both results are checked before the fields are read.
TEST_F(LevelFileTest, AnEncryptedFileDecryptsToTheSameRecord) {
    const std::string packed = ToolMgr::EncryptPacked(PLAIN, KEY);
    std::optional<std::string> plain = RefJsonMgr::Decrypt("LevelColor_5_1", packed, KEY);
    ASSERT_TRUE(plain);
    std::optional<LevelColor> color = RefJsonMgr::Parse<LevelColor>("LevelColor_5_1", *plain);
    ASSERT_TRUE(color);
    EXPECT_EQ(color->LevelID, 5);
    EXPECT_EQ(color->ColorStage[0].WeightList[0], 4);
}

TEST_F(LevelFileTest, CorruptEncryptedFilesAreLoggedAndGiveNothing) {
    const std::string packed = ToolMgr::EncryptPacked(PLAIN, KEY);
    std::vector<uint8_t> bytes = *ToolMgr::FromBase64String(packed);
    std::vector<uint8_t> badPadding = bytes;
    // XOR with a non-zero mask always changes the byte, whatever its value was.
    badPadding.back() ^= 0x5a;
    std::vector<uint8_t> otherKey(32, 9);
    struct Case {
        std::string text;
        std::vector<uint8_t> key;
    };
    // Four ways to fail, in turn: text that is no Base64, proper Base64 of just five bytes, intact
    // data under another key, and data whose last byte was changed.
    for (const Case& c :
         {Case{"not*base64!", KEY}, Case{ToolMgr::ToBase64String({1, 2, 3, 4, 5}), KEY},
          Case{packed, otherKey}, Case{ToolMgr::ToBase64String(badPadding), KEY}}) {
        // A new capture for each case, so that a message from an earlier case cannot satisfy a
        // later one.
        engine::LogCapture log;
        // A wrong key nearly always shows as bad padding; when the padding happens to pass, the
        // text is no JSON. Either way the file counts as missing.
        std::optional<std::string> plain = RefJsonMgr::Decrypt("LevelMap_8_1", c.text, c.key);
        // Parsing runs only when decryption gave text. Reading it as a colour record under a
        // LevelMap name is harmless, as the name only labels the log.
        EXPECT_FALSE(plain && RefJsonMgr::Parse<LevelColor>("LevelMap_8_1", *plain)) << c.text;
        EXPECT_TRUE(log.ContainsPart("refjson/LevelMap_8_1")) << c.text;
    }
}

}  // namespace
}  // namespace kerbside
