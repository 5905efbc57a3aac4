// Interface text in every language of the game: the right face, every glyph present, shaping,
// line breaks, best fit and the render cache.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/text_renderer.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

// Checks interface text from decoded characters to the finished picture, using the real fonts. The
// language cases feed a parameterised suite that decodes a string, asks the shared renderer for
// one face per character and looks each character up in that face's font, first for a sample line
// and then for a whole column of the text table. The other tests drive the renderer directly for
// breaks, wrapping, best fit and caches, or place a label under the root canvas and build a draw
// list. The language hint outlasts a test, so the fixture sets it back to English.
struct LanguageCase {
    const char* language;  // the hint the interface gives the renderer
    const char* column;    // the language's column in the interface text table
    const char* text;
    FontFace face;  // the face of the script's letters
};

// The level-complete line and a few more words in each interface language.
const LanguageCase LANGUAGES[] = {
    {"en", "Key", "Level 12 complete! Tap a bus to park it.", FontFace::Latin},
    {"zh-CN", "CN", "第12关完成！点击巴士把它停好。", FontFace::CjkSC},
    {"zh-TW", "ZH_TW", "第12關完成！點擊巴士把它停好。", FontFace::CjkTC},
    {"de", "DE", "Level 12 geschafft! Tippe auf einen Bus, um ihn zu parken. Größe",
     FontFace::Latin},
    {"es", "ES", "¡Nivel 12 completado! Toca un autobús para aparcarlo.", FontFace::Latin},
    {"fr", "FR", "Niveau 12 terminé ! Touchez un bus pour le garer. Œuvre « ça »", FontFace::Latin},
    {"id", "ID", "Level 12 selesai! Ketuk bus untuk memarkirnya.", FontFace::Latin},
    {"it", "IT", "Livello 12 completato! Tocca un autobus per parcheggiarlo. Perché",
     FontFace::Latin},
    {"ja", "JA", "レベル12クリア！バスをタップして駐車しよう。", FontFace::CjkJP},
    {"ko", "KO", "레벨 12 완료! 버스를 눌러 주차하세요.", FontFace::CjkKR},
    {"pt", "PT", "Nível 12 concluído! Toque num ônibus para estacioná-lo.", FontFace::Latin},
    {"ru", "RU", "Уровень 12 пройден! Нажмите на автобус, чтобы припарковать его. Ёж",
     FontFace::Latin},
    {"th", "TH", "ผ่านด่านที่ 12 แล้ว! แตะรถบัสเพื่อจอดรถ กี่ปี่", FontFace::Thai},
    {"tr", "TR", "Seviye 12 tamamlandı! Park etmek için bir otobüse dokun. Işık ğüş İ",
     FontFace::Latin},
    {"vi", "VI", "Hoàn thành màn 12! Chạm vào xe buýt để đỗ xe. Tiếng Việt ờ ữ ặ", FontFace::Latin},
};

// The cells of one column of the interface text table (the English key column for "Key").
std::vector<std::string> TableColumn(const char* column) {
    // A table that cannot be loaded, a table without data rows and an unknown column name all
    // return this empty list, so a caller must check the size before it trusts a loop over the
    // cells.
    std::vector<std::string> cells;
    std::optional<std::string> table = Resources::LoadText("refdata/language");
    if (!table) return cells;
    std::vector<std::vector<std::string>> rows;
    size_t pos = 0;
    // A last line without a line feed runs to the end of the table, and pos then becomes size + 1,
    // which ends the loop. A blank line still becomes a row with one empty field, so row indexes
    // stay line numbers.
    while (pos < table->size()) {
        size_t end = table->find('\n', pos);
        if (end == std::string::npos) end = table->size();
        std::string line = table->substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        size_t a = 0;
        while (true) {
            // Empty fields are kept so that a field's index is its column: "a", tab, tab, "b"
            // gives three fields with an empty one in the middle. The last field has no tab after
            // it and is stored before the loop ends.
            size_t b = line.find('\t', a);
            fields.push_back(line.substr(a, b == std::string::npos ? std::string::npos : b - a));
            if (b == std::string::npos) break;
            a = b + 1;
        }
        rows.push_back(std::move(fields));
        pos = end + 1;
    }
    // Line 1 describes the table, line 2 names the columns.
    if (rows.size() < 3) return cells;
    const std::vector<std::string>& header = rows[1];
    auto it = std::find(header.begin(), header.end(), column);
    if (it == header.end()) return cells;
    size_t col = size_t(it - header.begin());
    // Rows shorter than the header and empty cells are left out, so an index in the result says
    // nothing about the row a text came from.
    for (size_t r = 2; r < rows.size(); ++r)
        if (col < rows[r].size() && !rows[r][col].empty()) cells.push_back(rows[r][col]);
    return cells;
}

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // fonts that are not there.
        ASSERT_TRUE(TextRenderer::Get().Available())
            << "fonts are copied into the built resources by the build";
    }
    void TearDown() override {
        // The hint would otherwise carry over into the next test.
        // MixedScriptsFallBackCharacterByCharacter sets none itself and expects Han characters in
        // CjkSC, which is what "en" gives.
        TextRenderer::Get().SetLanguageHint("en");
        UiTest::TearDown();
    }
};

