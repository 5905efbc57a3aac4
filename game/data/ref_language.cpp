#include "game/data/ref_language.h"

#include "game/base/current_language.h"

namespace kerbside {

void RefLanguage::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    key = GetString("Key");
    cn = GetString("CN");
    de = GetString("DE");
    es = GetString("ES");
    fr = GetString("FR");
    id = GetString("ID");
    it = GetString("IT");
    ja = GetString("JA");
    ko = GetString("KO");
    pt = GetString("PT");
    ru = GetString("RU");
    th = GetString("TH");
    tr = GetString("TR");
    vi = GetString("VI");
    zhTw = GetString("ZH_TW");
    // Only a few keys need it, so a table without the column is as good.
    const std::string* english = Cell("EN");
    en = english ? *english : std::string();
}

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
    if (!row) return key;
    std::string text = row->TextFor(CurrentLanguage());
    if (text.find("\\n") != std::string::npos) text = ReplaceAll(std::move(text), "\\n", "\n");
    return text.empty() ? key : text;
}

std::string RefLanguage::GetValueParam(const std::string& key,
                                       const std::vector<std::string>& args) {
    return FormatComposite(GetValue(key), args);
}

}  // namespace kerbside
