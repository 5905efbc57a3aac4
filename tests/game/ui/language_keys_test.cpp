// Every text the interface shows is in the language table in all fifteen languages: the keys the
// game's code passes to the text setters and the tips, the tutorial's captions, the static labels
// of the window templates, the loading tips and the prop names and descriptions. Each translation
// keeps the placeholders of its key, and the table itself loads without a logged error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/base/game_enums.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_language.h"
#include "game/data/ref_prop_use.h"
#include "game/ui/loading_window.h"

namespace kerbside {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keys with nothing to translate: only placeholders, digits, signs and at most one letter
// ("{0}/{1}", "X{0}").
bool NeedsTranslation(const std::string& key) {
    std::string rest = std::regex_replace(key, std::regex(R"(\{\d+\})"), "");
    int letters = 0;
    for (unsigned char c : rest) letters += std::isalpha(c) || c >= 0x80;
    return letters > 1;
}

std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> out;
    const std::regex re(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        out.insert(it->str());
    return out;
}

// The fifteen interface languages with a name for the failure messages.
const std::vector<std::pair<SystemLanguage, std::string>>& Languages() {
    static const std::vector<std::pair<SystemLanguage, std::string>> list{
        {SystemLanguage::English, "English"},
        {SystemLanguage::ChineseSimplified, "CN"},
        {SystemLanguage::ChineseTraditional, "ZH_TW"},
        {SystemLanguage::German, "DE"},
        {SystemLanguage::Spanish, "ES"},
        {SystemLanguage::French, "FR"},
        {SystemLanguage::Indonesian, "ID"},
        {SystemLanguage::Italian, "IT"},
        {SystemLanguage::Japanese, "JA"},
        {SystemLanguage::Korean, "KO"},
        {SystemLanguage::Portuguese, "PT"},
        {SystemLanguage::Russian, "RU"},
        {SystemLanguage::Thai, "TH"},
        {SystemLanguage::Turkish, "TR"},
        {SystemLanguage::Vietnamese, "VI"}};
    return list;
}

// key → where it was found.
using KeyMap = std::map<std::string, std::string>;

void ScanCode(const fs::path& root, KeyMap& keys) {
    // A literal key passed to Util's text setters or to a tip.
    const std::regex setter(
        R"re((?:SetText|SetTextFormat|SetTextFormatArgs)\(\s*[^,()]+,\s*"((?:[^"\\]|\\.)*)")re");
    const std::regex tip(R"re(ShowTip\(\s*"((?:[^"\\]|\\.)*)")re");
    // A tutorial step's caption, the last text of its step.
    const std::regex caption(R"re(posList\.emplace_back\([^;"]*"((?:[^"\\]|\\.)+)"\))re");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string code = ReadFile(entry.path());
        for (const std::regex* re : {&setter, &tip, &caption})
            for (auto it = std::sregex_iterator(code.begin(), code.end(), *re);
                 it != std::sregex_iterator(); ++it)
                keys.emplace((*it)[1].str(), entry.path().filename().string());
    }
}

void ScanTemplateNode(const nlohmann::json& node, const std::string& file, KeyMap& keys) {
    if (!node.is_object()) return;
    std::string text, proxyKey;
    bool proxy = false;
    for (const auto& block : node.value("components", nlohmann::json::array())) {
        const std::string type = block.value("type", "");
        if (type == "Text") text = block.value("text", "");
        if (type == "LangProxy") {
            proxy = true;
            proxyKey = block.value("key", "");
        }
    }
    if (proxy) keys.emplace(proxyKey.empty() ? text : proxyKey, file);
    for (const auto& child : node.value("children", nlohmann::json::array()))
        ScanTemplateNode(child, file, keys);
}

class LanguageKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Resources::SetRoots({KERBSIDE_SOURCE_RESOURCES});
        RefDataMgr::ClearAllForTests();
        engine::LogCapture log;
        RefDataMgr::Instance().InitBasic();
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) loadErrors.push_back(line.text);
        const fs::path resources(KERBSIDE_SOURCE_RESOURCES);
        ScanCode(resources.parent_path() / "game", keys);
        for (const auto& entry : fs::recursive_directory_iterator(resources / "ui"))
            if (entry.path().extension() == ".json")
                ScanTemplateNode(nlohmann::json::parse(ReadFile(entry.path()), nullptr, false),
                                 entry.path().filename().string(), keys);
        for (const std::string& tipKey : LoadingWindow::TipKeys())
            keys.emplace(tipKey, "loading tips");
        for (const auto& [type, row] : RefPropUse::cacheMap) {
            keys.emplace(row.name, "propuse");
            keys.emplace(row.des, "propuse");
        }
        for (const auto& [key, row] : RefLanguage::cacheMap) rows[key] = row;
        RefDataMgr::ClearAllForTests();
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    }

    static inline KeyMap keys;
    static inline std::map<std::string, RefLanguage> rows;
    static inline std::vector<std::string> loadErrors;
};

