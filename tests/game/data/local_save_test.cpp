/*
 * Checks the typed reads and writes of LocalSave against the preference store beneath it. The
 * tests write through LocalSave, compare the raw stored value through engine::Prefs() where the
 * stored form matters, and read it back. Damage is planted by storing text or a number of the
 * wrong form under a key and then reading it as another type, which should log an error and give
 * the default or an empty list. The fixture installs an empty in-memory store before each of its
 * tests, so keys can be reused freely. The key inventory test at the end stands apart and uses no
 * store.
 */
#include "game/data/local_save.h"

#include <gtest/gtest.h>

#include <set>

namespace kerbside {
namespace {

// The equality operator is there so that whole vectors of records can be compared in one
// expectation.
struct LevelItemLike {
    int Lv = 0;
    int SubLv = 0;
    bool operator==(const LevelItemLike&) const = default;
};
// The order of the names here is the order of the fields in the stored text.
KERBSIDE_SAVE_RECORD(LevelItemLike, Lv, SubLv)

struct ChargeLike {
    std::string IapID;
    int64_t LimitStart = 0;
    int64_t BuyTime = 0;
    int BuyNum = 0;
    int Version = 0;
};
// This order is not alphabetical, so a conversion that sorted its keys would be caught by the text
// comparison below.
KERBSIDE_SAVE_RECORD(ChargeLike, IapID, LimitStart, BuyTime, BuyNum, Version)

struct SortedRecord {
    int b = 0;
    int a = 0;
};
// The library's own macro goes through plain nlohmann::json, which keeps object keys sorted. The
// fields are declared b before a on purpose, to make the difference from KERBSIDE_SAVE_RECORD
// visible.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SortedRecord, b, a)

class LocalSaveTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SetPrefs(engine::PrefStore::OpenInMemory()); }
};

// A stored 2 reads false even with a default of true: the default counts only when the key is
// absent. The final read uses -5 as its default to prove that false is stored as a real 0 and not
// by leaving the key out.
TEST_F(LocalSaveTest, BoolIsTrueOnlyForOne) {
    LocalSave::SetInt("flag", 2);
    EXPECT_FALSE(LocalSave::GetBool("flag", true));
    LocalSave::SetInt("flag", 1);
    EXPECT_TRUE(LocalSave::GetBool("flag", false));
    EXPECT_TRUE(LocalSave::GetBool("absent", true));
    EXPECT_FALSE(LocalSave::GetBool("absent", false));
    LocalSave::SetBool("flag", false);
    EXPECT_EQ(engine::Prefs().GetInt("flag", -5), 0);
}

// A list is stored as an object with the single member "target". An absent key and a blank string
// both read as an empty list.
TEST_F(LocalSaveTest, IntListRoundTripsThroughTheEnvelope) {
    LocalSave::SetList<int>("list", {3, 5});
    EXPECT_EQ(engine::Prefs().GetString("list", ""), R"({"target":[3,5]})");
    EXPECT_EQ(LocalSave::GetList<int>("list"), (std::vector<int>{3, 5}));
    EXPECT_TRUE(LocalSave::GetList<int>("absent").empty());
    LocalSave::SetString("blank", "");
    EXPECT_TRUE(LocalSave::GetList<int>("blank").empty());
}

TEST_F(LocalSaveTest, RecordsKeepTheirFieldsInDeclarationOrder) {
    LocalSave::SetList<LevelItemLike>("levels", {{12, 2}});
    EXPECT_EQ(engine::Prefs().GetString("levels", ""), R"({"target":[{"Lv":12,"SubLv":2}]})");
    EXPECT_EQ(LocalSave::GetList<LevelItemLike>("levels"), (std::vector<LevelItemLike>{{12, 2}}));
    LocalSave::SetList<ChargeLike>("charges", {{"coin_1", 10, 20, 1, 2}});
    EXPECT_EQ(
        engine::Prefs().GetString("charges", ""),
        R"({"target":[{"IapID":"coin_1","LimitStart":10,"BuyTime":20,"BuyNum":1,"Version":2}]})");
}