class LanguageTextTest : public TextTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // Every character but spaces and line feeds has a glyph in the face it is drawn with: no
    // missing-glyph box anywhere. Returns how many characters went to the language's own face.
    int ExpectEveryGlyph(const std::string& utf8) {
        const LanguageCase& c = GetParam();
        TextRenderer& r = TextRenderer::Get();
        std::u32string text = TextRenderer::DecodeUtf8(utf8);
        // Faces are assigned for the whole text at once because neighbours matter: Han characters
        // beside kana go to the Japanese face. faces[i] belongs to the decoded character text[i],
        // not to a byte of the UTF-8 string.
        std::vector<FontFace> faces = r.AssignFaces(text);
        int own = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ' || text[i] == '\n') continue;
            TTF_Font* font = r.Font(faces[i], 32, true);
            // Without a font the lookup below has nothing to ask, so the check stops here and
            // returns the count reached so far.
            if (!font) {
                ADD_FAILURE() << "no font for " << FontFaceName(faces[i]);
                return own;
            }
            // A missing glyph does not stop the loop, so one run reports every gap in the text
            // with its code point and face.
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, text[i]))
                << c.language << ": U+" << std::hex << uint32_t(text[i]) << " missing in "
                << FontFaceName(faces[i]) << " in \"" << utf8 << "\"";
            own += faces[i] == c.face;
        }
        return own;
    }
};

TEST_P(LanguageTextTest, SampleUsesTheLanguagesFaceHasEveryGlyphAndWraps) {
    const LanguageCase& c = GetParam();
    TextRenderer& r = TextRenderer::Get();
    // The hint has to be set before faces are assigned: the Han characters of the zh-TW sample
    // have no kana or Hangul beside them, so only the hint leads them to CjkTC.
    r.SetLanguageHint(c.language);
    std::u32string text = TextRenderer::DecodeUtf8(c.text);
    std::vector<FontFace> faces = r.AssignFaces(text);
    for (size_t i = 0; i < text.size(); ++i) {
        // Letters of the language's script are drawn with its face.
        bool digitOrPunct = text[i] < 0x80 && !std::isalpha(int(text[i]));
        // Shared punctuation may come from another face and is left out: the inverted exclamation
        // mark, the two guillemets, CJK punctuation such as U+3002 and full-width forms such as
        // U+FF01. ASCII digits and signs were already ruled out above, where the test for < 0x80
        // also keeps isalpha within the range it accepts.
        if (!digitOrPunct && text[i] != 0x00A1 && text[i] != 0x00AB && text[i] != 0x00BB &&
            !(text[i] >= 0x3000 && text[i] <= 0x303F) &&
            !(text[i] >= 0xFF00 && text[i] <= 0xFFEF)) {
            EXPECT_EQ(faces[i], c.face) << c.language << " char " << i;
        }
    }
    // The count must be above zero, or a sample drawn wholly in fallback faces could pass just
    // because each of its glyphs exists somewhere.
    EXPECT_GT(ExpectEveryGlyph(c.text), 0) << c.language;
    RenderedText out = r.Render(c.text, TextStyle{.pixelSize = 40, .maxWidth = 600.f});
    ASSERT_NE(out.image, nullptr) << c.language;
    EXPECT_GT(out.layout.lines.size(), 1u) << c.language << " wraps in 600 px";
    // The extra half pixel leaves room for rounding in the measured width.
    EXPECT_LE(out.layout.width, 600.5f) << c.language;
}