TEST_F(LanguageKeysTest, TheTablesLoadWithoutALoggedError) {
    for (const std::string& e : loadErrors) ADD_FAILURE() << e;
    EXPECT_GE(rows.size(), 80u);
}

TEST_F(LanguageKeysTest, TheScanFindsTheTextsOfCodeTemplatesAndTables) {
    // Guards the scan itself: one key from each source it reads.
    for (const char* known : {"Parking full.", "LEVEL {0}", "Level {0}-{1} failed", "Claim x2",
                              "Watch out for bombs!", "Shuffle", "Double speed for one minute.",
                              "Minibuses can carry 6 people of the same color."})
        EXPECT_TRUE(keys.count(known)) << known;
}

TEST_F(LanguageKeysTest, EveryShownTextHasAllFifteenTranslations) {
    const auto& languages = Languages();
    for (const auto& [key, where] : keys) {
        if (!NeedsTranslation(key)) continue;
        auto row = rows.find(key);
        if (row == rows.end()) {
            ADD_FAILURE() << "\"" << key << "\" (" << where << ") is not in the language table";
            continue;
        }
        for (const auto& [language, name] : languages)
            EXPECT_FALSE(row->second.TextFor(language).empty())
                << "\"" << key << "\" has no " << name << " text";
    }
}

TEST_F(LanguageKeysTest, EveryRowIsCompleteAndKeepsItsPlaceholders) {
    const auto& languages = Languages();
    for (const auto& [key, row] : rows) {
        const auto expected = Placeholders(key);
        for (const auto& [language, name] : languages) {
            const std::string& text = row.TextFor(language);
            EXPECT_FALSE(text.empty()) << "\"" << key << "\" has no " << name << " text";
            EXPECT_EQ(Placeholders(text), expected)
                << "\"" << key << "\" in " << name << ": " << text;
        }
    }
}

// An English player reads English: a key kept in another script has its English cell.
TEST_F(LanguageKeysTest, EnglishTextsAreInLatinLetters) {
    for (const auto& [key, row] : rows) {
        const std::string& text = row.TextFor(SystemLanguage::English);
        bool latin = true;
        for (size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // Latin, its accents and the punctuation of Latin text sit below U+0800; the CJK,
            // Hangul and Thai scripts are all in the three- and four-byte ranges.
            if (length >= 3 && text.compare(i, 3, "\u2026") != 0) latin = false;
            i += size_t(length);
        }
        EXPECT_TRUE(latin) << "\"" << key << "\" shows English players: " << text;
    }
    const auto ready = rows.find("尚未准备好广告，请稍候！");
    ASSERT_NE(ready, rows.end());
    EXPECT_EQ(ready->second.TextFor(SystemLanguage::English),
              "The ad is not ready yet, please wait a moment!");
    EXPECT_EQ(ready->second.TextFor(SystemLanguage::ChineseSimplified), "尚未准备好广告，请稍候！");
}

}  // namespace
}  // namespace kerbside
