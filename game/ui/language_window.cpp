/*
 * Builds the language buttons by cloning one child of the window's template, then keeps the clones
 * and restyles them for the current language. InitCtrl fills the list of buttons, OnPreOpen picks
 * each one's sprite, and InitMsg and ClearMsg attach and detach the tap handlers. A tap hands its
 * language to LanguageMgr and closes the window.
 */
#include "game/ui/language_window.h"

#include "engine/core/log.h"
#include "game/services/language_mgr.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_helpers.h"

namespace kerbside {
namespace {

using ui::Get;
using ui::Node;

constexpr const char* BUTTON_PATH = "Root/BG/LanguageBg/LanguageList/Button";

}  // namespace

LangBtnView::LangBtnView(engine::GameObject* object, SystemLanguage language)
    : go(object), lang(language) {
    button = go->GetComponent<engine::Button>();
    image = go->GetComponent<engine::UiImage>();
    txtDesc = Get<engine::Text>(go, "Text");
    if (txtDesc) {
        // A language's name is no key to translate: it is shown as it is, in its own face.
        txtDesc->SetText(LanguageMgr::Instance().GetLanguageDesc(language));
        txtDesc->language = UIRootTwoD::LanguageCodeOf(language);
    }
    // InitCtrl hides the template button, so each copy is switched on here whatever state it was
    // made in.
    go->SetActive(true);
}

void LanguageWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    rootTR = Node(root, "Root");
    btnClose = Get<engine::Button>(root, "Root/BG/btnClose");
    viewPrefab = Node(root, BUTTON_PATH);
    auto button = ui::ChildTemplate(WindowName(), BUTTON_PATH);
    // With any of these missing the list stays empty, and the loops in the other methods then have
    // nothing to do.
    if (!viewPrefab || !button || !btnClose) {
        engine::Log::Error("[ui] LanguageWindow: the template lacks " + std::string(BUTTON_PATH) +
                           " or its close button");
        return;
    }
    viewPrefab->SetActive(false);
    engine::Transform* list = viewPrefab->transform().Parent();
    for (const auto& [language, name] : LanguageMgr::Instance().LanguageDic()) {
        engine::GameObject* copy = button->Instantiate(list);
        copy->SetName(std::string("Button_") + UIRootTwoD::LanguageCodeOf(language));
        btnViewList.push_back(std::make_unique<LangBtnView>(copy, language));
    }
}

void LanguageWindow::OnPreOpen() {
    if (rootTR) Util::SetScale(&rootTR->transform(), ui::IsPadScreen() ? 0.8f : 1.f);
    RefreshCurrent();
}

void LanguageWindow::InitMsg() {
    for (auto& view : btnViewList)
        if (view->button) {
            // Copied out so that the handler holds the language itself and not a reference to the
            // loop's view.
            const SystemLanguage language = view->lang;
            // Clearing first leaves one handler per button even if InitMsg runs twice. The close
            // button gets the same from closeListener, where 0 means not attached.
            view->button->RemoveAllListeners();
            view->button->AddListener([this, language] { OnLanguageTap(language); });
        }
    if (btnClose && !closeListener)
        closeListener = btnClose->AddListener([this] { CloseWindow(); });
}

void LanguageWindow::ClearMsg() {
    for (auto& view : btnViewList)
        if (view->button) view->button->RemoveAllListeners();
    if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
    closeListener = 0;
}

void LanguageWindow::OnLanguageTap(SystemLanguage language) {
    LanguageMgr::Instance().SetCurLang(language);
    CloseWindow();
}

void LanguageWindow::RefreshCurrent() {
    const SystemLanguage current = LanguageMgr::Instance().CurLang();
    for (auto& view : btnViewList)
        if (view->image)
            view->image->SetSprite("UI", view->lang == current ? CURRENT_SPRITE : OTHER_SPRITE);
}

const LangBtnView* LanguageWindow::ButtonOf(SystemLanguage language) const {
    for (const auto& view : btnViewList)
        if (view->lang == language) return view.get();
    return nullptr;
}

}  // namespace kerbside