TEST_P(LanguageTextTest, EveryInterfaceTextOfTheLanguageHasEveryGlyph) {
    const LanguageCase& c = GetParam();
    TextRenderer::Get().SetLanguageHint(c.language);
    std::vector<std::string> cells = TableColumn(c.column);
    // TableColumn returns an empty list on failure, and the loop below would then check nothing.
    // Asking for more than 20 cells turns a lost table or a renamed column into a failure.
    ASSERT_GT(cells.size(), 20u) << "the interface text table has a column " << c.column;
    int own = 0;
    for (const std::string& cell : cells) own += ExpectEveryGlyph(cell);
    EXPECT_GT(own, 0) << c.language << " texts are drawn with " << FontFaceName(c.face);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTextTest, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the column name is used: "ZH_TW" is valid where the
                             // language code "zh-TW" is not.
                             std::string name = info.param.column;
                             return name == "Key" ? std::string("EN") : name;
                         });

TEST_F(TextTest, HanCharactersFollowTheLanguageUnlessKanaOrHangulSaySo) {
    TextRenderer& r = TextRenderer::Get();
    std::u32string han = TextRenderer::DecodeUtf8("完成");
    r.SetLanguageHint("zh-TW");
    EXPECT_EQ(r.AssignFaces(han)[0], FontFace::CjkTC);
    r.SetLanguageHint("ja");
    EXPECT_EQ(r.AssignFaces(han)[0], FontFace::CjkJP);
    r.SetLanguageHint("en");
    EXPECT_EQ(r.AssignFaces(han)[0], FontFace::CjkSC);
    // The hint is still "en", which gave CjkSC for the same two characters one line above. The
    // kana after them now decide for the whole run, so even the first Han character is Japanese.
    EXPECT_EQ(r.AssignFaces(TextRenderer::DecodeUtf8("完成しました"))[0], FontFace::CjkJP);
}

TEST_F(TextTest, ALabelInItsOwnLanguageKeepsThatFaceWhateverTheInterfaceLanguage) {
    TextRenderer& r = TextRenderer::Get();
    r.SetLanguageHint("zh-CN");
    // "日本語" has no kana: only the label's own language says it is Japanese.
    const std::u32string japanese = TextRenderer::DecodeUtf8("日本語");
    EXPECT_EQ(r.AssignFaces(japanese)[0], FontFace::CjkSC);
    EXPECT_EQ(r.AssignFaces(japanese, 32, "ja")[0], FontFace::CjkJP);
    EXPECT_EQ(r.AssignFaces(TextRenderer::DecodeUtf8("繁體中文"), 32, "zh-TW")[0], FontFace::CjkTC);
    // A drawn label: the picture changes with its own language, not with the interface's.
    GameObject* go = Node("Label", &root->transform(), {0.5f, 0.5f}, {400, 100});
    Text* t = go->AddComponent<Text>();
    t->SetText("日本語");
    t->language = "ja";
    DrawList list;
    UiSystem::Get().BuildDrawList(list);
    // The count after the first build is the baseline: the hint change must leave it alone, and
    // the label's own language change must add exactly one.
    const int renders = t->RenderCount();
    r.SetLanguageHint("ko");
    UiSystem::Get().BuildDrawList(list);
    EXPECT_EQ(t->RenderCount(), renders) << "the interface language does not touch it";
    t->language = "zh-CN";
    UiSystem::Get().BuildDrawList(list);
    EXPECT_EQ(t->RenderCount(), renders + 1);
    r.SetLanguageHint("en");
}

TEST_F(TextTest, MixedScriptsFallBackCharacterByCharacter) {
    TextRenderer& r = TextRenderer::Get();
    std::u32string text = TextRenderer::DecodeUtf8("Coins: 100 金币 ไทย");
    std::vector<FontFace> faces = r.AssignFaces(text);
    EXPECT_EQ(faces[0], FontFace::Latin);
    // Counted in characters, "Coins: 100 " takes indexes 0 to 10, so 11 is the first Han
    // character. The second one and a space follow, which puts the first Thai character at 14.
    EXPECT_EQ(faces[11], FontFace::CjkSC);
    EXPECT_EQ(faces[14], FontFace::Thai);
}

