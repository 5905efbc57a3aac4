/*
 * Builds windows from templates on demand, caches them by name and opens, closes and groups them.
 * allList remembers each result, failures included, while openList holds the names of open
 * windows, oldest first. Opening and closing both go through GetWindow and update openList before
 * the window's own DoOpen or DoClose runs. Dimming masks are pooled separately and reused once
 * free. RegisterWindowComponents has to run before the first window is built, since templates get
 * their window components from its factories.
 */
#include "game/ui/window_mgr.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui/ui_factories.h"
#include "engine/ui/ui_image.h"
#include "game/base/local_asset_mgr.h"
#include "game/services/lang_proxy.h"
#include "game/ui/ad_window.h"
#include "game/ui/base_window.h"
#include "game/ui/fx_coin_proxy.h"
#include "game/ui/game_over_window.h"
#include "game/ui/garage_window.h"
#include "game/ui/guide_window.h"
#include "game/ui/hint_window.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/kestro_msg_tip_window.h"
#include "game/ui/language_window.h"
#include "game/ui/loading_window.h"
#include "game/ui/main_window.h"
#include "game/ui/mask_item_view.h"
#include "game/ui/menu_window.h"
#include "game/ui/msg_tip_mini_window.h"
#include "game/ui/msg_tip_window.h"
#include "game/ui/pause_window.h"
#include "game/ui/piggy_bank_window.h"
#include "game/ui/rate_window.h"
#include "game/ui/remove_ads_window.h"
#include "game/ui/reward_window.h"
#include "game/ui/safe_adapt.h"
#include "game/ui/setting_window.h"
#include "game/ui/shop_unlock_window.h"
#include "game/ui/shop_window.h"
#include "game/ui/store_dialog_window.h"
#include "game/ui/top_data_window.h"
#include "game/ui/ui_hollow_out_image.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/unlock_window.h"

namespace kerbside {

// Defined here, where MaskItemView is a complete type, because destroying the mask list's
// unique_ptr elements needs its full definition.
WindowMgr::~WindowMgr() = default;

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    auto it = allList.find(name);
    if (it != allList.end()) {
        // A failed creation stays failed; a window whose scene was torn down (tests) is made again.
        if (!it->second.window || it->second.object.Get()) return it->second.window;
        // Both lists drop the dead window. A name left in openList would make IsOpen report the
        // newly built, still closed window as open.
        allList.erase(it);
        RemoveFromOpenList(name);
    }
    BaseWindow* window = InstantiateWin(name);
    // A null window is stored too, so a later request returns the failure at once instead of
    // loading the template again. The object reference is what reveals a window destroyed from
    // outside.
    allList[name] =
        Entry{window, window ? engine::ObjectRef(&window->gameObject()) : engine::ObjectRef()};
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    auto tmpl = LocalAssetMgr::Instance().Load_UI(winName);
    if (!tmpl) {
        engine::Log::Error(fmt::format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    engine::GameObject* go = tmpl->Instantiate(nullptr);
    go->SetName("Win_" + winName);
    // Looked up by the base class, so whichever window class the template carries is found.
    BaseWindow* window = go->GetComponent<BaseWindow>();
    if (!window) {
        engine::Log::Error("预制上没有挂对应的脚本:" + winName);
        // Without a window component nothing would keep track of this object, so it is removed
        // rather than left in the scene.
        engine::GameObject::Destroy(go);
        return nullptr;
    }
    // The window joins its layer before Create runs, and is switched off only afterwards, so it
    // stays hidden until it is opened.
    WinSetParent(window);
    window->Create(winName);
    go->SetActive(false);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
    if (!window) return;
    // Instance builds the root if there is none, so a window can be parented even when it is the
    // first thing asked for.
    UIRootTwoD::Instance()->SortWindow(&window->transform(), window->windowInfo().windowType);
}

BaseWindow* WindowMgr::OpenWindow(const std::string& name) {
    BaseWindow* window = GetWindow(name);
    if (!window) {
        engine::Log::Error("open window fail window is null " + name);
        return nullptr;
    }
    // A window that is already open is returned as it is, neither listed twice nor brought
    // forward.
    if (window->hasOpen) return window;
    int group = window->windowInfo().group;
    // Runs before the name is added to openList, so the window being opened is not among those
    // considered for closing. A group of 0 excludes nothing.
    if (group != 0) CloseGroupWindow(group);
    openList.push_back(name);
    // Places it after the other windows of its layer; the layer itself does not change.
    window->transform().SetAsLastSibling();
    window->DoOpen();
    return window;
}

void WindowMgr::CloseWindow(const std::string& winName) {
    // A name not requested before is built here, then found closed and left hidden.
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + winName);
        return;
    }
    if (!window->hasOpen) return;
    // Taken off the list first, so IsOpen and CoveringWindow stop counting the window while it
    // closes.
    RemoveFromOpenList(winName);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Closing a window can change openList, which would invalidate a loop running over the list
    // itself, so a copy is walked.
    std::vector<std::string> snapshot = openList;
    for (const std::string& name : snapshot) {
        auto it = allList.find(name);
        // The cache is read directly because GetWindow would rebuild a torn-down window just to
        // close it.
        if (it == allList.end() || !it->second.window || !it->second.object.Get()) continue;
        BaseWindow* window = it->second.window;
        if (window->windowInfo().group == group) window->CloseWindow();
    }
}

