/*
 * Lays out and rasterises labels with SDL_ttf. Layout decodes UTF-8, gives each character a face,
 * finds the break points and fills lines, searching for a size under best fit; Render wraps the
 * result in a picture that DrawLayout fills later. They share one Impl with font paths, file
 * bytes, open faces and measured widths, reached through impl(), which starts the library and
 * resolves paths first. Open faces read straight from the file bytes, so those must live longer.
 * Font() may close or resize open faces, so its pointer must not be kept across other calls.
 */
#include "engine/ui/text_renderer.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <linebreak.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

// Decides the face of a character. Neutral characters follow the text before them, Inherit ones
// (combining accents) do too but never influence what comes after, and the others ask for a face
// of their own.
enum class CharClass { Neutral, Inherit, Latin, Thai, Han, Kana, Hangul };

CharClass Classify(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return CharClass::Latin;
        // Digits, spaces and ASCII punctuation exist in many fonts, so they stay with the script
        // around them instead of splitting a run.
        return CharClass::Neutral;
    }
    if (c >= 0x0300 && c <= 0x036F) return CharClass::Inherit;  // combining accents
    if (c >= 0x0E00 && c <= 0x0E7F) return CharClass::Thai;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
        (c >= 0xAC00 && c <= 0xD7AF))
        return CharClass::Hangul;
    // Must come before the Han test: the half-width kana U+FF65 to U+FF9F lie inside the range
    // U+FF00 to U+FFEF that Han claims below.
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
        (c >= 0xFF65 && c <= 0xFF9F))
        return CharClass::Kana;
    if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) ||
        (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
        (c >= 0x20000 && c <= 0x2FFFF))
        return CharClass::Han;
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0x00A0 && c <= 0x00BF) || c == 0x00D7 ||
        c == 0x00F7 || (c >= 0x20A0 && c <= 0x20CF) || (c >= 0x2190 && c <= 0x21FF))
        return CharClass::Neutral;
    // Everything not listed, Cyrillic and Greek included, is drawn with the Latin face; ScriptOf
    // tells Cyrillic apart again.
    return CharClass::Latin;
}

// Characters that may hang over the end of a line without counting towards its width. Where a line
// may break is decided elsewhere, in BreakOpportunities.
bool IsSpace(char32_t c) {
    return c == ' ' || c == 0x3000 || c == 0x00A0 || c == '\t';
}
// These end lines but are never drawn: the layout leaves them out of its runs and no glyph is
// looked up for them.
bool IsLineFeed(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

// Names come without the extension because Resources::Resolve takes it separately; FindInFolders
// needs the two joined. The index selects a face inside a collection and is 0 for a single-face
// file.
struct FaceFile {
    const char* bold;
    const char* regular;
    const char* extension;
    int index;
};

FaceFile FaceFileOf(FontFace face) {
    switch (face) {
        case FontFace::Latin:
            return {"fonts/NotoSans-Bold", "fonts/NotoSans-Regular", ".ttf", 0};
        // Noto Sans Thai rather than the looped face: the looped face of the system packages draws
        // a tone mark over an upper vowel on top of it (ที่ would read as ที).
        case FontFace::Thai:
            return {"fonts/NotoSansThai-Bold", "fonts/NotoSansThai-Regular", ".ttf", 0};
        // The CJK faces name the same two collections and differ only in the index, which must
        // match the order of the faces inside the file.
        case FontFace::CjkJP:
            return {"fonts/NotoSansCJK-Bold", "fonts/NotoSansCJK-Regular", ".ttc", 0};
        case FontFace::CjkKR:
            return {"fonts/NotoSansCJK-Bold", "fonts/NotoSansCJK-Regular", ".ttc", 1};
        case FontFace::CjkSC:
            return {"fonts/NotoSansCJK-Bold", "fonts/NotoSansCJK-Regular", ".ttc", 2};
        case FontFace::CjkTC:
            return {"fonts/NotoSansCJK-Bold", "fonts/NotoSansCJK-Regular", ".ttc", 3};
        case FontFace::Count:
            break;
    }
    return {"", "", "", 0};
}

// The four-letter script tag the shaper needs. For the Latin face the first letter decides and
// neutral characters are skipped: "5 Ж" gives Cyrl. Cyrillic is tested before Classify, which
// would call it Latin. A run of digits alone counts as Latn.
const char* ScriptOf(FontFace face, const std::u32string& run) {
    switch (face) {
        case FontFace::Thai:
            return "Thai";
        case FontFace::CjkKR:
            return "Hang";
        case FontFace::CjkJP:
        case FontFace::CjkSC:
        case FontFace::CjkTC:
            return "Hani";
        default:
            break;
    }
    for (char32_t c : run) {
        if (c >= 0x0400 && c <= 0x052F) return "Cyrl";
        if (Classify(c) == CharClass::Latin) return "Latn";
    }
    return "Latn";
}

// Paints a rendered run's coverage onto the picture in one colour ("over", straight alpha).
void BlendCoverage(Image& image, SDL_Surface* surface, int ox, int oy, const glm::vec4& color) {
    // A failed rendering arrives as a null surface and paints nothing, so callers can pass the
    // result of SDL_ttf unchecked.
    if (!surface || color.a <= 0.f) return;
    SDL_Surface* s = surface;
    SDL_Surface* converted = nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) return;
        s = converted;
    }
    SDL_LockSurface(s);
    const float cr = color.r, cg = color.g, cb = color.b;
    const uint8_t br = uint8_t(glm::clamp(cr, 0.f, 1.f) * 255.f + 0.5f);
    const uint8_t bg = uint8_t(glm::clamp(cg, 0.f, 1.f) * 255.f + 0.5f);
    const uint8_t bb = uint8_t(glm::clamp(cb, 0.f, 1.f) * 255.f + 0.5f);
    const float coverageScale = color.a / 255.f;
    for (int y = 0; y < s->h; ++y) {
        int ty = oy + y;
        // Glyphs may reach over the edge of the picture; what falls outside is dropped, row by row
        // here and pixel by pixel below.
        if (ty < 0 || ty >= image.height) continue;
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // The top byte of ARGB8888 is alpha, which holds the glyph's coverage; the surface's
            // own colour is ignored.
            uint32_t coverage = row[x] >> 24;
            if (coverage == 0) continue;
            int tx = ox + x;
            if (tx < 0 || tx >= image.width) continue;
            // Coverage 255 with a colour alpha of 0.5 gives 0.5.
            float a = float(coverage) * coverageScale;
            uint8_t* d = &image.pixels[(size_t(ty) * image.width + tx) * 4];
            if (d[3] == 0) {
                // Most of a label is drawn onto clear pixels: the colour goes in as it is.
                d[0] = br;
                d[1] = bg;
                d[2] = bb;
                d[3] = uint8_t(a * 255.f + 0.5f);
                continue;
            }
            float da = d[3] / 255.f;
            // Cannot be zero here: both the coverage and the colour's alpha are above zero, so the
            // division in mix is defined.
            float oa = a + da * (1.f - a);
            auto mix = [&](float src, uint8_t dst) {
                float v = (src * a + dst / 255.f * da * (1.f - a)) / oa;
                return uint8_t(glm::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
            };
            d[0] = mix(cr, d[0]);
            d[1] = mix(cg, d[1]);
            d[2] = mix(cb, d[2]);
            d[3] = uint8_t(oa * 255.f + 0.5f);
        }
    }
    SDL_UnlockSurface(s);
    if (converted) SDL_FreeSurface(converted);
}

}  // namespace