// The record {2, 1} has b = 2 and a = 1 and is stored with a first. Reading goes by field name, so
// the changed order does no harm.
TEST_F(LocalSaveTest, RecordsWithPlainConversionsAlsoRoundTrip) {
    LocalSave::SetList<SortedRecord>("r", {{2, 1}});
    EXPECT_EQ(engine::Prefs().GetString("r", ""), R"({"target":[{"a":1,"b":2}]})");
    std::vector<SortedRecord> back = LocalSave::GetList<SortedRecord>("r");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].b, 2);
}

TEST_F(LocalSaveTest, ADamagedListIsLoggedAndReadsEmpty) {
    // In turn: broken syntax, no "target" member, a target that is no list, an element of the
    // wrong type, and a bare list without the envelope.
    const char* damaged[] = {"{not json", R"({"other":[1]})", R"({"target":5})",
                             R"({"target":["x"]})", "[1,2]"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        LocalSave::SetString("list", text);
        engine::LogCapture log;
        EXPECT_TRUE(LocalSave::GetList<int>("list").empty());
        // Exactly one error for each read, so a damaged list is reported once and not again for
        // each step that fails.
        EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsPart("\"list\""));
    }
}

// Stored lists are outside input: every number converts without loss or the list is unreadable,
// and the text and the list are bounded. Each case reads as an empty list, logged.
TEST_F(LocalSaveTest, ListsWhoseNumbersOrSizeCannotBeTakenAreLoggedAndReadEmpty) {
    // The loop includes its limit, so the list has one element more than allowed. Each element is
    // a plain 1, which leaves the length as the only reason to refuse it.
    const std::string many = [] {
        std::string t = "{\"target\":[";
        for (int i = 0; i <= limits::MAX_STORED_LIST; ++i) t += (i ? ",1" : "1");
        return t + "]}";
    }();
    struct Case {
        const char* what;
        std::string text;
        bool records;  // read as LevelItemLike records, else as ints
    } cases[] = {
        {"a real past an int", R"({"target":[1,1e10]})", false},
        {"a real with a fraction", R"({"target":[2.5]})", false},
        {"an integer past an int", R"({"target":[3000000000]})", false},
        {"an unsigned past any int", R"({"target":[18446744073709551615]})", false},
        {"a record field past an int", R"({"target":[{"Lv":1e30,"SubLv":1}]})", true},
        {"nested far too deep", "{\"target\":" + std::string(50, '[') + std::string(50, ']') + "}",
         false},
        {"more elements than a list may hold", many, false},
    };
    // One bad number costs the whole list: [1,1e10] reads empty, not as [1]. Nothing is rounded or
    // wrapped either, so 2.5 does not become 2, and 3000000000, above the largest int of
    // 2147483647, is refused.
    for (const Case& c : cases) {
        engine::LogCapture log;
        LocalSave::SetString("L", c.text);
        if (c.records)
            EXPECT_TRUE(LocalSave::GetList<LevelItemLike>("L").empty()) << c.what;
        else
            EXPECT_TRUE(LocalSave::GetList<int>("L").empty()) << c.what;
        EXPECT_TRUE(log.ContainsPart("LocalSave: the list under \"L\" cannot be read")) << c.what;
    }
    // Whole reals that fit are exact, so they are taken.
    LocalSave::SetString("L", R"({"target":[1.0,-7e3]})");
    EXPECT_EQ(LocalSave::GetList<int>("L"), (std::vector<int>{1, -7000}));
}

// A value outside the range moves to the nearer bound and not to the default: -40 becomes 0 and
// 5000 becomes 1000, while the default 120 is used for an absent key. The bounds themselves are
// allowed.
TEST_F(LocalSaveTest, BoundedReadsBringAValueWithinItsBoundsAndSaySo) {
    engine::LogCapture log;
    LocalSave::SetInt("coins", -40);
    EXPECT_EQ(LocalSave::GetIntIn("coins", 120, 0, 1000), 0);
    EXPECT_TRUE(
        log.Contains("LocalSave: the value -40 under \"coins\" is outside 0..1000; using 0"));
    LocalSave::SetInt("coins", 5000);
    EXPECT_EQ(LocalSave::GetIntIn("coins", 120, 0, 1000), 1000);
    EXPECT_EQ(LocalSave::GetIntIn("absent", 120, 0, 1000), 120);
    LocalSave::SetLong("stamp", -1);
    EXPECT_EQ(LocalSave::GetLongIn("stamp", 0, 0, 99), 0);
    // The reads above have logged errors, so the capture is emptied before checking that a value
    // right on the bound logs none.
    log.Clear();
    LocalSave::SetInt("coins", 1000);
    EXPECT_EQ(LocalSave::GetIntIn("coins", 120, 0, 1000), 1000);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

// Covers both directions, text read as a number and a number read as text. One capture spans the
// two, so the error count runs on from 1 to 2.
TEST_F(LocalSaveTest, AValueOfTheWrongKindIsLoggedAndReadsTheDefault) {
    LocalSave::SetString("Gold", "lots");
    engine::LogCapture log;
    EXPECT_EQ(LocalSave::GetInt("Gold", 120), 120);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    LocalSave::SetInt("name", 4);
    EXPECT_EQ(LocalSave::GetString("name", "None"), "None");
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 2);
}

