// The fonts the build cuts down (tools/fontsubset) against the texts the game can show: every
// character of every text of the interface table, in every language, each language's own name in
// the language list, and the texts of the window templates has its glyph in the face it is drawn
// with, in the shipped fonts alone. A new translation whose characters the fonts lack fails here.
// And the cut fonts draw those texts pixel for pixel as the full fonts they come from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/resources.h"
#include "engine/ui/text_renderer.h"
#include "game/base/current_language.h"
#include "game/data/ref_language.h"
#include "game/services/language_mgr.h"
#include "game/ui/ui_root_two_d.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::test {
namespace {

namespace fs = std::filesystem;

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == 0x3000 || c == 0x00A0;
}

// Every "text" of the window and scene templates.
void CollectTemplateTexts(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "text" && it->is_string())
                out.push_back(it->get<std::string>());
            else
                CollectTemplateTexts(*it, out);
        }
    } else if (node.is_array()) {
        for (const nlohmann::json& child : node) CollectTemplateTexts(child, out);
    }
}

std::vector<std::string> TemplateTexts() {
    std::vector<std::string> texts;
    const fs::path root(KERBSIDE_SOURCE_RESOURCES);
    for (const char* folder : {"ui", "Prefab"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            CollectTemplateTexts(nlohmann::json::parse(text, nullptr, false), texts);
        }
    return texts;
}

class ShippedFontsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartGame();
        // The shipped fonts alone, as a release build has them.
        engine::TextRenderer::Get().SetFallbackFontFolders({});
        engine::TextRenderer::Get().DropCaches();
        ASSERT_TRUE(engine::TextRenderer::Get().Available());
        ASSERT_GT(RefLanguage::cacheMap.Count(), 20u) << "the interface text table loaded";
    }
    void TearDown() override {
        SetCurrentLanguage(SystemLanguage::English);
        engine::TextRenderer::Get().SetLanguageHint("en");
        engine::TextRenderer::Get().DropCaches();
        HostTest::TearDown();
    }

    // What the interface shows in a language: each row's text, the language list, the templates.
    static std::vector<std::string> TextsShownIn(SystemLanguage language) {
        SetCurrentLanguage(language);
        std::vector<std::string> texts;
        for (const auto& [key, row] : RefLanguage::cacheMap)
            texts.push_back(RefLanguage::GetValue(key));
        for (const auto& [other, name] : LanguageMgr::OfferedLanguages()) texts.push_back(name);
        for (const std::string& text : TemplateTexts())
            texts.push_back(RefLanguage::GetValue(text));
        return texts;
    }
};

TEST_F(ShippedFontsTest, EveryCharacterOfEveryLanguageHasItsGlyphInTheShippedFonts) {
    engine::TextRenderer& r = engine::TextRenderer::Get();
    for (const auto& [language, name] : LanguageMgr::OfferedLanguages()) {
        r.SetLanguageHint(UIRootTwoD::LanguageCodeOf(language));
        for (const std::string& text : TextsShownIn(language)) {
            const std::u32string chars = engine::TextRenderer::DecodeUtf8(text);
            const std::vector<engine::FontFace> faces = r.AssignFaces(chars);
            for (size_t i = 0; i < chars.size(); ++i) {
                if (IsBlank(chars[i])) continue;
                EXPECT_TRUE(r.HasGlyph(faces[i], chars[i]))
                    << name << ": U+" << std::hex << uint32_t(chars[i]) << " of \"" << text
                    << "\" is not in the shipped " << engine::FontFaceName(faces[i]) << " font";
            }
        }
    }
    for (int f = 0; f < int(engine::FontFace::Count); ++f)
        EXPECT_FALSE(r.UsesFallbackFont(engine::FontFace(f))) << "no full font was needed";
}

#ifdef KERBSIDE_SYSTEM_FONT_FOLDERS
// A resource folder whose fonts/ are the full system fonts of the same names.
fs::path FullFontsFolder() {
    const fs::path dir =
        fs::temp_directory_path() / ("kerbside-full-fonts-" + std::to_string(getpid()));
    fs::create_directories(dir / "fonts");
    const std::string shipped = engine::Resources::Resolve("fonts/NotoSans-Bold", {".ttf"});
    if (shipped.empty()) return {};
    for (const auto& entry : fs::directory_iterator(fs::path(shipped).parent_path())) {
        bool found = false;
        for (const char* folder : {KERBSIDE_SYSTEM_FONT_FOLDERS}) {
            const fs::path full = fs::path(folder) / entry.path().filename();
            if (!fs::exists(full)) continue;
            std::error_code ec;
            fs::create_symlink(full, dir / "fonts" / entry.path().filename(), ec);
            found = true;
        }
        if (!found) return {};
    }
    return dir;
}

TEST_F(ShippedFontsTest, TheShippedFontsDrawEveryTextAsTheFullFontsDo) {
    const fs::path full = FullFontsFolder();
    if (full.empty()) GTEST_SKIP() << "the system's full Noto fonts are not installed";
    engine::TextRenderer& r = engine::TextRenderer::Get();
    const std::vector<std::string> shippedRoots = engine::Resources::Roots();
    std::vector<std::string> fullRoots = shippedRoots;
    fullRoots.insert(fullRoots.begin(), full.string());
    // Bold and regular, wrapped, with an outline: as the windows draw their labels.
    const engine::TextStyle styles[] = {{.pixelSize = 40, .bold = true, .maxWidth = 520.f},
                                        {.pixelSize = 27,
                                         .bold = false,
                                         .effect = engine::TextEffect::Outline,
                                         .effectColor = {0, 0, 0, 1},
                                         .effectOffset = {3, 0}}};
    auto draw = [&r](const std::string& text, const engine::TextStyle& style) {
        engine::RenderedText out = r.Render(text, style);
        return out.image ? out.image->Pixels() : std::vector<uint8_t>();
    };
    // Every text of a language with one set of fonts, then with the other.
    auto drawAll = [&](const std::vector<std::string>& roots,
                       const std::vector<std::string>& texts) {
        engine::Resources::SetRoots(roots);
        r.DropCaches();
        std::vector<std::vector<uint8_t>> pictures;
        for (size_t i = 0; i < texts.size(); ++i) pictures.push_back(draw(texts[i], styles[i % 2]));
        return pictures;
    };
    int compared = 0;
    for (const auto& [language, name] : LanguageMgr::OfferedLanguages()) {
        r.SetLanguageHint(UIRootTwoD::LanguageCodeOf(language));
        const std::vector<std::string> texts = TextsShownIn(language);
        const auto cut = drawAll(shippedRoots, texts);
        const auto whole = drawAll(fullRoots, texts);
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(cut[i] == whole[i]) << name << ": \"" << texts[i] << "\" draws differently";
            compared++;
        }
    }
    engine::Resources::SetRoots(shippedRoots);
    std::error_code ec;
    fs::remove_all(full, ec);
    EXPECT_GT(compared, 1000);
}
#endif

}  // namespace
}  // namespace kerbside::test
