#include "tools/fontsubset/shown_characters.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/ui/text_renderer.h"
#include "game/services/language_mgr.h"

namespace kerbside::fontsubset {
namespace {

namespace fs = std::filesystem;

// Far beyond any content of ours: a bigger file is a mistake, not text to read.
constexpr uintmax_t kMaxFileBytes = 16u << 20;

bool ReadFile(const fs::path& path, std::string& out) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void AddText(std::set<char32_t>& characters, std::string_view utf8) {
    for (char32_t c : engine::TextRenderer::DecodeUtf8(utf8))
        if (c >= 0x20 && c != 0xFFFD) characters.insert(c);
}

// Every "text" string of a template, at any depth (a Text component's text).
void AddTemplateTexts(const nlohmann::json& node, ShownCharacters& out, int depth = 0) {
    if (depth > 256) return;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "text" && it->is_string()) {
                AddText(out.characters, it->get_ref<const std::string&>());
                out.templateTexts++;
            } else {
                AddTemplateTexts(*it, out, depth + 1);
            }
        }
    } else if (node.is_array()) {
        for (const nlohmann::json& child : node) AddTemplateTexts(child, out, depth + 1);
    }
}

void AddRange(std::set<char32_t>& characters, char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) characters.insert(c);
}

}  // namespace

void AddMargin(std::set<char32_t>& characters) {
    AddRange(characters, 0x0020, 0x007E);  // ASCII: digits, format characters, Latin letters
    AddRange(characters, 0x00A0, 0x00FF);  // Latin-1: « » ¡ ¿ £ ¥ ° and the Western accents
    AddRange(characters, 0x0100, 0x017F);  // Latin Extended-A: Turkish ğ ı ş, Œ œ
    AddRange(characters, 0x01A0, 0x01B0);  // Vietnamese Ơ ơ Ư ư (and their neighbours)
    AddRange(characters, 0x0300, 0x0303);  // combining grave, acute, circumflex, tilde
    characters.insert(0x0309);             // combining hook above
    characters.insert(0x0323);             // combining dot below
    AddRange(characters, 0x0400, 0x045F);  // Cyrillic: Russian with Ё ё
    AddRange(characters, 0x0E01, 0x0E5B);  // Thai
    AddRange(characters, 0x1EA0, 0x1EF9);  // Vietnamese letters with two marks
    AddRange(characters, 0x2010, 0x2027);  // dashes, quotation marks, bullet, ellipsis
    AddRange(characters, 0x2030, 0x203A);  // per mille, primes, single guillemets
    AddRange(characters, 0x20A0, 0x20BF);  // currency signs: € ₩ ₫ ₺ ₽ ₹ ...
    AddRange(characters, 0x2190, 0x2193);  // arrows
    characters.insert(0x2122);             // ™
    characters.insert(0x00D7);             // ×
    AddRange(characters, 0x3000, 0x303F);  // CJK punctuation: 、 。 「 」 【 】
    AddRange(characters, 0x3041, 0x3096);  // hiragana
    AddRange(characters, 0x3099, 0x30FF);  // katakana, the sound marks, ー
    AddRange(characters, 0xFF01, 0xFF5E);  // full-width forms: ！ ？ （ ） ０-９
    AddRange(characters, 0xFFE0, 0xFFE6);  // full-width currency signs
}

ShownCharacters GatherShownCharacters(const std::string& resourceRoot) {
    ShownCharacters out;
    const fs::path root(resourceRoot);
    std::string table;
    if (!ReadFile(root / "refdata" / "language.tsv", table)) {
        out.error = "cannot read " + (root / "refdata" / "language.tsv").string();
        return out;
    }
    // Every character of the table: the cells of every language, the keys and the header (a
    // superset of what can show, and it needs no reading of the columns).
    const size_t before = out.characters.size();
    AddText(out.characters, table);
    out.tableCells = int(out.characters.size() - before);

    for (const char* folder : {"ui", "Prefab"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            std::string text;
            if (!ReadFile(it->path(), text)) {
                out.error = "cannot read " + it->path().string();
                return out;
            }
            nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
            if (parsed.is_discarded()) {
                out.error = it->path().string() + " is not JSON";
                return out;
            }
            AddTemplateTexts(parsed, out);
        }
    }

    // The language list shows each language by its own name, whatever the interface language.
    for (const auto& [language, name] : LanguageMgr::OfferedLanguages())
        AddText(out.characters, name);
    AddMargin(out.characters);
    return out;
}

}  // namespace kerbside::fontsubset
