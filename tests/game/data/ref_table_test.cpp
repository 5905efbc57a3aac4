/*
 * Checks the path from tab-separated text to typed rows. D2TableMgr::LoadTableByText splits the
 * text into raw rows, LoadByTable turns those into row objects keyed by int, enum or string, and
 * the lookups then read the filled tables. Bad input is expected to be logged and then defaulted
 * or left out, so most tests pair a value with a line held by LogCapture. The row classes'
 * cacheMap tables, the resource roots and the current language are shared by the whole process, so
 * tests that use them reset them first or put them back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/resources.h"
#include "engine/store/pref_store.h"
#include "game/base/current_language.h"
#include "game/data/content_limits.h"
#include "game/data/d2_table_mgr.h"
#include "game/data/ref_building.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_language.h"
#include "game/data/ref_level.h"
#include "game/data/ref_piggy_bank.h"
#include "game/data/ref_prop_use.h"
#include "game/data/ref_sale.h"

namespace kerbside {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// A row class with one column of each reader, for the reader rules.
class RefProbe : public RefBase {
public:
    // The starting values differ from what the readers give for a bad or absent cell (0, 0, false,
    // an empty string, Gold). A field that still holds its starting value was therefore never
    // written by LoadByLine.
    int count = -1;
    float weight = -1.f;
    bool flag = true;
    std::string name = "unset";
    PropTypeEnum prop = PropTypeEnum::Turbo;
    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const RowMap& row, int lineNumber) override {
        // The readers below take just a column name, so the base must be given the row and its
        // line number before the first of them runs. The line number also ends up in the messages
        // about bad cells.
        RefBase::LoadByLine(row, lineNumber);
        count = GetInt("Count");
        weight = GetFloat("Weight");
        flag = GetBool("Flag");
        name = GetString("Name");
        prop = GetEnum<PropTypeEnum>("Prop");
    }
};

RefProbe LoadProbe(const std::string& cells, LogCapture& log) {
    RefTable<int, RefProbe> table;
    D2Table rows = D2TableMgr::LoadTableByText(
        "probe", "c\nId\tCount\tWeight\tFlag\tName\tProp\n" + cells, 2, 3);
    // Drops what the parser logged, and what an earlier call left in the same capture, so that
    // error counts in the caller cover the typed reading of this row alone.
    log.Clear();
    D2TableMgr::LoadByTable(table, rows);
    return table.Count() ? table.begin()->second : RefProbe{};
}

// The line "2" plus a tab still makes two cells, the second empty, so it counts as a row and
// WinVal reads as 0. Without the tab it would be a single cell in a two-column table, which is a
// different case.
TEST(D2TableTest, ATrailingTabGivesAnEmptyCell) {
    D2Table rows =
        D2TableMgr::LoadTableByText("piggybank", "comment\nID\tWinVal\n1\t5\n2\t\n", 2, 3);
    ASSERT_EQ(rows.Count(), 2u);
    RefTable<int, RefPiggyBank> table;
    LogCapture log;
    D2TableMgr::LoadByTable(table, rows);
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Find(1)->winVal, 5);
    EXPECT_EQ(table.Find(2)->winVal, 0);
    EXPECT_EQ(table.Find(2)->line, 4);
    EXPECT_TRUE(log.Contains("LoadTable:<piggybank> end !!! cnt:2"));
}

// The carriage return sits at the end of the last cell, so a parser that split on the line feed
// alone would give "Gold" with a stray character and the cell comparison would fail.
TEST(D2TableTest, CrLfReadsAsLf) {
    const char* lf = "c\nID\tWinVal\tPropType\n1\t5\tGold\n2\t7\tVIP\n";
    const char* crlf = "c\r\nID\tWinVal\tPropType\r\n1\t5\tGold\r\n2\t7\tVIP\r\n";
    D2Table a = D2TableMgr::LoadTableByText("t", lf, 2, 3);
    D2Table b = D2TableMgr::LoadTableByText("t", crlf, 2, 3);
    ASSERT_EQ(a.Count(), b.Count());
    for (size_t i = 0; i < a.Count(); ++i)
        EXPECT_EQ(a.rows[i].second.Cells(), b.rows[i].second.Cells());
}

TEST(D2TableTest, BlankLinesDoNotCountButSpaceLinesDo) {
    LogCapture log;
    // Counted lines: comment 1, names 2, "1 1" 3, "1 2" 4, spaces 5, "1 3" 6. Both later rows
    // repeat the first cell 1 and are refused, and the line of spaces gives no row, which leaves
    // one. In the messages 键 is the key and 行 the line.
    D2Table rows = D2TableMgr::LoadTableByText("t", "c\nID\tV\n1\t1\n\n\n1\t2\n   \n1\t3\n", 2, 3);
    EXPECT_EQ(rows.Count(), 1u);
    EXPECT_TRUE(log.ContainsPart("键:1 行:4"));  // the blank lines are not lines
    EXPECT_TRUE(log.ContainsPart("键:1 行:6"));  // the line of spaces is one
}

// A lone cell is treated as an empty line just because the table has more columns. In a table with
// one column a single cell is a full row, as in the probe test below that has nothing but Id.
TEST(D2TableTest, ASingleCellInAWiderTableIsAnEmptyLine) {
    LogCapture log;
    D2Table rows = D2TableMgr::LoadTableByText("t", "c\nA\tB\tC\n1\t2\t3\nlonely\n4\t5\t6\n", 2, 3);
    EXPECT_EQ(rows.Count(), 2u);
    EXPECT_TRUE(log.Contains("这是一个空行,表:t , 行:4"));
}

// A cell with no column means a cell too many somewhere in the row, so every cell after it may
// stand under the wrong column: logged with the table and the line, the row read as before.
TEST(D2TableTest, ARowWiderThanItsColumnsIsLoggedWithItsLine) {
    // The row always keeps three cells: a fourth cell with text is cut and logged, blank extras
    // are cut silently, and a short row is filled up. V must read "a" throughout, which shows that
    // the cells before the surplus are not shifted.
    struct Case {
        const char* row;
        const char* logged;  // nullptr: nothing logged
    } cases[] = {
        {"7\ta\tb\tc\n",
         "ParseTable t line 3 has 4 cells but 3 columns; the cells past the last column are left "
         "out"},
        {"7\ta\tb\t\t \n", nullptr},  // trailing empty cells
        {"7\ta\n", nullptr},          // fewer cells: the rest read as empty
    };
    for (const Case& c : cases) {
        LogCapture log;
        D2Table rows = D2TableMgr::LoadTableByText("t", std::string("c\nID\tV\tW\n") + c.row, 2, 3);
        ASSERT_EQ(rows.Count(), 1u) << c.row;
        EXPECT_EQ(rows.rows[0].second.Size(), 3u) << c.row;
        EXPECT_EQ(*rows.rows[0].second.Find("V"), "a") << c.row;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.row;
        }
        EXPECT_EQ(log.CountOf(LogLevel::Error), c.logged ? 1 : 0) << c.row;
    }
}

TEST(D2TableTest, ARepeatedFirstCellIsLoggedAndSkipped) {
    LogCapture log;
    D2Table rows = D2TableMgr::LoadTableByText("t", "c\nID\tV\n7\ta\n7\tb\n", 2, 3);
    ASSERT_EQ(rows.Count(), 1u);
    EXPECT_EQ(*rows.rows[0].second.Find("V"), "a");
    EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("An item with the same key has already been added. 表:t 键:7 行:4"));
}

// Rows are told apart by their first cell as written, but the typed key is read from the trimmed
// key cell: " 7" and "7" are two rows that land on one key, the later one winning.
TEST(D2TableTest, FirstCellsAreComparedAsWrittenAndColumnNamesTrimmed) {
    LogCapture log;
    // The names carry spaces and a carriage return, yet RefLevel must still find Level and SubNum.
    // The first cells "7" and " 7" differ as text, so the parser lets both rows through without an
    // error.
    D2Table rows =
        D2TableMgr::LoadTableByText("level", "c\n Level \t SubNum\r\n7\t1\n 7\t2\n", 2, 3);
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(log.CountOf(LogLevel::Error), 0);
    // Two first cells, one key: the typed table keeps the first row and names the second.
    RefTable<int, RefLevel> levels;
    D2TableMgr::LoadByTable(levels, rows);
    ASSERT_EQ(levels.Count(), 1u);
    EXPECT_EQ(levels.Find(7)->subNum, 1);
    EXPECT_EQ(levels.Find(7)->line, 3);
    EXPECT_TRUE(log.Contains("level表第4行: key 7 was given by an earlier row; the first is kept"));
}

TEST(D2TableTest, ColumnsAndRowsAreReadWithinTheirBounds) {
    LogCapture log;
    // Level plus C0 to C99 makes 101 columns against a bound of 64, and 10005 rows go against a
    // bound of 10000. The row numbers are all different, so none is lost as a repeat and the count
    // shows the bound alone.
    std::string text = "c\nLevel";
    for (int i = 0; i < 100; ++i) text += "\tC" + std::to_string(i);
    text += "\n";
    for (int i = 1; i <= 10005; ++i) text += std::to_string(i) + "\t1\n";
    D2Table rows = D2TableMgr::LoadTableByText("level", text, 2, 3);
    EXPECT_EQ(rows.Count(), limits::MAX_TABLE_ROWS);
    // Each data line has two cells, yet the row is as wide as the kept columns, because short rows
    // are filled with empty cells.
    EXPECT_EQ(rows.rows.front().second.Size(), limits::MAX_TABLE_COLUMNS);
    EXPECT_TRUE(log.Contains("ParseTable level has more than 64 columns; the rest are left out"));
    EXPECT_TRUE(log.Contains("ParseTable level has more than 10000 rows; the rest are left out"));
}

TEST(D2TableTest, RowsBeforeTheColumnNamesAreAnError) {
    LogCapture log;
    D2Table rows = D2TableMgr::LoadTableByText("t", "c\n", 2, 3);
    EXPECT_TRUE(rows.Empty());
    rows = D2TableMgr::LoadTableByText("t", "only\n", 1, 1);
    EXPECT_TRUE(rows.Empty());
    D2TableMgr::LoadTableByText("t", "c\nID\tV\n1\t2\n", 3, 2);
    EXPECT_TRUE(log.Contains("ParseTable fieldCnt null(fieldLine: 3), name: t"));
}

TEST(RefBaseTest, ReadersFollowTheirDefaults) {
    LogCapture log;
    // Unreadable numbers are quiet: "abc" gives 0 with no error. Text is trimmed, and both the
    // flag and the enum name ignore case, so "TRUE" and "unlock" are accepted.
    RefProbe p = LoadProbe("1\tabc\t1.5\tTRUE\t Bob \tunlock\n", log);
    EXPECT_EQ(p.count, 0);
    EXPECT_FLOAT_EQ(p.weight, 1.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.name, "Bob");
    EXPECT_EQ(p.prop, PropTypeEnum::Unlock);
    EXPECT_EQ(log.CountOf(LogLevel::Error), 0);

    // The weight "x" falls to 0 silently, while "yes" is no accepted flag and gives the one error.
    // The prop cell holds the number 4 instead of a name.
    p = LoadProbe("1\t-3\tx\tyes\t\t4\n", log);
    EXPECT_EQ(p.count, -3);
    EXPECT_EQ(p.weight, 0.f);
    EXPECT_FALSE(p.flag);
    EXPECT_EQ(p.prop, PropTypeEnum::Unlock);  // a member's value is accepted
    EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("表\"RefProbe\"：第3行第Flag列数据填写错误: yes"));

    // An unknown enum name falls back to Gold and the row is kept. This holds for an ordinary
    // column; an unknown name in a key column costs the whole row, as KeysOfEachKind shows.
    p = LoadProbe("1\t\t\t\t\tRocket\n", log);
    EXPECT_EQ(p.count, 0);
    EXPECT_FALSE(p.flag);
    EXPECT_EQ(p.prop, PropTypeEnum::Gold);
    EXPECT_TRUE(
        log.Contains("字段名Prop:填写错误 PropTypeEnum枚举不存在Rocket这个值, 将返回一个默认值"));
}

TEST(RefBaseTest, MissingColumnsAreLoggedWithTheirDefaults) {
    RefTable<int, RefProbe> table;
    D2Table rows = D2TableMgr::LoadTableByText("probe", "c\nId\n5\n", 2, 3);
    LogCapture log;
    D2TableMgr::LoadByTable(table, rows);
    const RefProbe* p = table.Find(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 0);
    EXPECT_FALSE(p->flag);
    EXPECT_EQ(p->name, "");
    EXPECT_EQ(p->prop, PropTypeEnum::Gold);
    EXPECT_TRUE(log.Contains("表\"RefProbe\"：第3行第Count列数据填写错误: "));
    EXPECT_TRUE(log.Contains("表\"RefProbe\"：第3行第Prop列数据填写错误: "));
    EXPECT_TRUE(log.Contains("字段名Prop:填写错误 PropTypeEnum枚举不存在这个值, 将返回一个默认值"));
    // Five absent columns give one message each, and Prop adds a second because the empty text is
    // then also refused as an enum name.
    EXPECT_EQ(log.CountOf(LogLevel::Error), 6);
}

TEST(RefBaseTest, KeysOfEachKind) {
    LogCapture log;
    RefTable<int, RefLevel> levels;
    // An unreadable integer key leaves its row out: it never becomes key 0 to stand in for
    // another row. A key out of the level range is refused by the row itself.
    D2TableMgr::LoadByTable(
        levels,
        D2TableMgr::LoadTableByText("level", "c\nLevel\tSubNum\nx\t2\n1\t3\n\t1\n0\t2\n", 2, 3));
    EXPECT_EQ(levels.Count(), 1u);
    EXPECT_EQ(levels.Find(0), nullptr);
    EXPECT_EQ(levels.Find(1)->subNum, 3);
    EXPECT_TRUE(
        log.Contains("Key \"x\" in column Level is not a whole number; the row is left out"));
    EXPECT_TRUE(log.Contains("level表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(
        log.Contains("Key \"\" in column Level is not a whole number; the row is left out"));
    EXPECT_TRUE(log.Contains("Level is no level (1 to 100000); the row is left out"));
    EXPECT_TRUE(log.Contains("level表第6行解析错误 字段填写错误或是枚举不存在或是存在空行"));

    RefTable<PropTypeEnum, RefPropUse> props;
    // Enum keys ignore case, so "vip" lands on VIP. "Rocket" must not fall back to Gold here, or a
    // misspelt row would pose as the Gold row.
    D2TableMgr::LoadByTable(
        props,
        D2TableMgr::LoadTableByText("propuse", "c\nPropType\tCostNum\nRocket\t5\nvip\t9\n", 2, 3));
    EXPECT_EQ(props.Count(), 1u);
    EXPECT_EQ(props.Find(PropTypeEnum::VIP)->costNum, 9);
    EXPECT_TRUE(log.Contains("propuse表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"));

    RefTable<std::string, RefSale> sales;
    D2TableMgr::LoadByTable(sales,
                            D2TableMgr::LoadTableByText("sale", "c\nOriginID\nnoads\n", 2, 3));
    EXPECT_TRUE(sales.Empty());
    EXPECT_TRUE(log.Contains("sale表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"));
}

TEST(RefBaseTest, ASecondRowWithTheSameKeyIsLoggedAndTheFirstKept) {
    LogCapture log;
    RefTable<int, RefLevel> levels;
    D2TableMgr::LoadByTable(levels, D2TableMgr::LoadTableByText(
                                        "level", "c\nLevel\tSubNum\n1\t1\n2\t2\n01\t3\n", 2, 3));
    ASSERT_EQ(levels.Count(), 2u);
    EXPECT_EQ(levels.begin()->first, 1);
    EXPECT_EQ(levels.begin()->second.subNum, 1);
    EXPECT_TRUE(
        log.Contains("level表第5行: key 01 was given by an earlier row; the first is kept"));
}

// Every column of the shipped tables has its bounds; a cell outside them is logged by table, row
// and column and the row reads the column's default.
struct CellCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold
    // nothing but letters and digits.
    const char* name;
    const char* table;  // the table's text: comment, column names, one row
    // The one message looked for. A case may have further bad cells: OverflowingCoins also has a
    // BuildNum of -4, whose default is checked but whose message is not.
    const char* logged;
};

class CellBoundsTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellBoundsTest, ACellOutOfBoundsIsLoggedAndReadAsItsDefault) {
    const CellCase& c = GetParam();
    LogCapture log;
    RefTable<int, RefBuilding> buildings;
    RefTable<int, RefLevel> levels;
    RefTable<int, RefPiggyBank> piggy;
    const std::string text = c.table;
    const std::string table = text.substr(0, text.find('\n'));  // the comment line names it
    D2Table rows = D2TableMgr::LoadTableByText(table, text, 2, 3);
    // A bad cell costs its default, not the row, hence the count of 1 in each branch. The same
    // defaults are expected in all three building cases because a column absent from the text
    // reads as its default too: BuildCost 1, BuildNum 0, CoinNum 0.
    if (table == "building") {
        D2TableMgr::LoadByTable(buildings, rows);
        ASSERT_EQ(buildings.Count(), 1u);
        const RefBuilding& b = buildings.begin()->second;
        EXPECT_EQ(b.buildCost, 1);
        EXPECT_EQ(b.buildNum, 0);
        EXPECT_EQ(b.coinNum, 0);
    } else if (table == "level") {
        D2TableMgr::LoadByTable(levels, rows);
        ASSERT_EQ(levels.Count(), 1u);
        EXPECT_EQ(levels.begin()->second.subNum, 1);
    } else {
        D2TableMgr::LoadByTable(piggy, rows);
        ASSERT_EQ(piggy.Count(), 1u);
        EXPECT_EQ(piggy.begin()->second.winVal, 0);
        EXPECT_EQ(piggy.begin()->second.propNum, 0);
    }
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
}

// The values fail for different reasons. 2147483647 and 1000000000 fit an int and are refused by
// the column's bound, 99999999999 does not fit 32 bits, 2.5 is not whole, and -4 and -1 lie below
// the least value allowed.
INSTANTIATE_TEST_SUITE_P(
    Tables, CellBoundsTest,
    ::testing::Values(
        CellCase{"HugeBuildCost", "building\nBuildingId\tBuildCost\tLevelEnd\n1\t2147483647\t20\n",
                 "表\"RefBuilding\"：第3行第BuildCost列数据填写错误: 2147483647"},
        CellCase{"OverflowingCoins",
                 "building\nBuildingId\tLevelEnd\tCoinNum\tBuildNum\n1\t20\t99999999999\t-4\n",
                 "表\"RefBuilding\"：第3行第CoinNum列数据填写错误: 99999999999"},
        CellCase{"NegativeHammers", "building\nBuildingId\tLevelEnd\tBuildNum\n1\t20\t-4\n",
                 "表\"RefBuilding\"：第3行第BuildNum列数据填写错误: -4"},
        CellCase{"HugeSubLevelCount", "level\nLevel\tSubNum\n1\t1000000000\n",
                 "表\"RefLevel\"：第3行第SubNum列数据填写错误: 1000000000"},
        CellCase{"FractionalSubLevels", "level\nLevel\tSubNum\n1\t2.5\n",
                 "表\"RefLevel\"：第3行第SubNum列数据填写错误: 2.5"},
        CellCase{"NegativeStreak", "piggybank\nID\tWinVal\tPropNum\n1\t-1\t5000000\n",
                 "表\"RefPiggyBank\"：第3行第WinVal列数据填写错误: -1"}),
    [](const ::testing::TestParamInfo<CellCase>& i) { return std::string(i.param.name); });

TEST(RefBaseTest, ALanguageCellLongerThanATextMayBeIsCutAtACharacter) {
    LogCapture log;
    RefTable<std::string, RefLanguage> texts;
    // Mixes one-byte and two-byte UTF-8 characters, so a cut at an arbitrary byte could land in
    // the middle of one.
    std::string longText;
    while (longText.size() < 100000) longText += "Ünïcödé ";
    D2TableMgr::LoadByTable(texts, D2TableMgr::LoadTableByText(
                                       "language", "c\nKey\tDE\nHello\t" + longText + "\n", 2, 3));
    ASSERT_EQ(texts.Count(), 1u);
    const std::string& de = texts.Find("Hello")->de;
    EXPECT_LE(de.size(), static_cast<size_t>(limits::MAX_TEXT_BYTES));
    // A UTF-8 character takes at most four bytes, so stepping back to a character's start gives up
    // at most three. A shorter result would mean that more was cut than needed.
    EXPECT_GT(de.size(), static_cast<size_t>(limits::MAX_TEXT_BYTES) - 4);
    EXPECT_EQ(longText.compare(0, de.size(), de), 0);  // a whole number of characters
    EXPECT_TRUE(log.ContainsPart("表\"RefLanguage\"：第3行第DE列数据填写错误: Ünïc"));
}

TEST(RefBaseTest, ListsAndParseValue) {
    LogCapture log;
    EXPECT_EQ(RefBase::GetList<int>("1|2|3", '|'), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(RefBase::GetList<int>("", '|').empty());
    EXPECT_TRUE(log.Contains("原字符串：为空"));
    // A bad item is left out and the good ones stay, so the list may be shorter than its text. Two
    // messages follow, one with the whole string and one with the item.
    EXPECT_EQ(RefBase::GetList<int>("1|z", '|'), (std::vector<int>{1}));
    EXPECT_TRUE(log.Contains("字符串转换失败,原字符串为1|z"));
    EXPECT_TRUE(log.Contains("ParseValue type:int, value:z, failed: not a whole number"));
    EXPECT_EQ(ParseValue<PropTypeEnum>(" refesh "), PropTypeEnum::Refesh);
    EXPECT_EQ(ParseValue<float>("0"), 0.f);
    EXPECT_EQ(ParseValue<bool>(""), false);
    EXPECT_EQ(ParseValue<std::string>("  a b "), "a b");
    // The number is far above 2147483647, so it comes back intact only if the parser works in 64
    // bits.
    EXPECT_EQ(ParseValue<int64_t>("1766433909123"), 1766433909123);
}

class RefLanguageTest : public ::testing::Test {
protected:
    // The table is emptied before loading because the first row with a key is kept: a "Level {0}"
    // row left by another test would win over this one. The DE cell is empty on purpose, there is
    // no column for Polish or English, and the Japanese cell holds a backslash and an n as two
    // characters.
    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        SetCurrentLanguage(SystemLanguage::English);
        RefLanguage::cacheMap.Clear();
        D2TableMgr::LoadByTable(
            RefLanguage::cacheMap,
            D2TableMgr::LoadTableByText(
                "language",
                "c\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
                "Level {0}\t第{0}关\t\tNivel {0}\tNiveau {0}\tLevel {0}\tLivello "
                "{0}\tレベル\\n{0}\t레벨 {0}\t"
                "Nível {0}\tУровень {0}\tด่าน {0}\tSeviye {0}\tCấp {0}\t第{0}關\n",
                2, 3));
    }
    void TearDown() override {
        RefLanguage::cacheMap.Clear();
        SetCurrentLanguage(SystemLanguage::English);
    }
};

TEST_F(RefLanguageTest, PicksTheColumnOfTheCurrentLanguage) {
    SetCurrentLanguage(SystemLanguage::Japanese);
    // The two characters in the cell come out as a real line break, while {0} stays in place until
    // GetValueParam fills it.
    EXPECT_EQ(RefLanguage::GetValue("Level {0}"), "レベル\n{0}");
    EXPECT_EQ(RefLanguage::GetValueParam("Level {0}", {"7"}), "レベル\n7");
    // With no column for the language the key itself is returned. That is why keys are written as
    // readable English text.
    SetCurrentLanguage(SystemLanguage::Polish);
    EXPECT_EQ(RefLanguage::GetValue("Level {0}"), "Level {0}");
    SetCurrentLanguage(SystemLanguage::German);
    EXPECT_EQ(RefLanguage::GetValue("Level {0}"), "Level {0}");  // an empty cell shows the key
    SetCurrentLanguage(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(RefLanguage::GetValueParam("Level {0}", {"3"}), "第3關");
    EXPECT_EQ(RefLanguage::GetValue("Unknown text"), "Unknown text");
    EXPECT_EQ(RefLanguage::GetValue(""), "");
}

TEST(RefLookupTest, MissingRowsAreLoggedExceptSales) {
    RefDataMgr::ClearAllForTests();
    LogCapture log;
    EXPECT_EQ(RefPropUse::GetRef(PropTypeEnum::Turbo), nullptr);
    EXPECT_TRUE(log.Contains("error RefPropUse key:Turbo"));
    EXPECT_EQ(RefBuilding::GetRef(99), nullptr);
    EXPECT_TRUE(log.Contains("error RefBuilding key:99"));
    // Emptied so that the check below means something: the sale lookup must add no line at all,
    // whereas the two lookups above each log the missing key.
    log.Clear();
    EXPECT_EQ(RefSale::GetRef("NoAdsPlus"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RefDataMgrTest, AMissingTableIsLoggedAndLeftEmpty) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    auto dir =
        std::filesystem::temp_directory_path() / ("kerbside_refdata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "refdata");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before InitBasic reads it. No other table is written, which makes language one of the
    // missing ones.
    std::ofstream(dir / "refdata" / "level.tsv") << "levels\nLevel\tSubNum\n1\t2\n";
    engine::Resources::SetRoots({dir.string()});
    RefDataMgr::ClearAllForTests();
    LogCapture log;
    RefDataMgr::Instance().InitBasic();
    EXPECT_TRUE(log.Contains("Failed Load_RefData from refdata/language"));
    EXPECT_TRUE(log.Contains("LoadTable:<language> end !!! cnt:0"));
    EXPECT_EQ(RefLevel::cacheMap.Count(), 1u);
    // A table that fails to load must still be counted as finished. Otherwise pendings would stay
    // above 0 and anything waiting for it would never go on.
    EXPECT_EQ(RefDataMgr::pendings, 0);
    // The roots outlive the test, so they are put back before the directory is removed. The checks
    // above are all EXPECT, which do not leave the function, so this cleanup is reached even when
    // one fails.
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    std::filesystem::remove_all(dir);
}

TEST(RefDataMgrTest, TheShippedTablesLoadCleanly) {
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    RefDataMgr::ClearAllForTests();
    LogCapture log;
    RefDataMgr::Instance().InitBasic();
    // Runs before the lookups below, so it covers the loading alone, and it prints the text of
    // each error line to show which cell is at fault.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_EQ(RefBuilding::cacheMap.Count(), 8u);
    EXPECT_GE(RefLevel::cacheMap.Count(), 100u);
    for (const auto& [lv, row] : RefLevel::cacheMap) {
        EXPECT_GE(row.subNum, 1) << lv;
        EXPECT_LE(row.subNum, 3) << lv;
    }
    for (PropTypeEnum p : {PropTypeEnum::VIP, PropTypeEnum::Sort, PropTypeEnum::Refesh,
                           PropTypeEnum::Unlock, PropTypeEnum::Turbo})
        EXPECT_NE(RefPropUse::GetRef(p), nullptr) << EnumName(p);
    EXPECT_FALSE(RefPiggyBank::cacheMap.Empty());
    EXPECT_FALSE(RefSale::cacheMap.Empty());
    // Every language row is translated into every language.
    for (const auto& [key, row] : RefLanguage::cacheMap)
        for (const std::string* cell :
             {&row.cn, &row.de, &row.es, &row.fr, &row.id, &row.it, &row.ja, &row.ko, &row.pt,
              &row.ru, &row.th, &row.tr, &row.vi, &row.zhTw})
            EXPECT_FALSE(cell->empty()) << key;
    // Leaves the shared tables empty again, so a later test does not find the shipped rows by
    // accident.
    RefDataMgr::ClearAllForTests();
}

}  // namespace
}  // namespace kerbside