const char* FontFaceName(FontFace face) {
    switch (face) {
        case FontFace::Latin:
            return "Latin";
        case FontFace::Thai:
            return "Thai";
        case FontFace::CjkSC:
            return "CJK SC";
        case FontFace::CjkTC:
            return "CJK TC";
        case FontFace::CjkJP:
            return "CJK JP";
        case FontFace::CjkKR:
            return "CJK KR";
        case FontFace::Count:
            break;
    }
    return "?";
}

namespace {

// A font file's bytes, mapped once and shared by every size, outline and face opened from it
// (the four CJK faces live in one collection). Pages come in as glyphs are read, so a 20 MB
// collection costs nothing until a Han character is drawn.
class FontFile {
public:
    explicit FontFile(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* m = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                mapped = m;
                size = size_t(st.st_size);
            }
        }
        // A mapping stays valid after its descriptor is closed.
        close(fd);
        if (mapped) return;
        // No mapping (an odd file system): the bytes are read once instead.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that could not be opened or read leaves the size at 0, which callers test before
        // they hand the bytes to SDL.
        size = bytes.size();
    }
    ~FontFile() {
        if (mapped) munmap(mapped, size);
    }
    // A copy would unmap the same address a second time.
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const void* Data() const { return mapped ? mapped : static_cast<const void*>(bytes.data()); }
    size_t Size() const { return size; }

private:
    void* mapped = nullptr;
    std::vector<char> bytes;
    size_t size = 0;
};

}  // namespace

// Everything the renderer keeps between calls. It is created on first use, and the functions that
// only report or release go through state directly, so asking for a count does not start the font
// library.
struct TextRenderer::Impl {
    bool initialised = false;
    bool available = false;
    bool warnedMissing = false;
    // The Thai word dictionary (0.6 MB) is read the first time a Thai text is broken into lines.
    ThBrk* thai = nullptr;
    bool thaiTried = false;
    std::string language = "en";
    // Clearing this makes the next impl() call look the font files up again.
    bool pathsResolved = false;
    std::string paths[int(FontFace::Count)][2];  // [face][bold]
    bool fromFallback[int(FontFace::Count)] = {};
    std::vector<std::string> fallbackFolders;
    std::set<char32_t> reportedMissing;  // characters no font has, each logged once
    std::set<char32_t> fallbackLacks[int(FontFace::Count)];  // the full font has none either
    std::map<std::string, std::unique_ptr<FontFile>> files;  // by path; outlive every open font
    // One open face per (face, bold, outline) file and form, set to the size last asked for: a
    // face opened once per size kept a copy of the font's shaping tables for every size that a
    // best fit tried (0.4 MB each for the CJK faces).
    struct OpenFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    // An ordered map with the face first in the key, so FaceHasGlyph can reach all open forms of a
    // face from one lower_bound.
    std::map<std::tuple<int, bool, int>, OpenFont> fonts;
    // Shaped widths by (face, bold, size) and text; see MeasureRun.
    std::unordered_map<std::u32string, float> widths;
    int fileOpens = 0;

