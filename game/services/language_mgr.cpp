/*
 * Picks the interface language at start-up, stores it and announces each change. Init fills the
 * list of offered languages first, because the check of a stored value searches that list, then
 * takes the stored language or maps the device locale to one. Both ways end in SetCurLang, so
 * start-up and a later switch share one path: current language, stored value, LangChange. The
 * locale comes from SDL unless a replacement source has been set.
 */
#include "game/services/language_mgr.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/data/local_save.h"

namespace kerbside {
namespace {

// Built on first use and returned by reference, so SetDeviceLocaleSource and DeviceLocale share
// one function object. While it is empty, SDL is asked instead.
std::function<std::string()>& LocaleSource() {
    static std::function<std::string()> source;
    return source;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Until this has run languageDic is empty: IsOffered refuses every language and GetLanguageDesc
// falls back to "English".
void LanguageMgr::BuildLanguageDic() {
    languageDic = OfferedLanguages();
}

const std::vector<std::pair<SystemLanguage, std::string>>& LanguageMgr::OfferedLanguages() {
    static const std::vector<std::pair<SystemLanguage, std::string>> languages = {
        {SystemLanguage::English, "English"},
        {SystemLanguage::ChineseSimplified, "简体中文"},
        {SystemLanguage::ChineseTraditional, "繁體中文"},
        {SystemLanguage::German, "Deutsch"},
        {SystemLanguage::Spanish, "Español"},
        {SystemLanguage::French, "français"},
        {SystemLanguage::Indonesian, "Bahasa Indonesia"},
        {SystemLanguage::Italian, "Italiano"},
        {SystemLanguage::Japanese, "日本語"},
        {SystemLanguage::Korean, "한국인"},
        {SystemLanguage::Portuguese, "português"},
        {SystemLanguage::Russian, "русский"},
        {SystemLanguage::Thai, "ไทย"},
        {SystemLanguage::Turkish, "Türk"},
        {SystemLanguage::Vietnamese, "Tiếng Việt"},
    };
    return languages;
}

void LanguageMgr::Init() {
    BuildLanguageDic();
    SystemLanguage language = SystemLanguage::English;
    if (LocalSave::HasKey(CUR_LANGUAGE_KEY)) {
        int stored = LocalSave::GetInt(CUR_LANGUAGE_KEY, static_cast<int>(SystemLanguage::English));
        // The number is tested as an enum member before it is used as one, then against the
        // offered list, so a stored value outside either falls back to English.
        if (IsEnumMember<SystemLanguage>(stored) &&
            IsOffered(static_cast<SystemLanguage>(stored))) {
            language = static_cast<SystemLanguage>(stored);
        } else {
            engine::Log::ErrorF("LanguageMgr: stored language {} is not offered; using English",
                                stored);
        }
    } else {
        std::string locale = DeviceLocale();
        language = FromLocale(locale);
        engine::Log::InfoF("LanguageMgr: device locale \"{}\" gives {}", locale,
                           EnumName(language));
    }
    // Also writes the result back. A rejected stored value is replaced by English, and a language
    // taken from the device counts as stored, so the next start no longer looks at the locale.
    SetCurLang(language);
}

void LanguageMgr::SetCurLang(SystemLanguage language) {
    // The current language changes before the message goes out, so listeners such as LangProxy
    // translate into the new one. Setting the same language again still stores it and sends
    // LangChange.
    SetCurrentLanguage(language);
    LocalSave::SetInt(CUR_LANGUAGE_KEY, static_cast<int>(language));
    Send::SendMsg(SendType::LangChange);
}

bool LanguageMgr::IsOffered(SystemLanguage language) const {
    // The plain Chinese member is refused outright; the list holds only the Simplified and
    // Traditional forms.
    if (language == SystemLanguage::Chinese) return false;
    for (const auto& [lang, name] : languageDic)
        if (lang == language) return true;
    return false;
}

std::string LanguageMgr::GetLanguageDesc(SystemLanguage language) const {
    for (const auto& [lang, name] : languageDic)
        if (lang == language) return name;
    return "English";
}

// Cuts at the first dot, lowers the rest and splits it at '-' or '_'. "zh_TW.UTF-8" becomes
// "zh_tw", then "zh" and "tw", which gives Traditional Chinese. Without a dot, find returns npos
// and substr keeps the whole string.
SystemLanguage LanguageMgr::FromLocale(std::string_view locale) {
    // "zh-Hant-TW" and "zh_TW.UTF-8" alike: a language, then region or script parts.
    std::string text = Lower(locale.substr(0, locale.find('.')));
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '-' || c == '_') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // Adds the last part, which no separator follows. It also means parts has at least one entry,
    // so front() is valid for an empty locale; its empty string matches no code and ends as
    // English.
    parts.push_back(part);
    const std::string& lang = parts.front();
    if (lang == "zh") {
        // The search starts after the language and covers every later part, since a script may
        // stand before the region, as in "zh-Hant-TW".
        for (size_t i = 1; i < parts.size(); ++i)
            if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
                return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // Only the language part is compared, so "pt-BR" and "pt-PT" both give Portuguese. "in" is the
    // older code for Indonesian, beside "id".
    static const std::pair<const char*, SystemLanguage> codes[] = {
        {"en", SystemLanguage::English},    {"de", SystemLanguage::German},
        {"es", SystemLanguage::Spanish},    {"fr", SystemLanguage::French},
        {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"pt", SystemLanguage::Portuguese},
        {"ru", SystemLanguage::Russian},    {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},    {"vi", SystemLanguage::Vietnamese},
    };
    for (const auto& [code, language] : codes)
        if (lang == code) return language;
    return SystemLanguage::English;
}

std::string LanguageMgr::DeviceLocale() {
    if (LocaleSource()) return LocaleSource()();
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string out;
    // The first entry is the most preferred one. Its country may be null, so "pt" with "BR" gives
    // "pt-BR" and "pt" alone stays "pt".
    if (locales[0].language) {
        out = locales[0].language;
        if (locales[0].country) out += std::string("-") + locales[0].country;
    }
    // SDL hands over the array, which the caller must free; the strings have been copied into out
    // by now.
    SDL_free(locales);
    return out;
}

void LanguageMgr::SetDeviceLocaleSource(std::function<std::string()> source) {
    LocaleSource() = std::move(source);
}

}  // namespace kerbside
