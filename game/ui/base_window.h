#pragma once
// The base of every window: a component on the root of a window template, opened and closed by
// WindowMgr. A window is made once, the first time anything asks for it, and kept for the whole
// run; opening and closing only activate it, play its animation and pair its message handlers.
//
// States: closed (hasOpen false, object inactive) → opening (active, animation running, handlers
// registered) → open (OnOpen has run) → closing (hasOpen false, handlers gone, animation
// running) → closed (OnClose has run, object inactive). Reopening while the close animation still
// plays stops it; the interrupted close never reaches OnClose.
//
// Window animations run on unscaled time, so they play while the game is paused.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "game/base/singleton.h"
#include "game/ui/window_info.h"

namespace kerbside {

class MaskItemView;

class BaseWindow : public engine::Component {
public:
    // The full-screen invisible button behind the content that closes the window (closeOnEmpty).
    engine::GameObject* emptyClose = nullptr;
    // The dimming mask held while open, or none.
    MaskItemView* mask = nullptr;
    bool hasOpen = false;
    // The running open or close animation, or none.
    engine::TweenPtr tweener;
    engine::CanvasGroup* canvasGroup = nullptr;

    // The window's settings (fetched from its object on first use; defaults when it has none).
    WindowInfo& windowInfo();
    // The class name the window is known by ("LoadingWindow").
    const std::string& WindowName() const { return windowName; }

    // Called once by WindowMgr right after the template was copied: the tap-outside close, the
    // widgets, the group opacity.
    void Create(std::string name);
    // Opens: resets the placement, OnPreOpen, InitMsg, activates, animates (OnOpen at the end)
    // and takes a mask when the window wants one.
    void DoOpen();
    // Closes: ClearMsg, OnPreClose, then the close animation (animate false: OnClose at once).
    void DoClose(bool animate);
    // Adds the "WindowClose" button as the first child when closeOnEmpty asks for it.
    void AddClose();

    // Bind child widgets (once, at creation).
    virtual void InitCtrl() {}
    // Clean-up hook; windows live to the end of the run, so nothing reaches it.
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    // Releases the mask and deactivates the window. Overrides call it at their end.
    virtual void OnClose();
    // Register and unregister message handlers and button listeners; paired with open and close.
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    // Asks WindowMgr to close this window by its name (the tap-outside close comes here too).
    virtual void CloseWindow();

    // The open animation has finished (or there was none) and OnOpen has run.
    bool IsFullyOpen() const { return fullyOpen; }
    // Open, opaque and over the whole screen (its template says so): nothing behind it shows.
    bool CoversScreen() { return hasOpen && fullyOpen && windowInfo().coversScreen; }

private:
    void PlayOpenAnimation();
    void PlayCloseAnimation();
    void StopAnimation();
    void FinishOpen();
    void FinishClose();
    void ReleaseMask();

    WindowInfo* m_windowInfo = nullptr;
    WindowInfo fallbackInfo;
    std::string windowName;
    bool fullyOpen = false;
};

// The typed accessor of a concrete window T: `BaseWindowWrapper<MsgTipMiniWindow>::Instance()`
// creates the window (closed) through WindowMgr on first use and hands it back as T.
template <typename T>
class BaseWindowWrapper : public BaseWindow {
public:
    // nullptr (and a logged error) when the window's template is missing.
    static T* Instance();
    static std::string Name() { return ShortTypeName(typeid(T)); }

private:
    static engine::ObjectRef& Cached() {
        static engine::ObjectRef ref;
        return ref;
    }
};

}  // namespace kerbside

// The typed accessor needs the window manager, which itself only knows BaseWindow by name.
#include "game/ui/window_mgr.h"

namespace kerbside {

template <typename T>
T* BaseWindowWrapper<T>::Instance() {
    // The cached object turns null when its scene is torn down (tests); fetch it again then.
    if (engine::GameObject* go = Cached().Get())
        if (T* window = go->GetComponent<T>()) return window;
    T* window = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(Name()));
    Cached() = window ? engine::ObjectRef(&window->gameObject()) : engine::ObjectRef();
    return window;
}

}  // namespace kerbside