    // The destructor's body runs before the members are destroyed, so the fonts are closed while
    // the file bytes they read still exist.
    ~Impl() {
        for (auto& [key, open] : fonts)
            if (open.font) TTF_CloseFont(open.font);
        fonts.clear();
        if (thai) th_brk_delete(thai);
    }

    // The result stays valid as long as the Impl, since no entry is ever removed from files. A
    // file that could not be read is kept too, with size 0, and is not tried again.
    const FontFile* File(const std::string& path) {
        auto it = files.find(path);
        if (it != files.end()) return it->second.get();
        fileOpens++;
        auto file = std::make_unique<FontFile>(path);
        const FontFile* raw = file.get();
        files.emplace(path, std::move(file));
        return raw;
    }
};

TextRenderer& TextRenderer::Get() {
    static TextRenderer* instance = new TextRenderer();  // lives to the end of the process
    return *instance;
}

TextRenderer::~TextRenderer() {
    CloseFonts();
}

// Every path that needs fonts starts here. The flag is set before the work, so a library that
// fails to start is reported once and not started again; available then stays false. The path
// check runs on each call because other functions may have cleared the flag.
TextRenderer::Impl& TextRenderer::impl() {
    if (!state) state = std::make_unique<Impl>();
    Impl& s = *state;
    if (!s.initialised) {
        s.initialised = true;
        init_linebreak();
        if (!TTF_WasInit() && TTF_Init() != 0)
            Log::ErrorF("[ui] font library failed to start: {}", TTF_GetError());
    }
    if (!s.pathsResolved) ResolveFontFiles(s);
    return s;
}

