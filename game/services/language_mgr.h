#pragma once
// The interface language: one of fifteen, chosen from the device on the first start, stored under
// "CurLanguage" and announced with LangChange whenever it is set (once at start-up too).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/base/current_language.h"
#include "game/base/game_enums.h"
#include "game/base/singleton.h"

namespace kerbside {

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    // A new manager starts in English until Init reads the stored or the device language.
    LanguageMgr() { SetCurrentLanguage(SystemLanguage::English); }
    static constexpr char CUR_LANGUAGE_KEY[] = "CurLanguage";

    // The stored language, or on a first start the device's; then applied through the setter.
    void Init();

    SystemLanguage CurLang() const { return CurrentLanguage(); }
    // Stores the language and sends LangChange.
    void SetCurLang(SystemLanguage language);
    void SwitchLanguage(SystemLanguage language) { SetCurLang(language); }
    // The language's own name; a language the game does not offer shows "English".
    std::string GetLanguageDesc(SystemLanguage language) const;
    // The offered languages with their own names, in menu order.
    const std::vector<std::pair<SystemLanguage, std::string>>& LanguageDic() const {
        return languageDic;
    }
    bool IsOffered(SystemLanguage language) const;
    // Every language the game offers with its own name, in menu order (what LanguageDic holds
    // once Init has run; the font build reads it too, since the names show in every language).
    static const std::vector<std::pair<SystemLanguage, std::string>>& OfferedLanguages();

    // The game's language for a device locale ("de", "pt_BR", "zh-Hant-TW", "zh"): plain Chinese
    // and the Hans, CN and SG forms are Simplified, Hant, TW, HK and MO Traditional; a language the
    // game does not offer, or an empty locale, is English.
    static SystemLanguage FromLocale(std::string_view locale);
    // The device's preferred locale ("" when none is known). Tests replace the source.
    static std::string DeviceLocale();
    static void SetDeviceLocaleSource(std::function<std::string()> source);

private:
    void BuildLanguageDic();

    std::vector<std::pair<SystemLanguage, std::string>> languageDic;
};

}  // namespace kerbside
