/*
 * Loads the interface texts and turns a key into the text for the current language. GetValue finds
 * the row in cacheMap, lets TextFor pick the cell, expands written line breaks and falls back to
 * the key; GetValueParam then fills in the arguments. A key without a row is not logged here,
 * since the key itself serves as the text.
 */
#include "game/data/ref_language.h"

#include "game/base/current_language.h"
#include "game/data/content_limits.h"

namespace kerbside {

void RefLanguage::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    // Read with no limit passed, unlike the translations, so that the size test below sees the
    // full length.
    key = GetString("Key");
    // A cut key would no longer match the text it stands for: the row goes instead.
    if (key.size() > static_cast<size_t>(limits::MAX_TEXT_BYTES))
        Reject("Key is longer than 4096 bytes");
    cn = GetStringIn("CN", limits::MAX_TEXT_BYTES);
    de = GetStringIn("DE", limits::MAX_TEXT_BYTES);
    es = GetStringIn("ES", limits::MAX_TEXT_BYTES);
    fr = GetStringIn("FR", limits::MAX_TEXT_BYTES);
    id = GetStringIn("ID", limits::MAX_TEXT_BYTES);
    it = GetStringIn("IT", limits::MAX_TEXT_BYTES);
    ja = GetStringIn("JA", limits::MAX_TEXT_BYTES);
    ko = GetStringIn("KO", limits::MAX_TEXT_BYTES);
    pt = GetStringIn("PT", limits::MAX_TEXT_BYTES);
    ru = GetStringIn("RU", limits::MAX_TEXT_BYTES);
    th = GetStringIn("TH", limits::MAX_TEXT_BYTES);
    tr = GetStringIn("TR", limits::MAX_TEXT_BYTES);
    vi = GetStringIn("VI", limits::MAX_TEXT_BYTES);
    zhTw = GetStringIn("ZH_TW", limits::MAX_TEXT_BYTES);
    // Only a few keys need it, so a table without the column is as good.
    en = Cell("EN") ? GetStringIn("EN", limits::MAX_TEXT_BYTES) : std::string();
}

// Returns a reference into this row, good only while the row stays in the table. An empty
// translation comes back empty: only the default branch falls back to the key by itself, and
// GetValue covers the other languages.
const std::string& RefLanguage::TextFor(SystemLanguage language) const {
    switch (language) {
        case SystemLanguage::French:
            return fr;
        case SystemLanguage::German:
            return de;
        case SystemLanguage::Indonesian:
            return id;
        case SystemLanguage::Italian:
            return it;
        case SystemLanguage::Japanese:
            return ja;
        case SystemLanguage::Korean:
            return ko;
        case SystemLanguage::Portuguese:
            return pt;
        case SystemLanguage::Russian:
            return ru;
        case SystemLanguage::Spanish:
            return es;
        case SystemLanguage::Thai:
            return th;
        case SystemLanguage::Turkish:
            return tr;
        case SystemLanguage::Vietnamese:
            return vi;
        case SystemLanguage::ChineseSimplified:
            return cn;
        case SystemLanguage::ChineseTraditional:
            return zhTw;
        default:
            return en.empty() ? key : en;
    }
}

std::string RefLanguage::GetValue(const std::string& key, bool /*isFormat*/) {
    if (key.empty()) return {};
    const RefLanguage* row = cacheMap.Find(key);
    // Without a row the key goes back untouched, so a "\n" written in it stays two characters.
    if (!row) return key;
    // Taken as a copy, because the row is const and shared by later lookups.
    std::string text = row->TextFor(CurrentLanguage());
    // Looks for two characters, a backslash and an n, which is how a cell writes a line break;
    // each pair becomes one real newline.
    if (text.find("\\n") != std::string::npos) text = ReplaceAll(std::move(text), "\\n", "\n");
    return text.empty() ? key : text;
}

std::string RefLanguage::GetValueParam(const std::string& key,
                                       const std::vector<std::string>& args) {
    // The arguments go in after the translation, so each language can place "{0}" and "{1}" in its
    // own word order.
    return FormatComposite(GetValue(key), args);
}

}  // namespace kerbside