TEST_F(TextTest, ThaiMarksAreShapedOntoTheirConsonant) {
    TextRenderer& r = TextRenderer::Get();
    TTF_Font* thai = r.Font(FontFace::Thai, 48, true);
    ASSERT_NE(thai, nullptr);
    // SDL_ttf returns 0 on success here and an error when it has no HarfBuzz. Without shaping, the
    // marks below would not be stacked properly.
    EXPECT_EQ(TTF_SetFontScriptName(thai, "Thai"), 0) << "SDL_ttf built without HarfBuzz";
    // A vowel mark and a tone mark stack above the consonant and take no width of their own.
    float base = r.MeasureRun(FontFace::Thai, U"ท", 48, true);
    float marked = r.MeasureRun(FontFace::Thai, U"ที่", 48, true);
    // Guards the comparison that follows, since two widths of zero would also be equal.
    EXPECT_GT(base, 10.f);
    EXPECT_NEAR(marked, base, 1.f);
    // And the marks are drawn: the marked syllable has ink higher up than the bare consonant.
    auto topInk = [](const Image& img) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.Pixels()[(size_t(y) * img.width + x) * 4 + 3] > 128) return y;
        return img.height;
    };
    RenderedText a = r.Render("ท", TextStyle{.pixelSize = 48});
    RenderedText b = r.Render("ที", TextStyle{.pixelSize = 48});
    RenderedText c = r.Render("ที่", TextStyle{.pixelSize = 48});
    ASSERT_TRUE(a.image && b.image && c.image);
    // The margin demands a real step up: if the bare consonant starts at row 20, the marked one
    // must start at row 15 or higher, which a pixel of antialiasing cannot fake.
    EXPECT_LT(topInk(*b.image), topInk(*a.image) - 4);
    // The tone mark stacks above the upper vowel instead of hiding on top of it.
    EXPECT_LT(topInk(*c.image), topInk(*b.image) - 4);
}

TEST_F(TextTest, ThaiBreaksBetweenWordsWithoutSpaces) {
    TextRenderer& r = TextRenderer::Get();
    // "แตะรถบัสเพื่อจอดรถ" = แตะ|รถ|บัส|เพื่อ|จอด|รถ
    std::u32string text = TextRenderer::DecodeUtf8("แตะรถบัสเพื่อจอดรถ");
    std::vector<bool> allowed = r.BreakOpportunities(text);
    std::vector<size_t> after;
    // allowed[i] speaks of the place after character i, so i + 1 is where the next word starts.
    // The words have 3, 2, 3, 5, 3 and 2 characters, which gives 3, 5, 8, 13 and 16. The end of
    // the text is left out because no word follows it.
    for (size_t i = 0; i + 1 < allowed.size(); ++i)
        if (allowed[i]) after.push_back(i + 1);
    std::vector<size_t> expected{3, 5, 8, 13, 16};
    EXPECT_EQ(after, expected);
}

TEST_F(TextTest, LatinBreaksAtSpacesAndCjkBetweenCharacters) {
    TextRenderer& r = TextRenderer::Get();
    std::vector<bool> latin = r.BreakOpportunities(U"Tap a bus");
    // Index 3 is the space, so the break comes after it and the space stays with the line it ends.
    // Index 1 lies inside "Tap".
    EXPECT_TRUE(latin[3]);
    EXPECT_FALSE(latin[1]);
    std::vector<bool> cjk = r.BreakOpportunities(U"点击巴士。");
    EXPECT_TRUE(cjk[0]);
    EXPECT_TRUE(cjk[2]);
    EXPECT_FALSE(cjk[3]);  // no break before the full stop
    std::vector<bool> must;
    r.BreakOpportunities(U"One\nTwo", &must);
    // The forced break is marked on the line feed itself, index 3, not on the last letter before
    // it.
    EXPECT_TRUE(must[3]);
}

