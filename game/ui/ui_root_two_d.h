#pragma once
// The interface root: one per process, a screen-filling canvas scaled from the 1080×1920 reference,
// with the four layer canvases windows are parked under, drawn in this order:
// "NormalPanel" < "ModalPanel" < "TipsPanel" < "SystemPanel".
//
// Scaling: the whole reference area always fits the screen. On a screen narrower than 9:16 the
// width decides the scale; on a wider one (tablets) the height does, so nothing tall is cut off.
//
// What the application calls, in order:
//   UIRootTwoD::Init(w, h);                  // once, before the first window opens
//   WindowMgr::Instance().OpenWindow<LoadingWindow>();
//   per frame: UIRootTwoD::Update(unscaledDt); UIRootTwoD::BuildFrame(drawList) → renderer overlay
//   on a window resize: UIRootTwoD::Resize(w, h)
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "game/base/game_enums.h"
#include "game/base/send.h"

namespace kerbside {

class UIRootTwoD : public engine::Component {
public:
    // Registers the window template blocks, gives every button the click sound "LnterfaceClick",
    // creates the root when there is none, starts the level presenter (the windows' answers to
    // the level's messages), sizes the interface for the screen and tells the text renderer the
    // interface language. Returns the root.
    static UIRootTwoD* Init(int screenWidth, int screenHeight);
    // The live root; one is created when none exists yet.
    static UIRootTwoD* Instance();
    // A live root exists (Init ran and its scene still stands). The level rules use stand-in
    // windows when it does not (headless rules tests).
    static bool IsUp();
    static void Resize(int screenWidth, int screenHeight);
    // Lays out the interface and advances scroll views by real time.
    static void Update(float unscaledDt);
    // The interface of this frame as textured quads in screen pixels, in draw order.
    static void BuildFrame(engine::DrawList& out);
    // Makes the application states open and close windows through WindowMgr.
    static void UseWindowMgrForGameStates();

    // Moves a window node under the canvas of its layer, keeping its local placement; other
    // values leave it where it is.
    void SortWindow(engine::Transform* node, WindowType type);
    engine::Canvas* CanvasOf(WindowType type) const;

    engine::Canvas* normalCanvas = nullptr;
    engine::Canvas* modalCanvas = nullptr;
    engine::Canvas* tipCanvas = nullptr;
    engine::Canvas* systemCanvas = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The code the text renderer and the line breaker go by for a language of the game ("ja",
    // "zh-TW", ...): it picks the CJK face for Han characters and the line breaking rules.
    static const char* LanguageCodeOf(SystemLanguage language);
    // Tells the text renderer the current interface language (on every LangChange, and at Init).
    static void ApplyLanguage();

private:
    static UIRootTwoD* Create();
    void OnLangChange(const MsgArgs& args);
    bool duplicate = false;
};

}  // namespace kerbside