// A reader that detects a missing key by asking with a special default could mistake a stored
// value equal to that default for an absent one. The smallest int and 0 must therefore come back
// as stored, not as the caller's default.
TEST_F(LocalSaveTest, StoredValuesEqualToTheProbesStillRead) {
    LocalSave::SetInt("n", std::numeric_limits<int>::min());
    EXPECT_EQ(LocalSave::GetInt("n", 0), std::numeric_limits<int>::min());
    LocalSave::SetInt("n", 0);
    EXPECT_EQ(LocalSave::GetInt("n", 7), 0);
}

// The sample value is far past a 32-bit int. Text with anything after the digits is refused as a
// whole, so "12x" gives the default 0 and not 12.
TEST_F(LocalSaveTest, LongsAreStoredAsDecimalText) {
    LocalSave::SetLong("t", 1766433909123);
    EXPECT_EQ(engine::Prefs().GetString("t", ""), "1766433909123");
    EXPECT_EQ(LocalSave::GetLong("t", 0), 1766433909123);
    EXPECT_EQ(LocalSave::GetLong("absent", 5), 5);
    LocalSave::SetString("t", "12x");
    engine::LogCapture log;
    EXPECT_EQ(LocalSave::GetLong("t", 0), 0);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
}

// Month first, a 12-hour clock, and an hour without a leading zero: 20:05:09 is written as 8:05:09
// PM. Text that is no date gives the caller's fallback and one error.
TEST_F(LocalSaveTest, DatesAreStoredInTheEnUsForm) {
    DateTime when = DateTime::FromParts(2026, 12, 22, 20, 5, 9);
    LocalSave::SetDate("d", when);
    EXPECT_EQ(engine::Prefs().GetString("d", ""), "12/22/2026 8:05:09 PM");
    EXPECT_EQ(LocalSave::GetDate("d", DateTime()), when);
    LocalSave::SetString("d", "yesterday");
    DateTime fallback = DateTime::FromParts(2020, 1, 1);
    engine::LogCapture log;
    EXPECT_EQ(LocalSave::GetDate("d", fallback), fallback);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
}

// The enumerator's name is the stored key, so renaming a member would cut players off from the
// values saved under the old name.
TEST_F(LocalSaveTest, EnumerationKeysUseTheMemberName) {
    LocalSave::SetInt(PropTypeEnum::Turbo, 3);
    EXPECT_EQ(LocalSave::GetInt("Turbo", 0), 3);
    EXPECT_EQ(LocalSave::GetInt(PropTypeEnum::Turbo, 0), 3);
}

// The insertion reports false for a key already present, which names the duplicate in the failure.
// The total is fixed, so adding or removing a key means changing the number here too. A family of
// numbered keys is listed once, as a pattern with {0} in it.
TEST(SaveKeyInventoryTest, EveryKeyIsListedOnce) {
    std::set<std::string_view> keys;
    for (const SaveKeyInfo& info : SaveKeyInventory())
        EXPECT_TRUE(keys.insert(info.key).second) << info.key;
    EXPECT_EQ(keys.size(), 49u);
    EXPECT_TRUE(keys.count("ColorAid"));
    EXPECT_TRUE(keys.count("Gold"));
    EXPECT_TRUE(keys.count("BuildingCurValue_{0}"));
}

}  // namespace
}  // namespace kerbside