TEST_F(TextTest, WrapsAtWordsAndCutsWordsLongerThanALine) {
    TextRenderer& r = TextRenderer::Get();
    TextLayout l = r.Layout("Tap a bus to park it", TextStyle{.pixelSize = 40, .maxWidth = 200.f});
    ASSERT_GE(l.lines.size(), 2u);
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, 200.5f);
    TextLayout cut =
        r.Layout("Supercalifragilistic", TextStyle{.pixelSize = 40, .maxWidth = 120.f});
    EXPECT_GE(cut.lines.size(), 3u);
    // Cutting inside a word counts as not fitting although the pieces are laid out and no height
    // limit is given.
    EXPECT_FALSE(cut.fits);
    TextLayout feed = r.Layout("One\nTwo", TextStyle{.pixelSize = 40});
    EXPECT_EQ(feed.lines.size(), 2u);
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    TextRenderer& r = TextRenderer::Get();
    TextStyle style{.pixelSize = 120,
                    .maxWidth = 300.f,
                    .maxHeight = 100.f,
                    .bestFit = true,
                    .minPixelSize = 10};
    TextLayout l = r.Layout("Level Complete", style);
    EXPECT_TRUE(l.fits);
    EXPECT_LT(l.pixelSize, 120);
    EXPECT_LE(l.height, 100.5f);
    // One pixel larger would not fit.
    style.pixelSize = l.pixelSize + 1;
    // Best fit must be off here, or the layout would shrink the text again and report that it
    // fits.
    style.bestFit = false;
    EXPECT_FALSE(r.Layout("Level Complete", style).fits);
}

TEST_F(TextTest, LabelRendersAgainOnlyWhenSomethingThatShowsChanges) {
    GameObject* go = Node("label", &root->transform(), {0.5f, 0.5f}, {600, 120});
    Text* t = go->AddComponent<Text>();
    t->SetText("LEVEL 1");
    DrawList list;
    UiSystem::Get().BuildDrawList(list);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(t->RenderCount(), 1);
    UiSystem::Get().BuildDrawList(list);
    t->SetText("LEVEL 1");  // same text
    // Only alpha changes here, and it travels in the quad's colour, as the check of 0.5 below
    // shows. The scale likewise leaves the finished picture as it is.
    t->color.a = 0.5f;      // fading is the quad's business
    go->transform().SetLocalScale({0.5f, 0.5f, 1.f});
    UiSystem::Get().BuildDrawList(list);
    EXPECT_EQ(t->RenderCount(), 1);
    EXPECT_FLOAT_EQ(list.quads[0].color.a, 0.5f);
    t->SetText("LEVEL 2");
    UiSystem::Get().BuildDrawList(list);
    EXPECT_EQ(t->RenderCount(), 2);
    // Red, green and blue are part of the picture, unlike alpha, which keeps its 0.5 here. The
    // extra render therefore comes from the hue alone.
    t->color = {1.f, 0.f, 0.f, 0.5f};
    UiSystem::Get().BuildDrawList(list);
    EXPECT_EQ(t->RenderCount(), 3);
    t->SetText("");
    UiSystem::Get().BuildDrawList(list);
    // An empty label adds no quad. The list held one quad before, so this also shows that each
    // build starts the list afresh.
    EXPECT_EQ(list.Size(), 0u);
}

// A label that is laid out but never drawn (a headless run) costs no rasterising: the picture
// is sized at once and gets its pixels when something first reads them.
TEST_F(TextTest, LabelPixelsAreDrawnOnlyWhenFirstRead) {
    GameObject* go = Node("label", &root->transform(), {0.5f, 0.5f}, {600, 120});
    Text* t = go->AddComponent<Text>();
    t->SetText("Level 7");
    t->effect = TextEffect::Outline;
    t->effectColor = {0.f, 0.f, 0.f, 1.f};
    DrawList list;
    UiSystem::Get().BuildDrawList(list);
    ASSERT_NE(t->Rendered(), nullptr);
    const Image& img = *t->Rendered();
    EXPECT_TRUE(img.PixelsPending());
    EXPECT_TRUE(img.pixels.empty());
    ASSERT_FALSE(img.Empty());
    // Pixels() is the first read and fills the buffer through a const reference. The checks on
    // pixels above must come before it, since afterwards nothing is pending.
    const std::vector<uint8_t>& pixels = img.Pixels();
    ASSERT_EQ(pixels.size(), size_t(img.width) * img.height * 4);
    EXPECT_FALSE(img.PixelsPending());
    int ink = 0, outline = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Soft edge pixels are skipped so that only solid ones count. Red alone tells white from
        // black, and the blends from 60 to 200 between letter and rim count as neither.
        if (pixels[i + 3] < 200) continue;
        ink += pixels[i] > 200;     // the white letters
        outline += pixels[i] < 60;  // the dark rim round them
    }
    EXPECT_GT(ink, 100);
    EXPECT_GT(outline, 100);
}