bool WindowMgr::IsOpen(const std::string& name) const {
    return std::find(openList.begin(), openList.end(), name) != openList.end();
}

engine::Transform* WindowMgr::CoveringWindow() const {
    // Searched from the newest opening back, so the covering window opened last is the one
    // returned.
    for (auto name = openList.rbegin(); name != openList.rend(); ++name) {
        auto it = allList.find(*name);
        if (it != allList.end() && it->second.window && it->second.object.Get() &&
            it->second.window->CoversScreen())
            return &it->second.object.Get()->transform();
    }
    return nullptr;
}

void WindowMgr::RemoveFromOpenList(const std::string& name) {
    std::erase(openList, name);
}

MaskItemView* WindowMgr::GetMaskView(engine::Transform* winTR, float alpha) {
    // Masks of a torn-down scene are gone with it.
    std::erase_if(maskItemViewList,
                  [](const std::unique_ptr<MaskItemView>& m) { return !m->Alive(); });
    MaskItemView* view = nullptr;
    // A mask in state None is free, and the first such one is reused. Two windows dimmed at once
    // need two masks; a third one opened after they are freed takes one of those.
    for (auto& m : maskItemViewList)
        if (m->State == UIMaskState::None) {
            view = m.get();
            break;
        }
    if (!view) {
        auto tmpl = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        if (!tmpl) return nullptr;
        // A new mask starts beside the window, under the same parent and so in the same layer.
        engine::GameObject* go = tmpl->Instantiate(winTR ? winTR->Parent() : nullptr);
        maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
        // The list owns the mask on the heap, so this pointer stays valid when the list grows
        // later.
        view = maskItemViewList.back().get();
    }
    view->SetData(winTR, alpha);
    return view;
}

void WindowMgrService::CloseGroupWindow(int group) {
    WindowMgr::Instance().CloseGroupWindow(group);
}

// The opened window is not returned to the caller, so a failure shows only in the log.
void WindowMgrService::OpenWindow(std::string typeName) {
    WindowMgr::Instance().OpenWindow(typeName);
}

void RegisterWindowComponents() {
    engine::RegisterUiComponentFactories();
    LangProxy::RegisterFactory();
    SafeAdapt::RegisterFactory();
    engine::ComponentFactories::Register(
        "WindowInfo", [](engine::GameObject& object, const nlohmann::json& block) {
            // Reuses a WindowInfo already on the object, so the block is read into that one
            // instead of adding a second.
            object.GetOrAddComponent<WindowInfo>()->Read(block);
        });
    // A window class needs a line in this list: without its factory the template yields no window
    // component, and InstantiateWin logs an error and returns null.
    RegisterWindowComponent<LoadingWindow>();
    RegisterWindowComponent<MainWindow>();
    RegisterWindowComponent<GameOverWindow>();
    RegisterWindowComponent<HintWindow>();
    RegisterWindowComponent<MsgTipMiniWindow>();
    RegisterWindowComponent<ShopUnlockWindow>();
    RegisterWindowComponent<MenuWindow>();
    RegisterWindowComponent<TopDataWindow>();
    RegisterWindowComponent<UnlockWindow>();
    RegisterWindowComponent<GarageWindow>();
    RegisterWindowComponent<FxCoinProxy>();
    RegisterWindowComponent<PauseWindow>();
    UIHollowOutImage::RegisterFactory();
    RegisterWindowComponent<GuideWindow>();
    RegisterWindowComponent<SettingWindow>();
    RegisterWindowComponent<LanguageWindow>();
    RegisterWindowComponent<IAPWaitWindow>();
    RegisterWindowComponent<StoreDialogWindow>();
    RegisterWindowComponent<MsgTipWindow>();
    RegisterWindowComponent<KestroMsgTipWindow>();
    RegisterWindowComponent<AdWindow>();
    RegisterWindowComponent<RateWindow>();
    RegisterWindowComponent<RemoveAdsWindow>();
    RegisterWindowComponent<ShopWindow>();
    RegisterWindowComponent<RewardWindow>();
    RegisterWindowComponent<PiggyBankWindow>();
}

}  // namespace kerbside