namespace {

// The file of that name in the first fallback folder holding it; empty when none does.
std::string FindInFolders(const std::vector<std::string>& folders, const std::string& file) {
    // Only the last part of the name counts: fonts/NotoSans-Bold.ttf is looked for as
    // NotoSans-Bold.ttf directly in each folder.
    const std::string name = std::filesystem::path(file).filename().string();
    for (const std::string& folder : folders) {
        std::error_code ec;
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // With an error code, a folder that is missing or cannot be read counts as not holding the
        // file instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

}  // namespace

// Fills both weights of every face, first from the game's resources and then from the fallback
// folders. Open fonts and measured widths are left alone, so a caller that may change the path of
// a face in use has to drop those itself, as DropCaches does.
void TextRenderer::ResolveFontFiles(Impl& s) {
    s.pathsResolved = true;
    bool all = true;
    for (int f = 0; f < int(FontFace::Count); ++f) {
        FaceFile ff = FaceFileOf(FontFace(f));
        s.fromFallback[f] = false;
        s.paths[f][1] = Resources::Resolve(ff.bold, {ff.extension});
        s.paths[f][0] = Resources::Resolve(ff.regular, {ff.extension});
        // A development tree whose fonts were not built yet draws with the full ones.
        for (int bold = 0; bold < 2; ++bold)
            if (s.paths[f][bold].empty() && !s.fallbackFolders.empty()) {
                s.paths[f][bold] = FindInFolders(
                    s.fallbackFolders, std::string(bold ? ff.bold : ff.regular) + ff.extension);
                s.fromFallback[f] = s.fromFallback[f] || !s.paths[f][bold].empty();
            }
        // A face with one weight uses it for both. After these two lines either both paths are set
        // or both are empty, so testing one of them is enough.
        if (s.paths[f][0].empty()) s.paths[f][0] = s.paths[f][1];
        if (s.paths[f][1].empty()) s.paths[f][1] = s.paths[f][0];
        if (s.paths[f][1].empty()) all = false;
    }
    // All or nothing: a single face without a file makes Layout return no lines for any text.
    s.available = all && TTF_WasInit();
    if (!all) Log::Error("[ui] interface fonts are missing under fonts/; texts will not show");
}

void TextRenderer::SetFallbackFontFolders(std::vector<std::string> folders) {
    Impl& s = impl();
    s.fallbackFolders = std::move(folders);
    // When all fonts were found, the folders only matter later, when SwapInFallbackFont looks for
    // a missing character.
    if (!s.available) s.pathsResolved = false;  // the full fonts may fill a gap
}

bool TextRenderer::UsesFallbackFont(FontFace face) {
    return face != FontFace::Count && impl().fromFallback[int(face)];
}

// Replaces a face's files by the full ones of the same name when those have the character, and
// returns true only if it did. It refuses without fallback folders, for a face already swapped,
// and for a character the full font is known to lack. It closes fonts, so no TTF_Font pointer may
// be held across it.
bool TextRenderer::SwapInFallbackFont(FontFace face, char32_t codepoint) {
    Impl& s = impl();
    if (face == FontFace::Count || s.fallbackFolders.empty() || s.fromFallback[int(face)])
        return false;
    std::set<char32_t>& lacks = s.fallbackLacks[int(face)];
    if (lacks.count(codepoint)) return false;
    // Copies, because the loop below overwrites the entries: comparing with s.paths itself would
    // no longer match the faces that share these files once the first was replaced.
    const std::string shipped[2] = {s.paths[int(face)][0], s.paths[int(face)][1]};
    std::string full[2];
    for (int bold = 0; bold < 2; ++bold) {
        full[bold] = FindInFolders(s.fallbackFolders, shipped[bold]);
        // Both weights must exist, or bold and regular would come from different sets.
        if (full[bold].empty()) return false;
    }
    // Only for a character the full font has (Thai has no digits: the Latin face draws them).
    const FontFile* file = s.File(full[1]);
    SDL_RWops* rw =
        file->Size() > 0 ? SDL_RWFromConstMem(file->Data(), int(file->Size())) : nullptr;
    TTF_Font* probe = rw ? TTF_OpenFontIndexRW(rw, 1, 32, FaceFileOf(face).index) : nullptr;
    const bool has = probe && TTF_GlyphIsProvided32(probe, codepoint);
    if (probe) TTF_CloseFont(probe);
    if (!has) {
        // Remembered so that the next label with this character does not open the full font again.
        // Past 256 entries the character is simply probed each time.
        if (lacks.size() < 256) lacks.insert(codepoint);
        return false;
    }
    // Every face cut from the same files changes with it (the four CJK faces share a collection).
    std::string faces;
    for (int f = 0; f < int(FontFace::Count); ++f) {
        if (s.paths[f][0] != shipped[0] || s.paths[f][1] != shipped[1]) continue;
        // Fonts already open still read the old files, so they are closed here and Font() opens
        // the new ones on demand. Erasing returns the next entry, hence no increment in that
        // branch.
        for (auto it = s.fonts.begin(); it != s.fonts.end();) {
            if (std::get<0>(it->first) == f) {
                if (it->second.font) TTF_CloseFont(it->second.font);
                it = s.fonts.erase(it);
            } else {
                ++it;
            }
        }
        s.paths[f][0] = full[0];
        s.paths[f][1] = full[1];
        s.fromFallback[f] = true;
        faces += faces.empty() ? FontFaceName(FontFace(f))
                               : std::string(", ") + FontFaceName(FontFace(f));
    }
    // These widths were measured with the replaced fonts.
    s.widths.clear();
    Log::WarningF(
        "[ui] the game's font {} has no U+{:04X}; this development build draws {} from {}",
        shipped[1], uint32_t(codepoint), faces, full[1]);
    return true;
}

bool TextRenderer::Available() {
    return impl().available;
}

// The language picks the CJK face for Han characters and the line breaking rules. Raising
// languageVersion changes the key of labels that have no language of their own, so they are
// rendered again; setting the same language does nothing.
void TextRenderer::SetLanguageHint(std::string_view language) {
    Impl& s = impl();
    if (s.language == language) return;
    s.language = std::string(language);
    languageVersion++;
}

// Returns the open face for this form at the given size, or null for an invalid face or size, a
// missing path or a failure. The object is shared between sizes: asking for 48 px and then 32 px
// returns the same pointer, now at 32, so use the result before asking again.
TTF_Font* TextRenderer::Font(FontFace face, int pixelSize, bool bold, int outline) {
    Impl& s = impl();
    if (face == FontFace::Count || pixelSize <= 0) return nullptr;
    auto key = std::make_tuple(int(face), bold, outline);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) {
        Impl::OpenFont& open = it->second;
        if (open.pixelSize != pixelSize) {
            if (TTF_SetFontSize(open.font, pixelSize) != 0) {
                Log::ErrorF("[ui] cannot set font {} to {} px: {}",
                            s.paths[int(face)][bold ? 1 : 0], pixelSize, TTF_GetError());
                return nullptr;
            }
            open.pixelSize = pixelSize;
        }
        return open.font;
    }
    const std::string& path = s.paths[int(face)][bold ? 1 : 0];
    if (path.empty()) return nullptr;
    // Outlines come in a few widths; keep the number of open faces bounded all the same.
    if (s.fonts.size() >= 48) CloseFonts();
    const FontFile* file = s.File(path);
    SDL_RWops* rw =
        file->Size() > 0 ? SDL_RWFromConstMem(file->Data(), int(file->Size())) : nullptr;
    // The 1 lets SDL_ttf free the stream together with the font; the bytes behind it still belong
    // to the FontFile.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, FaceFileOf(face).index) : nullptr;
    if (!font) {
        Log::ErrorF("[ui] cannot open font {}: {}", path, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    // Set once at opening. The outline is part of the key, so plain text never meets a face with
    // an outline set.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    s.fonts[key] = Impl::OpenFont{font, pixelSize};
    return font;
}

// Leaves file bytes and measured widths in place: reopening a font reads no file again, and the
// widths stay right because the paths have not changed.
void TextRenderer::CloseFonts() {
    if (!state) return;
    for (auto& [key, open] : state->fonts)
        if (open.font) TTF_CloseFont(open.font);
    state->fonts.clear();
}

// Releases fonts, dictionary and widths, and has the paths looked up again on next use. The file
// bytes stay, as do the language and the fallback folders. Clearing thaiTried lets the dictionary
// load again when Thai text next appears.
void TextRenderer::DropCaches() {
    CloseFonts();
    if (!state) return;
    // impl() is not used here, as it would resolve the paths at once.
    if (state->thai) th_brk_delete(state->thai);
    state->thai = nullptr;
    state->thaiTried = false;
    state->widths.clear();
    state->pathsResolved = false;
}

size_t TextRenderer::OpenFontCount() const {
    return state ? state->fonts.size() : 0;
}

int TextRenderer::FontFileOpenCount() const {
    return state ? state->fileOpens : 0;
}

bool TextRenderer::ThaiDictionaryLoaded() const {
    return state && state->thai;
}

bool TextRenderer::HasGlyph(FontFace face, char32_t codepoint, int pixelSize) {
    // Asked a second time after a swap because the face now comes from another file.
    if (FaceHasGlyph(face, codepoint, pixelSize)) return true;
    // A development build swaps in the full font; the shipped one stays as it is otherwise.
    return SwapInFallbackFont(face, codepoint) && FaceHasGlyph(face, codepoint, pixelSize);
}

bool TextRenderer::FaceHasGlyph(FontFace face, char32_t codepoint, int pixelSize) {
    // Whether a face has a glyph does not depend on the size: any size already open will do.
    TTF_Font* font = nullptr;
    if (state && face != FontFace::Count) {
        // The smallest possible key of this face, so the walk covers its open forms and stops at
        // the next face. Outlined forms are passed over; either weight answers for both.
        for (auto it = state->fonts.lower_bound({int(face), false, 0});
             it != state->fonts.end() && std::get<0>(it->first) == int(face); ++it)
            if (it->second.font && std::get<2>(it->first) == 0) {
                font = it->second.font;
                break;
            }
    }
    if (!font) font = Font(face, pixelSize > 0 ? pixelSize : 32, true);
    return font && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

// Bad input never stops the decoding: a byte that starts no valid sequence becomes U+FFFD and
// decoding resumes at the very next byte. C3 41 thus gives U+FFFD and then A, while C3 A9 gives (3
// << 6) | 0x29 = U+00E9.
std::u32string TextRenderer::DecodeUtf8(std::string_view s) {
    std::u32string out;
    // Each character uses at least one byte, so this is always enough room.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above U+10FFFF are not characters and are replaced as well.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The reverse of DecodeUtf8, whose output is already in range; values are not checked here. U+0E17
// becomes E0 B8 97.
std::string TextRenderer::EncodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Returns one face per character. Han characters are shared between languages, so a single CJK
// face is chosen for the whole text: kana decide for Japanese, then hangul for Korean, then the
// language, and Simplified Chinese is the default. A text with both kana and Han characters is
// drawn with the Japanese face even under zh-TW.
std::vector<FontFace> TextRenderer::AssignFaces(const std::u32string& text, int pixelSize,
                                                std::string_view textLanguage) {
    Impl& s = impl();
    const std::string_view language = textLanguage.empty() ? s.language : textLanguage;
    bool kana = false, hangul = false;
    for (char32_t c : text) {
        CharClass k = Classify(c);
        kana |= k == CharClass::Kana;
        hangul |= k == CharClass::Hangul;
    }
    FontFace cjk = FontFace::CjkSC;
    if (kana)
        cjk = FontFace::CjkJP;
    else if (hangul)
        cjk = FontFace::CjkKR;
    else if (language == "ja" || language.starts_with("ja-"))
        cjk = FontFace::CjkJP;
    else if (language == "ko" || language.starts_with("ko-"))
        cjk = FontFace::CjkKR;
    else if (language == "zh-TW" || language == "zh-HK" || language == "zh-Hant")
        cjk = FontFace::CjkTC;

    auto preferred = [&](CharClass k) {
        switch (k) {
            case CharClass::Thai:
                return FontFace::Thai;
            case CharClass::Han:
            case CharClass::Kana:
            case CharClass::Hangul:
                return cjk;
            default:
                return FontFace::Latin;
        }
    };
    std::vector<FontFace> faces(text.size(), FontFace::Latin);
    // Neutral characters at the start take the face of the first strong character.
    FontFace current = FontFace::Latin;
    for (char32_t c : text) {
        CharClass k = Classify(c);
        if (k != CharClass::Neutral && k != CharClass::Inherit) {
            current = preferred(k);
            break;
        }
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        CharClass k = Classify(c);
        FontFace want =
            (k == CharClass::Neutral || k == CharClass::Inherit) ? current : preferred(k);
        // Line feeds and tabs are exempt: a font without a glyph for them must not change the face
        // or cause a log entry.
        if (!IsLineFeed(c) && c != '\t' && !HasGlyph(want, c, pixelSize)) {
            // The Latin face is tried first, then the text's CJK face, then Thai. If none has the
            // character, it stays with its first choice.
            const FontFace order[] = {FontFace::Latin, cjk, FontFace::Thai};
            bool found = false;
            for (FontFace f : order)
                if (f != want && HasGlyph(f, c, pixelSize)) {
                    want = f;
                    found = true;
                    break;
                }
            // Once per character, and a bounded number of them: a text from outside must not
            // fill the log.
            if (!found && s.available && c >= 0x20 && s.reportedMissing.size() < 64 &&
                s.reportedMissing.insert(c).second)
                Log::ErrorF(
                    "[ui] no font of the game has U+{:04X} (\"{}\"); it will not show right",
                    uint32_t(c), EncodeUtf8(std::u32string(1, c)));
        }
        faces[i] = want;
        // A neutral character moved to another face takes the following neutrals along: after Thai
        // letters, a digit that the Thai face lacks goes to Latin, and the punctuation behind it
        // stays there until the next Thai letter. An accent that had to move does not do this.
        if (k != CharClass::Inherit) current = want;
    }
    return faces;
}

// Entry i of the result says whether a line may end after character i; mustBreak marks where it
// has to. A forced break is also an allowed one, which LayoutAtSize relies on, since it only looks
// at forced breaks where a segment ends.
std::vector<bool> TextRenderer::BreakOpportunities(const std::u32string& text,
                                                   std::vector<bool>* mustBreak,
                                                   std::string_view textLanguage) {
    Impl& s = impl();
    const std::string language(textLanguage.empty() ? std::string_view(s.language) : textLanguage);
    size_t n = text.size();
    std::vector<bool> allowed(n, false);
    if (mustBreak) mustBreak->assign(n, false);
    if (n == 0) return allowed;
    std::vector<utf32_t> u(text.begin(), text.end());
    std::vector<char> brks(n);
    set_linebreaks_utf32(u.data(), n, language.c_str(), brks.data());
    for (size_t i = 0; i < n; ++i) {
        // A forced break on the last character is left out because the text ends there anyway.
        if (brks[i] == LINEBREAK_MUSTBREAK && i + 1 < n) {
            allowed[i] = true;
            if (mustBreak) (*mustBreak)[i] = true;
        } else if (brks[i] == LINEBREAK_ALLOWBREAK) {
            allowed[i] = true;
        }
    }
    // Thai: the line breaking rules leave runs of Thai to a dictionary.
    size_t i = 0;
    while (i < n) {
        if (Classify(text[i]) != CharClass::Thai) {
            ++i;
            continue;
        }
        if (!s.thaiTried) {
            s.thaiTried = true;
            s.thai = th_brk_new(nullptr);
            if (!s.thai)
                Log::Error(
                    "[ui] the Thai word dictionary did not load; Thai lines break only at spaces");
        }
        // Without the dictionary, the breaks found by the general rules stand.
        if (!s.thai) break;
        size_t j = i;
        while (j < n && Classify(text[j]) == CharClass::Thai) ++j;
        std::vector<thwchar_t> run(text.begin() + i, text.begin() + j);
        // The Thai library expects a string ending in zero.
        run.push_back(0);
        std::vector<int> pos(j - i + 1);
        int count = th_brk_wc_find_breaks(s.thai, run.data(), pos.data(), pos.size());
        for (int k = 0; k < count; ++k) {
            // The library counts from the start of the run and names the character after the
            // break, while allowed names the one before it. In a run starting at 4, position 3
            // means before character 7, so allowed[6] is set. Breaks at the edges of the run are
            // left to the general rules.
            size_t before = i + size_t(pos[k]);  // a break before this character
            if (before > i && before < j) allowed[before - 1] = true;
        }
        i = j;
    }
    return allowed;
}

// Width in pixels of a text drawn with one face, or 0 for an empty text or a failure. Failures are
// not remembered, so a later call measures again.
float TextRenderer::MeasureRun(FontFace face, const std::u32string& text, int pixelSize,
                               bool bold) {
    if (text.empty()) return 0.f;
    // Wrapping measures each word with and without its trailing space and again as part of its
    // line, and a label is laid out again whenever it changes: shaping a piece once is enough.
    Impl& s = impl();
    std::u32string key;
    key.reserve(text.size() + 1);
    // The first element packs face, weight and size (the low 23 bits), followed by the text
    // itself, so the same word at 47 and 48 px has two entries.
    key.push_back(char32_t((int(face) << 24) | (bold ? 1 << 23 : 0) | (pixelSize & 0x7FFFFF)));
    key += text;
    if (auto it = s.widths.find(key); it != s.widths.end()) return it->second;
    TTF_Font* font = Font(face, pixelSize, bold);
    if (!font) return 0.f;
    // The font object is shared, so the script may be left over from another run. DrawLayout sets
    // the same one, which keeps drawn and measured widths equal.
    TTF_SetFontScriptName(font, ScriptOf(face, text));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, EncodeUtf8(text).c_str(), &w, &h) != 0) return 0.f;
    if (s.widths.size() >= 8192) s.widths.clear();  // bounded: languages and sizes come and go
    s.widths.emplace(std::move(key), float(w));
    return float(w);
}

// Lays the text out at one size. First it fills lines greedily with segments, the stretches
// between allowed breaks; then it cuts each line into runs of one face and takes the line metrics.
// The vectors faces, allowed and must need one entry per character.
TextLayout TextRenderer::LayoutAtSize(const std::u32string& text,
                                      const std::vector<FontFace>& faces,
                                      const std::vector<bool>& allowed,
                                      const std::vector<bool>& must, const TextStyle& style,
                                      int px) {
    TextLayout layout;
    layout.pixelSize = px;
    size_t n = text.size();
    // Width of [a, b) drawn face by face, line feeds left out.
    auto measure = [&](size_t a, size_t b) {
        float w = 0.f;
        size_t i = a;
        while (i < b) {
            size_t j = i;
            std::u32string piece;
            // Shaping works on one font at a time, so the text is split where the face changes.
            while (j < b && faces[j] == faces[i]) {
                if (!IsLineFeed(text[j])) piece.push_back(text[j]);
                ++j;
            }
            w += MeasureRun(faces[i], piece, px, style.bold);
            i = j;
        }
        return w;
    };
    auto trimEnd = [&](size_t a, size_t b) {
        while (b > a && (IsSpace(text[b - 1]) || IsLineFeed(text[b - 1]))) --b;
        return b;
    };

    // Lines as index ranges.
    std::vector<std::pair<size_t, size_t>> ranges;
    bool cut = false;
    float maxW = style.maxWidth;
    size_t lineStart = 0;
    float lineWidth = 0.f;
    size_t segStart = 0;
    for (size_t i = 0; i < n; ++i) {
        // Continues until a segment is complete; the last character completes one even without an
        // allowed break.
        if (!allowed[i] && i + 1 != n) continue;
        size_t segEnd = i + 1;
        if (maxW > 0.f) {
            // The test leaves out trailing spaces, but lineWidth includes them, since the next
            // word follows them. With a limit of 100, a first word of 40 plus a space of 5 leaves
            // room for a word of exactly 55.
            float segW = measure(segStart, trimEnd(segStart, segEnd));
            // The first condition asks that the line already holds something, so a long first word
            // does not leave an empty line above it.
            if (lineStart < segStart && lineWidth + segW > maxW) {
                ranges.push_back({lineStart, segStart});
                lineStart = segStart;
                lineWidth = 0.f;
            }
            if (lineStart == segStart && segW > maxW) {
                // A word longer than the line: cut it between characters.
                size_t c = segStart;
                while (c + 1 < segEnd && measure(c, trimEnd(c, segEnd)) > maxW) {
                    // Takes at least one character even when it alone is too wide, or the loop
                    // would never advance. Ten characters of 30 px at a limit of 100 give three
                    // lines of three, and the tenth begins a line that later words may join.
                    size_t k = c + 1;
                    while (k < segEnd && measure(c, k + 1) <= maxW) ++k;
                    ranges.push_back({c, k});
                    // Makes fits false, so best fit prefers a smaller size over a split word.
                    cut = true;
                    c = k;
                }
                lineStart = c;
                lineWidth = measure(c, segEnd);
            } else {
                lineWidth += measure(segStart, segEnd);
            }
        }
        // Forced breaks count even for a line without characters: "a\n\nb" gives three lines, the
        // middle one with no runs but its full height.
        if (must[i]) {
            ranges.push_back({lineStart, segEnd});
            lineStart = segEnd;
            lineWidth = 0.f;
        }
        segStart = segEnd;
    }
    // Takes what follows the last break; an empty text gets one empty line, so the line count
    // below is at least 1.
    if (lineStart < n || ranges.empty()) ranges.push_back({lineStart, n});

    float ascent = 0.f, lineSkip = 0.f;
    for (auto [a, b] : ranges) {
        TextLine line;
        size_t e = trimEnd(a, b);
        size_t i = a;
        while (i < e) {
            size_t j = i;
            TextRun run;
            run.face = faces[i];
            while (j < e && faces[j] == faces[i]) {
                if (!IsLineFeed(text[j])) run.text.push_back(text[j]);
                ++j;
            }
            if (!run.text.empty()) {
                run.x = line.width;
                // Measured again as a whole run, because shaped letters side by side can differ
                // from the sum of the segments. The fit test uses this width.
                run.width = MeasureRun(run.face, run.text, px, style.bold);
                line.width += run.width;
                if (TTF_Font* f = Font(run.face, px, style.bold)) {
                    // The largest values over all faces used in the text, so every line has the
                    // same height and baseline even when only one of them mixes scripts.
                    ascent = std::max(ascent, float(TTF_FontAscent(f)));
                    lineSkip = std::max(lineSkip, float(TTF_FontLineSkip(f)));
                }
                line.runs.push_back(std::move(run));
            }
            i = j;
        }
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    // No runs at all, as in a text of line feeds: the Latin face supplies the height.
    if (lineSkip <= 0.f) {
        if (TTF_Font* f = Font(FontFace::Latin, px, style.bold)) {
            ascent = float(TTF_FontAscent(f));
            lineSkip = float(TTF_FontLineSkip(f));
        }
    }
    layout.ascent = ascent;
    layout.lineHeight = lineSkip * style.lineSpacing;
    // Spacing applies between lines only. Three lines with a skip of 60 and a spacing of 1.5 are 2
    // × 90 + 60 = 240 high.
    layout.height = float(layout.lines.size() - 1) * layout.lineHeight + lineSkip;
    // A limit of 0 or less means no limit; half a pixel is allowed for rounding.
    layout.fits = !cut && (style.maxWidth <= 0.f || layout.width <= style.maxWidth + 0.5f) &&
                  (style.maxHeight <= 0.f || layout.height <= style.maxHeight + 0.5f);
    return layout;
}

// Faces and break points do not depend on the size, so they are found once and reused for every
// size tried. Without usable fonts the layout has no lines, and Render then returns no picture.
TextLayout TextRenderer::Layout(std::string_view utf8, const TextStyle& style) {
    TextLayout empty;
    if (!Available()) return empty;
    std::u32string text = DecodeUtf8(utf8);
    // Glyph checks use the size the text is drawn at first, so they open no face of their own.
    std::vector<FontFace> faces = AssignFaces(text, std::max(1, style.pixelSize), style.language);
    std::vector<bool> must;
    std::vector<bool> allowed = BreakOpportunities(text, &must, style.language);
    if (style.maxWidth <= 0.f) allowed = must;  // no wrapping: only line feeds end a line
    int top = std::max(1, style.pixelSize);
    if (!style.bestFit) return LayoutAtSize(text, faces, allowed, must, style, top);
    TextLayout best = LayoutAtSize(text, faces, allowed, must, style, top);
    if (best.fits) return best;
    // Binary search in which lo always fits and everything above hi does not. It assumes that a
    // text which fits at one size also fits at smaller ones.
    int lo = std::clamp(style.minPixelSize, 1, top), hi = top - 1;
    TextLayout smallest = LayoutAtSize(text, faces, allowed, must, style, lo);
    // Even the smallest size overflows: it is returned all the same, with fits false.
    if (!smallest.fits) return smallest;
    best = smallest;
    while (lo < hi) {
        // Rounded up, so that lo moves when hi is one above it. From 16 to 47 the first try is 32;
        // if it fits, the next is 40.
        int mid = (lo + hi + 1) / 2;
        TextLayout l = LayoutAtSize(text, faces, allowed, must, style, mid);
        if (l.fits) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

RenderedText TextRenderer::Render(std::string_view utf8, const TextStyle& style) {
    RenderedText out;
    out.layout = Layout(utf8, style);
    const TextLayout& layout = out.layout;
    // Also covers texts of only spaces or line feeds, which have lines but no width.
    if (layout.lines.empty() || layout.width <= 0.f) return out;
    const glm::ivec4 pad = EffectPadding(style);
    auto image = std::make_shared<Image>();
    image->width = int(std::ceil(layout.width)) + pad.x + pad.z;
    image->height = int(std::ceil(layout.height)) + pad.y + pad.w;
    image->id = Image::NextId();
    image->version = 1;
    // The coverage is drawn when the picture is first drawn or read: a label laid out but never
    // shown (a headless run, a window closed before its first frame) costs no rasterising.
    image->makePixels = [this, layout = out.layout, style](Image& self) {
        // The picture holds its own copies of layout and style, as it may be drawn long after
        // Render returned. The renderer itself must still exist then, which the instance from
        // Get() does.
        DrawLayout(self, layout, style);
    };
    out.image = std::move(image);
    return out;
}

// Extra pixels on the left, top, right and bottom. An outline of 3 needs 3 on every side; a shadow
// offset of (3, 4), with y down, needs only 3 on the right and 4 below.
glm::ivec4 TextRenderer::EffectPadding(const TextStyle& style) {
    int outline = style.effect == TextEffect::Outline ? std::max(0, style.effectOffset.x) : 0;
    glm::ivec2 shadow = style.effect == TextEffect::Shadow ? style.effectOffset : glm::ivec2(0);
    return {outline + std::max(0, -shadow.x), outline + std::max(0, -shadow.y),
            outline + std::max(0, shadow.x), outline + std::max(0, shadow.y)};
}

void TextRenderer::DrawLayout(Image& image, const TextLayout& layout, const TextStyle& style) {
    image.pixels.assign(size_t(image.width) * image.height * 4, 0);
    int px = layout.pixelSize;
    int outline = style.effect == TextEffect::Outline ? std::max(0, style.effectOffset.x) : 0;
    glm::ivec2 shadow = style.effect == TextEffect::Shadow ? style.effectOffset : glm::ivec2(0);
    const glm::ivec4 pad = EffectPadding(style);
    const int padL = pad.x, padT = pad.y;
    float alignFactor = float(int(style.alignment) % 3) * 0.5f;
    const SDL_Color white{255, 255, 255, 255};
    // The effect of all lines is painted before any text, so the outline or shadow of one run
    // never covers the letters of its neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        bool effectPass = pass == 0;
        if (effectPass && style.effect == TextEffect::None) continue;
        for (size_t li = 0; li < layout.lines.size(); ++li) {
            const TextLine& line = layout.lines[li];
            // Lines are aligned within the widest line; the place of the whole block in the
            // label's rect is chosen by Text::Populate.
            float lineX = float(padL) + (layout.width - line.width) * alignFactor;
            float lineTop = float(padT) + float(li) * layout.lineHeight;
            for (const TextRun& run : line.runs) {
                TTF_Font* font = Font(run.face, px, style.bold);
                if (!font) continue;
                int x = int(std::lround(lineX + run.x));
                // Puts every face on the common baseline: with a layout ascent of 50, a face whose
                // own ascent is 40 starts 10 px lower.
                int y = int(std::lround(lineTop + layout.ascent - float(TTF_FontAscent(font))));
                std::string utf = EncodeUtf8(run.text);
                const char* script = ScriptOf(run.face, run.text);
                if (effectPass && outline > 0) {
                    // This call may close the plain font, which is therefore not used again in
                    // this branch.
                    TTF_Font* of = Font(run.face, px, style.bold, outline);
                    if (!of) continue;
                    TTF_SetFontScriptName(of, script);
                    SDL_Surface* s = TTF_RenderUTF8_Blended(of, utf.c_str(), white);
                    // An outlined surface is larger by the outline on each side, so it starts that
                    // much further up and left to stay centred on the letters.
                    BlendCoverage(image, s, x - outline, y - outline, style.effectColor);
                    if (s) SDL_FreeSurface(s);
                    continue;
                }
                TTF_SetFontScriptName(font, script);
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf.c_str(), white);
                if (effectPass)
                    BlendCoverage(image, s, x + shadow.x, y + shadow.y, style.effectColor);
                else
                    BlendCoverage(image, s, x, y, glm::vec4(style.color, 1.f));
                if (s) SDL_FreeSurface(s);
            }
        }
    }
}

}  // namespace engine
