#include "game/bot/bot_windows.h"

#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/ui/base_window.h"
#include "game/ui/window_helpers.h"
#include "game/ui/window_mgr.h"

namespace kerbside {

std::optional<glm::vec2> BotWindows::ButtonPoint(const std::string& window,
                                                 const std::string& path) {
    WindowMgr& windows = WindowMgr::Instance();
    if (!windows.IsOpen(window)) return std::nullopt;
    BaseWindow* w = windows.GetWindow(window);
    if (!w || !w->IsFullyOpen()) return std::nullopt;
    engine::GameObject* node = path.empty() ? &w->gameObject() : ui::Node(&w->gameObject(), path);
    if (!node || !node->ActiveInHierarchy()) return std::nullopt;
    const glm::vec2 point(ui::ScreenCentre(node));
    // What a finger there would touch: the button itself or one of its pictures and labels.
    const engine::Graphic* hit = engine::UiSystem::Get().Raycast(point);
    if (!hit) return std::nullopt;
    for (const engine::Transform* t = &hit->transform(); t; t = t->Parent())
        if (t == &node->transform()) return point;
    return std::nullopt;
}

glm::vec2 BotWindows::PointerPoint(glm::vec2 interfacePoint) {
    // The interface counts from the top-left, the pointer from the bottom-left.
    return {interfacePoint.x, static_cast<float>(engine::Screen::Height()) - interfacePoint.y};
}

bool BotWindows::TapButton(const std::string& window, const std::string& path) {
    std::optional<glm::vec2> point = ButtonPoint(window, path);
    if (!point) return false;
    engine::Input::Get().Tap(PointerPoint(*point));
    return true;
}

bool BotWindows::PassPlayWindows() {
    WindowMgr& windows = WindowMgr::Instance();
    struct Answer {
        const char* window;
        const char* button;
    };
    static const Answer ANSWERS[] = {
        {"UnlockWindow", "BG/btnGet"},
        {"GarageWindow", "Root"},
        {"RateWindow", "Root/BtnNo"},
        {"RemoveAdsWindow", "Root/btnClose"},
        // Too few coins for a revive or a prop send a player to the shop; the bot buys nothing.
        {"ShopWindow", "Root/BG/Top/btnClose"},
    };
    bool any = false;
    for (const Answer& a : ANSWERS) {
        if (!windows.IsOpen(a.window)) continue;
        any = true;
        if (TapButton(a.window, a.button)) return true;
    }
    return any;
}

bool BotWindows::TapClaim() {
    return TapButton("GameOverWindow", "BJ/win/Root/btnClaim");
}

bool BotWindows::OnLastFailPanel() {
    WindowMgr& windows = WindowMgr::Instance();
    if (!windows.IsOpen("GameOverWindow")) return false;
    BaseWindow* w = windows.GetWindow("GameOverWindow");
    engine::GameObject* last = w ? ui::Node(&w->gameObject(), "BJ/FailRoot/over_03") : nullptr;
    return last && last->ActiveInHierarchy();
}

bool BotWindows::StepFailPanels(bool again) {
    // "X" leads on to the last panel, and there gives the level up.
    if (again && OnLastFailPanel())
        return TapButton("GameOverWindow", "BJ/FailRoot/over_03/btnTryAgain");
    return TapButton("GameOverWindow", "BJ/FailRoot/X");
}

bool BotWindows::HomeShown() {
    return ButtonPoint("MenuWindow", "Root/btnEnter").has_value();
}

bool BotWindows::TapPlay() {
    return TapButton("MenuWindow", "Root/btnEnter");
}

}  // namespace kerbside
