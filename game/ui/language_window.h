#pragma once
// The list of interface languages: one button per language, each showing the language's own name
// in its own script's face (日本語 in the Japanese face, 繁體中文 in the Traditional Chinese one),
// whatever the interface language is. A tap switches the language (every open window translates
// itself again at once) and closes the list. The current language's button stands out.
#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/base/game_enums.h"
#include "game/ui/base_window.h"

namespace kerbside {

class LangBtnView {
public:
    LangBtnView(engine::GameObject* go, SystemLanguage lang);

    engine::GameObject* go = nullptr;
    SystemLanguage lang;
    engine::Button* button = nullptr;
    engine::Text* txtDesc = nullptr;
    engine::UiImage* image = nullptr;
};

class LanguageWindow : public BaseWindowWrapper<LanguageWindow> {
public:
    static constexpr const char* CURRENT_SPRITE = "btn_primary";
    static constexpr const char* OTHER_SPRITE = "btn_secondary";

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    const std::vector<std::unique_ptr<LangBtnView>>& Buttons() const { return btnViewList; }
    // The button of a language, or nullptr.
    const LangBtnView* ButtonOf(SystemLanguage language) const;

    engine::GameObject* rootTR = nullptr;
    engine::Button* btnClose = nullptr;
    engine::GameObject* viewPrefab = nullptr;

private:
    void OnLanguageTap(SystemLanguage language);
    void RefreshCurrent();

    std::vector<std::unique_ptr<LangBtnView>> btnViewList;
    int closeListener = 0;
};

}  // namespace kerbside
