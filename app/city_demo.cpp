/*
 * Stages one city view on its first update in the Main state and then sees it through frame by
 * frame. That first call sends the opening messages and settles which view is set up; later calls
 * count down a pending smash and end the build hold once the hammers are gone.
 */
#include "app/city_demo.h"

#include "engine/scene/camera.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/city/building_view_mgr.h"
#include "game/meta/building_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/ui/menu_window.h"
#include "game/ui/window_mgr.h"

namespace kerbside {

void CityDemo::Update(float dt) {
    if (GameStateMgr::Instance().curState != GameState::Main) return;
    BuildingViewMgr& city = BuildingViewMgr::Instance();
    if (!shown) {
        shown = true;
        // Before its first update, so a new player is not taken into level 1.
        WindowMgr::Instance().CloseWindow<MenuWindow>();
        if (settings.hammers > 0) {
            CurrencyMgr::Instance().AddHammer(settings.hammers);
            BuildingMgr::Instance().CheckHammerUse();
        }
        Send::SendMsg(SendType::ShowBuilding);
        if (settings.building > 0) city.ShowBuildingByID(settings.building);
        // The returns rank the views: the advert television wins over the piggy bank, and either
        // one keeps the build button from being held.
        if (settings.noAds) {
            Send::SendMsg(SendType::ShowNoAds, Args(true));
            return;
        }
        if (settings.piggy) {
            Send::SendMsg(SendType::ShowPiggyBank, Args(true));
            if (settings.smash) smashIn = 1.f;
            return;
        }
        if (city.HammerNum <= 0) return;
        // The build button's place on the home screen: the middle of the bottom of the screen.
        const glm::vec2 button(static_cast<float>(engine::Screen::Width()) * 0.5f,
                               static_cast<float>(engine::Screen::Height()) * 0.12f);
        Send::SendMsg(SendType::BuildStartView, Args(BuildingViewMgr::BuildStartPoint(button)));
        holding = true;
        return;
    }
    // A negative smashIn means no smash is pending. Armed at 1, it falls by dt each frame, and the
    // frame that takes it below zero sends the message once, since the first test then fails.
    if (smashIn >= 0.f && (smashIn -= dt) < 0.f)
        Send::SendMsg(SendType::PiggyBankExplode, Args(true));
    if (holding && city.HammerNum <= 0) {
        holding = false;
        Send::SendMsg(SendType::BuildEndView);
    }
}

}  // namespace kerbside