// Each font file is read once however many sizes, outlines and faces are opened from it (the
// four CJK faces share one collection), and the Thai dictionary loads with the first Thai text.
TEST_F(TextTest, FontFilesAndTheThaiDictionaryLoadOnFirstNeedOnly) {
    TextRenderer& r = TextRenderer::Get();
    r.DropCaches();
    EXPECT_FALSE(r.ThaiDictionaryLoaded());
    // Taken as a baseline because the count keeps growing over the whole run and DropCaches does
    // not reset it.
    const int before = r.FontFileOpenCount();
    for (int px : {18, 33, 48, 61}) {
        ASSERT_NE(r.Font(FontFace::Latin, px, true), nullptr);
        ASSERT_NE(r.Font(FontFace::Latin, px, true, 3), nullptr);
    }
    for (FontFace cjk : {FontFace::CjkSC, FontFace::CjkTC, FontFace::CjkJP, FontFace::CjkKR})
        ASSERT_NE(r.Font(cjk, 40, true), nullptr);
    // Two files at most: one for Latin and one collection for the four CJK faces. It can be fewer,
    // because a file read by an earlier test stays mapped.
    EXPECT_LE(r.FontFileOpenCount() - before, 2);
    r.DropCaches();
    const int reopened = r.FontFileOpenCount();
    ASSERT_NE(r.Font(FontFace::Latin, 20, true), nullptr);
    EXPECT_EQ(r.FontFileOpenCount(), reopened);  // the mapping outlives the closed fonts

    TextStyle wrapped{.pixelSize = 40, .maxWidth = 300.f};
    // Latin, Han and Hangul all wrap here without the dictionary, so the load seen after the next
    // layout is due to the Thai text alone.
    r.Layout("Tap a bus to park it. 第12关完成！레벨 12 완료!", wrapped);
    EXPECT_FALSE(r.ThaiDictionaryLoaded());
    TextLayout thai = r.Layout("แตะรถบัสเพื่อจอดรถแตะรถบัสเพื่อจอดรถ", wrapped);
    EXPECT_TRUE(r.ThaiDictionaryLoaded());
    EXPECT_GT(thai.lines.size(), 1u);
}

// One face serves every size: a best fit that tries many sizes opens each face once, and a face
// moved from size to size draws exactly what a face opened at that size draws.
TEST_F(TextTest, OneOpenFaceServesEverySizeAndDrawsAsAFreshOne) {
    TextRenderer& r = TextRenderer::Get();
    const TextStyle style{.pixelSize = 37, .bold = true};
    r.DropCaches();
    const RenderedText fresh = r.Render("Parking full 12:30", style);
    // Reading the pixels now has them drawn while the face is still fresh. The copy then keeps
    // them for comparison after the caches are dropped.
    const std::vector<uint8_t> freshPixels = fresh.image->Pixels();
    r.DropCaches();
    TextStyle fit{.pixelSize = 90, .maxWidth = 120.f, .bestFit = true, .minPixelSize = 8};
    r.Layout("Tap a bus to park it", fit);
    // The sizes end at 90, so the render at 37 below has to move the open face back instead of
    // finding it already there.
    for (int px : {12, 64, 37, 90}) r.Layout("Parking full", {.pixelSize = px, .bold = true});
    EXPECT_EQ(r.OpenFontCount(), 1u);  // the bold Latin face
    const RenderedText moved = r.Render("Parking full 12:30", style);
    EXPECT_EQ(moved.image->width, fresh.image->width);
    EXPECT_EQ(moved.image->height, fresh.image->height);
    EXPECT_TRUE(moved.image->Pixels() == freshPixels);
}

