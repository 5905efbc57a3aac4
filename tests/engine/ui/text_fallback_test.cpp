// The shipped fonts hold only the characters the game shows. A development build names the
// folders of the full fonts: a character the shipped font lacks then swaps in the full font of the
// same name for every face of that file. Without those folders (a release build) nothing is
// swapped, and a character no font has is logged once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/text_renderer.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A Han character far from any text of the game, which the full CJK fonts have.
constexpr char32_t RARE = 0x9F98;  // 龘

class TextFallbackTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        saved = Resources::Roots();
        TextRenderer::Get().DropCaches();
    }
    void TearDown() override {
        Resources::SetRoots(saved);
#ifdef KERBSIDE_SYSTEM_FONT_FOLDERS
        TextRenderer::Get().SetFallbackFontFolders({KERBSIDE_SYSTEM_FONT_FOLDERS});
#endif
        TextRenderer::Get().DropCaches();
        if (!empty.empty()) {
            std::error_code ec;
            fs::remove_all(empty, ec);
        }
        UiTest::TearDown();
    }
    std::vector<std::string> saved;
    fs::path empty;
};

TEST_F(TextFallbackTest, AReleaseBuildDrawsWithTheShippedFontsAndLogsAMissingCharacterOnce) {
    TextRenderer& r = TextRenderer::Get();
    r.SetFallbackFontFolders({});
    r.DropCaches();
    ASSERT_TRUE(r.Available());
    EXPECT_FALSE(r.HasGlyph(FontFace::CjkSC, RARE)) << "the shipped CJK font is cut down";
    LogCapture log;
    const std::u32string text = std::u32string(U"Level ") + RARE + RARE;
    r.AssignFaces(text);
    r.AssignFaces(text);
    EXPECT_EQ(log.CountOf(LogLevel::Error), 1) << "one line for the character, however often";
    for (int f = 0; f < int(FontFace::Count); ++f) EXPECT_FALSE(r.UsesFallbackFont(FontFace(f)));
}

#ifdef KERBSIDE_SYSTEM_FONT_FOLDERS
TEST_F(TextFallbackTest, ADevelopmentBuildSwapsInTheFullFontForEveryFaceOfItsFile) {
    TextRenderer& r = TextRenderer::Get();
    r.SetFallbackFontFolders({KERBSIDE_SYSTEM_FONT_FOLDERS});
    r.DropCaches();
    ASSERT_TRUE(r.Available());
    if (!r.HasGlyph(FontFace::CjkSC, RARE)) GTEST_SKIP() << "no full CJK font on this machine";
    // The four CJK faces share the collection, so all four changed; the others did not.
    for (FontFace f : {FontFace::CjkSC, FontFace::CjkTC, FontFace::CjkJP, FontFace::CjkKR})
        EXPECT_TRUE(r.UsesFallbackFont(f)) << FontFaceName(f);
    EXPECT_FALSE(r.UsesFallbackFont(FontFace::Latin));
    EXPECT_FALSE(r.UsesFallbackFont(FontFace::Thai));
    // A character that the full font lacks as well swaps nothing (Thai has no digits).
    EXPECT_FALSE(r.HasGlyph(FontFace::Thai, U'1'));
    EXPECT_FALSE(r.UsesFallbackFont(FontFace::Thai));
    // The shipped fonts come back once the caches are dropped.
    r.DropCaches();
    EXPECT_FALSE(r.UsesFallbackFont(FontFace::CjkSC));
}

TEST_F(TextFallbackTest, ADevelopmentTreeWithoutBuiltFontsDrawsWithTheFullOnes) {
    empty = fs::temp_directory_path() / ("kerbside-no-fonts-" + std::to_string(getpid()));
    fs::create_directories(empty);
    Resources::SetRoots({empty.string()});
    TextRenderer& r = TextRenderer::Get();
    r.SetFallbackFontFolders({KERBSIDE_SYSTEM_FONT_FOLDERS});
    r.DropCaches();
    ASSERT_TRUE(r.Available());
    EXPECT_TRUE(r.UsesFallbackFont(FontFace::Latin));
    EXPECT_NE(r.Font(FontFace::Latin, 32, true), nullptr);
}
#endif

}  // namespace
}  // namespace engine::testing
