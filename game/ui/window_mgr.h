#pragma once
// The window system: makes each window from its template "ui/Win_" + class name the first time it
// is wanted, keeps it, opens and closes it, parks it under the layer canvas its WindowInfo names,
// closes the other windows of its group, and lends dimming masks to windows that want them.
//
// Window components are built from template blocks named after their class
// ({"type": "LoadingWindow"}); RegisterWindowComponent<T>() adds such a block.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "game/base/singleton.h"
#include "game/base/window_service.h"
#include "game/ui/mask_item_view.h"

namespace kerbside {

class BaseWindow;

class WindowMgr : public Singleton<WindowMgr> {
public:
    ~WindowMgr();

    // Opens the window of class T (see OpenWindow(name)).
    template <typename T>
    BaseWindow* OpenWindow() {
        return OpenWindow(ShortTypeName(typeid(T)));
    }
    // Opens by class name: creates the window on first use; an open window stays as it is; a
    // window of a non-zero group first closes the others of its group. Returns the window.
    BaseWindow* OpenWindow(const std::string& name);
    template <typename T>
    void CloseWindow() {
        CloseWindow(ShortTypeName(typeid(T)));
    }
    void CloseWindow(const std::string& winName);
    // Every open window of the group gets its own CloseWindow().
    void CloseGroupWindow(int group);
    // The window from allList, or a new one made from its template (kept also when that failed).
    BaseWindow* GetWindow(const std::string& name);
    BaseWindow* InstantiateWin(const std::string& winName);
    void WinSetParent(BaseWindow* window);
    // A free dimming mask (a new one when all are lent), placed behind the window.
    MaskItemView* GetMaskView(engine::Transform* winTR, float alpha);

    bool IsOpen(const std::string& name) const;
    // An open window hides the whole screen: the frame need not draw the scene behind it, nor
    // the windows beneath it.
    bool ScreenCovered() const { return CoveringWindow() != nullptr; }
    // The topmost such window, or nullptr.
    engine::Transform* CoveringWindow() const;
    const std::vector<std::string>& OpenList() const { return openList; }
    size_t MaskCount() const { return maskItemViewList.size(); }

private:
    friend class BaseWindow;
    struct Entry {
        BaseWindow* window = nullptr;
        engine::ObjectRef object;
    };
    void RemoveFromOpenList(const std::string& name);

    std::map<std::string, Entry, std::less<>> allList;
    std::vector<std::string> openList;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;
};

// The application states' window requests, answered by WindowMgr.
class WindowMgrService : public WindowService {
public:
    void CloseGroupWindow(int group) override;
    void OpenWindow(std::string typeName) override;
};

// Makes the template block {"type": "<class name of T>"} add a T.
template <typename T>
void RegisterWindowComponent() {
    engine::ComponentFactories::Register(
        ShortTypeName(typeid(T)),
        [](engine::GameObject& object, const nlohmann::json&) { object.AddComponent<T>(); });
}

// Every template block the windows use: the toolkit's widgets, "LangProxy", "WindowInfo" and the
// window classes of the game. Harmless to call again.
void RegisterWindowComponents();

}  // namespace kerbside
