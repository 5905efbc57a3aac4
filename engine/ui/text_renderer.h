#pragma once
// Shapes and rasterises interface text.
//
// - Fonts: Noto Sans for Latin, Cyrillic and Vietnamese; Noto Sans Thai for Thai (it stacks
//   tone marks over upper vowels); Noto Sans CJK for Chinese, Japanese and Korean (one face per
//   language: a Han character looks different in each). Each character goes to the face of its
//   script; spaces, digits and punctuation stay with the face around them when it has them. A
//   character no face has falls back along the list, so one label can mix scripts.
// - Shaping: SDL_ttf with HarfBuzz, told the script of every run, so Thai vowel and tone marks
//   stack on their consonants and Vietnamese diacritics sit right.
// - Line breaks: the Unicode line breaking rules (libunibreak), plus word boundaries from a
//   dictionary for Thai (libthai), since Thai writes no spaces between words. A word longer
//   than a line is cut between characters.
// - Best fit: the largest whole pixel size between the minimum and the maximum that fits.
//
// Fonts are found under "fonts/" in the resource folders: subsets of the system's Noto fonts made
// at build time (tools/fontsubset) holding the characters the game can show, with the file names
// of the fonts they come from. A development build may name the folders of the full fonts as a
// fallback: a shipped font that lacks a character is then replaced by the full font of the same
// name, which draws every glyph exactly as the subset does. Without fonts, text renders as
// nothing and one error is logged; a character no font has is logged once.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/image.h"
#include "engine/ui/text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontFace { Latin = 0, Thai = 1, CjkSC = 2, CjkTC = 3, CjkJP = 4, CjkKR = 5, Count = 6 };
const char* FontFaceName(FontFace face);

struct TextStyle {
    int pixelSize = 32;
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float maxWidth = 0.f;   // pixels; 0: no wrapping
    float maxHeight = 0.f;  // pixels; used by best fit (0: no limit)
    bool bestFit = false;
    int minPixelSize = 8;
    float lineSpacing = 1.f;
    glm::vec3 color{1.f};
    TextEffect effect = TextEffect::None;
    glm::vec4 effectColor{0.f, 0.f, 0.f, 0.5f};
    glm::ivec2 effectOffset{2, 2};  // outline: x is the width; shadow: pixels right and down
    // The language the text is written in ("ja", "zh-TW"); empty: the interface language (the
    // renderer's hint).
    std::string language;
};

// One piece of a line drawn with one face.
struct TextRun {
    FontFace face = FontFace::Latin;
    std::u32string text;
    float x = 0.f;  // pixels from the line's left edge
    float width = 0.f;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    int pixelSize = 0;
    float lineHeight = 0.f;
    float ascent = 0.f;
    float width = 0.f;   // widest line
    float height = 0.f;  // all lines
    bool fits = true;    // within maxWidth and maxHeight
};

struct RenderedText {
    // Null for an empty or unrenderable text. Sized at once; its pixels are drawn on first
    // need (Image::Pixels).
    std::shared_ptr<Image> image;
    TextLayout layout;
};

class TextRenderer {
public:
    static TextRenderer& Get();
    ~TextRenderer();

    // True when the fonts were found (the first call looks for them).
    bool Available();
    // The interface language ("zh-CN", "zh-TW", "ja", "ko", ...) decides which CJK face draws Han
    // characters that no kana or hangul in the same text identifies.
    void SetLanguageHint(std::string_view language);
    unsigned LanguageVersion() const { return languageVersion; }

    // The face each character of the text is drawn with, for a text in `language` (empty: the
    // interface language). Glyph checks open a face at pixelSize when no size of it is open yet.
    std::vector<FontFace> AssignFaces(const std::u32string& text, int pixelSize = 32,
                                      std::string_view language = {});
    // Break opportunities: result[i] is true when a line may end after character i.
    // mustBreak[i] (optional) is set where the line has to end (a line feed).
    std::vector<bool> BreakOpportunities(const std::u32string& text,
                                         std::vector<bool>* mustBreak = nullptr,
                                         std::string_view language = {});
    // Lines, runs and sizes, without drawing.
    TextLayout Layout(std::string_view utf8, const TextStyle& style);
    RenderedText Render(std::string_view utf8, const TextStyle& style);

    // The opened font (cached); null when the face's file is missing. Every size is opened from
    // one mapping of the face's file.
    TTF_Font* Font(FontFace face, int pixelSize, bool bold, int outline = 0);
    bool HasGlyph(FontFace face, char32_t codepoint, int pixelSize = 32);
    // The width in pixels of a run drawn with a face.
    float MeasureRun(FontFace face, const std::u32string& text, int pixelSize, bool bold);
    // Drops every opened font (they reopen on demand).
    void CloseFonts();
    // Drops the fonts, the Thai dictionary and any full font standing in for a shipped one (a
    // phone's low-memory warning); all reload on demand, the files looked up again.
    void DropCaches();
    // Development builds: folders of the full fonts the shipped ones are cut from. A shipped font
    // that lacks a character gives way to the file of the same name found here (every face of
    // the file, both weights) until DropCaches. Empty, as in a release build: shipped fonts only.
    void SetFallbackFontFolders(std::vector<std::string> folders);
    // Whether a face draws from a full font of the fallback folders just now.
    bool UsesFallbackFont(FontFace face);
    size_t OpenFontCount() const;
    // How many font files have been read from disk (each once, whatever the sizes opened).
    int FontFileOpenCount() const;
    // Whether the Thai word dictionary has been read (only a Thai text needs it).
    bool ThaiDictionaryLoaded() const;

    static std::u32string DecodeUtf8(std::string_view utf8);
    static std::string EncodeUtf8(const std::u32string& text);

private:
    TextRenderer() = default;
    struct Impl;
    Impl& impl();
    // Finds each face's files under fonts/ (or, when absent, in the fallback folders).
    static void ResolveFontFiles(Impl& s);
    bool FaceHasGlyph(FontFace face, char32_t codepoint, int pixelSize);
    // Puts the full font in place of the shipped one the face draws from; false when there is
    // no fallback for it (a release build, or already swapped).
    bool SwapInFallbackFont(FontFace face, char32_t codepoint);
    TextLayout LayoutAtSize(const std::u32string& text, const std::vector<FontFace>& faces,
                            const std::vector<bool>& allowed, const std::vector<bool>& must,
                            const TextStyle& style, int pixelSize);
    static glm::ivec4 EffectPadding(const TextStyle& style);  // left, top, right, bottom
    void DrawLayout(Image& image, const TextLayout& layout, const TextStyle& style);
    std::unique_ptr<Impl> state;
    unsigned languageVersion = 1;
};

}  // namespace engine
