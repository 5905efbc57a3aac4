/*
 * Builds the interface root, a stretched canvas with one child canvas per window layer, and keeps
 * the pointer to it in a single shared slot. Awake fills that slot and OnDestroy clears it, while
 * Instance and IsUp also check that the slot's object is still found in the scene. Init registers
 * the template blocks and the click sound first, then brings up the root and starts the
 * presenters. From then on Resize sets the canvas scale, Update and BuildFrame pass each frame to
 * the UI system, and SortWindow parks windows under the canvas of their type.
 */
#include "game/ui/ui_root_two_d.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/services/language_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/ui/advert_presenter.h"
#include "game/ui/kestro_graphic_raycaster.h"
#include "game/ui/level_presenter.h"
#include "game/ui/window_mgr.h"

namespace kerbside {
namespace {

// Returned by reference so that callers can reassign the pointer as well as read it. It is null
// until a root awakes.
UIRootTwoD*& Slot() {
    static UIRootTwoD* slot = nullptr;
    return slot;
}

const glm::vec2 REFERENCE{1080.f, 1920.f};

// Match the width on screens narrower than the reference, the height on wider ones.
void FitToScreen(engine::Canvas& canvas, int w, int h) {
    // A height of 0 is treated as 1 to avoid dividing by zero. For example, 1536x2048 gives 0.75,
    // above the reference 0.5625, so the height decides; 1080x2400 gives 0.45, so the width does.
    float screenAspect = float(w) / float(h > 0 ? h : 1);
    canvas.matchWidthOrHeight = screenAspect > REFERENCE.x / REFERENCE.y ? 1.f : 0.f;
}

}  // namespace

UIRootTwoD* UIRootTwoD::Create() {
    engine::GameObject* go = engine::GameObject::Create("UIRootTwoD");
    go->AddComponent<engine::RectTransform>()->SetStretch();
    engine::Canvas* canvas = go->AddComponent<engine::Canvas>();
    canvas->referenceResolution = REFERENCE;
    canvas->sortingOrder = 100;  // over any other screen canvas
    const char* names[] = {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"};
    for (int i = 0; i < 4; ++i) {
        // The loop index is also the sorting order, so the order of the names is the drawing
        // order, from 0 for NormalPanel to 3 for SystemPanel. Awake finds the panels by these same
        // names, so a rename has to be made in both places.
        engine::GameObject* panel = engine::GameObject::Create(names[i], &go->transform());
        panel->AddComponent<engine::RectTransform>()->SetStretch();
        panel->AddComponent<engine::Canvas>()->sortingOrder = i;
        panel->AddComponent<KestroGraphicRaycaster>();
    }
    // Added last because Awake looks up the panels made above. Instance reads the slot straight
    // after Create, so it relies on Awake having filled it by then.
    return go->AddComponent<UIRootTwoD>();
}

void UIRootTwoD::Awake() {
    UIRootTwoD*& slot = Slot();
    // Only another root still found in the scene makes this one a duplicate. A slot left over from
    // a scene that is gone is simply overwritten below.
    if (slot && slot != this && engine::Scene::Get().FindById(slot->gameObject().Id())) {
        engine::Log::Warning(" UIRoot2D Already Awaked !!! ");
        // Tells OnDestroy to skip its cleanup, since this root leaves before registering for
        // LangChange or taking the slot.
        duplicate = true;
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    slot = this;
    Send::RegisterMsg(SendType::LangChange, this, &UIRootTwoD::OnLangChange);
    auto canvasAt = [this](const char* name) -> engine::Canvas* {
        engine::Transform* t = transform().Find(name);
        return t ? t->gameObject().GetComponent<engine::Canvas>() : nullptr;
    };
    normalCanvas = canvasAt("NormalPanel");
    modalCanvas = canvasAt("ModalPanel");
    tipCanvas = canvasAt("TipsPanel");
    systemCanvas = canvasAt("SystemPanel");
    if (!normalCanvas || !modalCanvas || !tipCanvas || !systemCanvas)
        engine::Log::Error(
            "[ui] UIRootTwoD: a layer canvas is missing; windows of that layer stay unparented");
}

void UIRootTwoD::OnDestroy() {
    if (duplicate) return;
    Send::UnregisterMsg(SendType::LangChange, this, &UIRootTwoD::OnLangChange);
    // A newer root may have taken the slot already, and its pointer must survive the end of this
    // one.
    if (Slot() == this) Slot() = nullptr;
}

void UIRootTwoD::OnLangChange(const MsgArgs&) {
    ApplyLanguage();
}

// Plain Chinese shares the Simplified code, and a language without a case of its own falls back to
// English.
const char* UIRootTwoD::LanguageCodeOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return "zh-CN";
        case SystemLanguage::ChineseTraditional:
            return "zh-TW";
        case SystemLanguage::German:
            return "de";
        case SystemLanguage::Spanish:
            return "es";
        case SystemLanguage::French:
            return "fr";
        case SystemLanguage::Indonesian:
            return "id";
        case SystemLanguage::Italian:
            return "it";
        case SystemLanguage::Japanese:
            return "ja";
        case SystemLanguage::Korean:
            return "ko";
        case SystemLanguage::Portuguese:
            return "pt";
        case SystemLanguage::Russian:
            return "ru";
        case SystemLanguage::Thai:
            return "th";
        case SystemLanguage::Turkish:
            return "tr";
        case SystemLanguage::Vietnamese:
            return "vi";
        default:
            return "en";
    }
}

void UIRootTwoD::ApplyLanguage() {
    engine::TextRenderer::Get().SetLanguageHint(LanguageCodeOf(LanguageMgr::Instance().CurLang()));
}

UIRootTwoD* UIRootTwoD::Instance() {
    UIRootTwoD*& slot = Slot();
    // Forgetting a root whose object has left the scene lets Create below build a fresh one.
    if (slot && !engine::Scene::Get().FindById(slot->gameObject().Id())) slot = nullptr;
    if (!slot) Create();
    return slot;
}

// Unlike Instance, this creates nothing, so asking has no side effect.
bool UIRootTwoD::IsUp() {
    UIRootTwoD* slot = Slot();
    return slot && engine::Scene::Get().FindById(slot->gameObject().Id());
}

UIRootTwoD* UIRootTwoD::Init(int screenWidth, int screenHeight) {
    // Has to precede the first window, because templates are instantiated through the component
    // factories registered here.
    RegisterWindowComponents();
    // Every button of the game clicks the same way.
    engine::Button::SetClickSoundHook([] {
        // The sound manager is looked up on each click rather than captured, so a click while
        // there is none is just silent.
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("LnterfaceClick");
    });
    UIRootTwoD* root = Instance();
    // From now on the level's requests of the interface have someone to answer them.
    LevelPresenter::Instance().InitMsg();
    AdvertPresenter::Instance().InitMsg();
    Resize(screenWidth, screenHeight);
    // OnLangChange reacts only to later changes, so the starting language has to be passed on
    // here.
    ApplyLanguage();
    return root;
}

void UIRootTwoD::Resize(int screenWidth, int screenHeight) {
    engine::UiSystem::Get().SetScreenSize(screenWidth, screenHeight);
    // Read back from the UI system so that the scale follows the size it actually holds, not the
    // raw arguments.
    glm::ivec2 size = engine::UiSystem::Get().ScreenSize();
    if (auto* canvas = Instance()->gameObject().GetComponent<engine::Canvas>())
        FitToScreen(*canvas, size.x, size.y);
}

void UIRootTwoD::Update(float unscaledDt) {
    engine::UiSystem::Get().Update(unscaledDt);
}

void UIRootTwoD::BuildFrame(engine::DrawList& out) {
    engine::UiSystem::Get().BuildDrawList(out, WindowMgr::Instance().CoveringWindow());
}

void UIRootTwoD::UseWindowMgrForGameStates() {
    SetWindowService(std::make_unique<WindowMgrService>());
}

engine::Canvas* UIRootTwoD::CanvasOf(WindowType type) const {
    switch (type) {
        case WindowType::Normal:
            return normalCanvas;
        case WindowType::Modal:
            return modalCanvas;
        case WindowType::Tips:
            return tipCanvas;
        case WindowType::System:
            return systemCanvas;
    }
    // Reached only by a value outside the four layers; SortWindow then leaves the node under its
    // present parent.
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform* node, WindowType type) {
    engine::Canvas* canvas = CanvasOf(type);
    if (!node || !canvas) return;
    node->SetParent(&canvas->transform(), false);
}

}  // namespace kerbside