TEST_F(TextTest, LabelIsPlacedByItsAlignment) {
    GameObject* go = Node("label", &root->transform(), {0.5f, 0.5f}, {800, 400});
    Text* t = go->AddComponent<Text>();
    t->SetText("Hi");
    t->alignment = TextAnchor::UpperLeft;
    DrawList list;
    UiSystem::Get().BuildDrawList(list);
    ASSERT_EQ(list.Size(), 1u);
    // The 800 by 400 rect is centred on a 1080 by 1920 screen, at 540, 960. Its left edge is 540 -
    // 400 = 140 and its upper edge 960 - 200 = 760, since y grows downwards. v[0] is the quad's
    // upper left corner.
    EXPECT_NEAR(list.quads[0].v[0].pos.x, 140.f, 0.01f);
    EXPECT_NEAR(list.quads[0].v[0].pos.y, 760.f, 0.01f);
    t->alignment = TextAnchor::LowerRight;
    UiSystem::Get().BuildDrawList(list);
    // v[2] is the opposite corner: 540 + 400 = 940 and 960 + 200 = 1160.
    EXPECT_NEAR(list.quads[0].v[2].pos.x, 940.f, 0.01f);
    EXPECT_NEAR(list.quads[0].v[2].pos.y, 1160.f, 0.01f);
}

TEST_F(TextTest, OutlineAndShadowWidenThePicture) {
    TextRenderer& r = TextRenderer::Get();
    RenderedText plain = r.Render("Coins", TextStyle{.pixelSize = 40});
    RenderedText outlined = r.Render("Coins", TextStyle{.pixelSize = 40,
                                                        .effect = TextEffect::Outline,
                                                        .effectColor = {0, 0, 0, 1},
                                                        .effectOffset = {3, 0}});
    RenderedText shadowed = r.Render("Coins", TextStyle{.pixelSize = 40,
                                                        .effect = TextEffect::Shadow,
                                                        .effectColor = {0, 0, 0, 1},
                                                        .effectOffset = {4, 4}});
    ASSERT_TRUE(plain.image && outlined.image && shadowed.image);
    // An outline of 3 grows the picture on both sides, 3 + 3 = 6, while the shadow falls to one
    // side only and adds its offset of 4 once.
    EXPECT_EQ(outlined.image->width, plain.image->width + 6);
    EXPECT_EQ(shadowed.image->height, plain.image->height + 4);
}

TEST_F(TextTest, BrokenUtf8BecomesReplacementCharacters) {
    // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that the string ends too
    // early. Each broken byte gives one U+FFFD, and the two good letters survive.
    std::u32string s = TextRenderer::DecodeUtf8(std::string("ok\xff\xc3", 4));
    EXPECT_EQ(s, std::u32string(U"ok\uFFFD\uFFFD"));
    EXPECT_EQ(TextRenderer::EncodeUtf8(U"Größe ไทย"), "Größe ไทย");
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST(TextBoundsTest, ATextLongerThanALabelHoldsIsCutAtACharacterAndLogged) {
    LogCapture log;
    Text text;
    // Each round adds three letters of two bytes, so the loop stops at 16667 * 6 = 100002 bytes,
    // the number the log line must name.
    std::string longText;
    while (longText.size() < 100000) longText += "ÄÖÜ";
    text.SetText(longText);
    EXPECT_LE(text.GetText().size(), Text::MAX_BYTES);
    // A UTF-8 character has at most four bytes, so cutting at a character boundary gives up three
    // bytes at the most.
    EXPECT_GT(text.GetText().size(), Text::MAX_BYTES - 4);
    EXPECT_EQ(longText.compare(0, text.GetText().size(), text.GetText()), 0);
    EXPECT_TRUE(log.Contains("[ui] a text of 100002 bytes is cut to 4096"));
    const unsigned version = text.Version();
    // The stored text is only the first part of longText, so this holds only if the new text is
    // cut before it is compared with the old one.
    text.SetText(longText);  // the same cut text again: nothing to re-shape
    EXPECT_EQ(text.Version(), version);
}

}  // namespace
}  // namespace engine::testing
