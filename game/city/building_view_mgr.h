#pragma once
// BuildingViewMgr: the city on the home screen, view side. It keeps one BuildingView per building
// shown so far (made from the pooled "Building/Building_NN" the first time, then only hidden and
// shown), the hammers the model applied that the player has not yet watched fly in (HammerNum),
// and whether the home screen is in building mode. It hosts the 3D scenes that stand in for the
// building while a window needs them: the piggy bank's pig and the advert television.
//
// The home screen in three states:
//   showing        the building under construction, or one the player browsed to
//   building mode  BuildModel with hammers waiting: holds of the build button fly them in
//   finished       a building reached its cost: fireworks, camera at its closing pose, until
//                  the "next" action (BuildNextView) moves on or, out of hammers, starts a level
// Building mode is only ever entered with a building on screen that can take the waiting hammers,
// since the home screen hides its Play button for as long as it lasts.
//
// One city scene is visible at a time: the building, or a cover scene over it (pig, television).
// The building shown while a cover is up becomes current but stays hidden until the cover goes.
#include <map>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "game/base/send.h"
#include "game/base/singleton.h"
#include "game/city/building_view.h"
#include "game/city/city_scene.h"

namespace kerbside {

namespace View {
class PiggyBankView;
}

class BuildingViewMgr : public Singleton<BuildingViewMgr> {
public:
    ~BuildingViewMgr();

    // At start-up after the camera: the city's content, the view of the building under
    // construction (hidden until the home screen shows it), the messages.
    void Init();
    void Clear();
    // Once a frame: the current building's volleys, then the television's clock.
    void Update();

    // The kept view of `id`, made on first use; it becomes current and shows (unless a cover scene
    // is up). An unknown id logs "BuildingInfo is null: {id}" and changes nothing.
    void ShowBuildingByID(int id);
    bool CurShowIsMax() const;
    bool CurShowIsMin() const { return CurShowID < 2; }
    BuildingView* GetCurBuildingView() const { return currentBuildingView; }
    // The current view's bar point, or nothing without a view.
    std::optional<glm::vec3> GetCurBuildingViewBarPoint() const;
    // A hammer starts flying: HammerNum - 1 and HammerNumChange.
    void UseHammer();
    // The "next" action after building (see the header comment).
    void BuildNextView();

    // The world point where hammers start for a press at `screenPoint` (screen pixels, origin at
    // the bottom-left): in front of the city's camera at its near plane + 20.
    static glm::vec3 BuildStartPoint(const glm::vec2& screenPoint);

    // The advert television (made on its first ShowNoAds), or nullptr.
    CityScene* NoAdsScene() const { return noAdsView.get(); }
    View::PiggyBankView* PiggyBankScene() const { return piggyBankView.get(); }
    // The cover scene on screen, or nullptr.
    CityScene* Cover() const { return cover; }
    // The home screen shows the city (ShowBuilding since the last CloseBuilding).
    bool CityShown() const { return cityShown; }

    int HammerNum = 0;
    bool BuildModel = false;
    int CurShowID = 0;
    BuildingView* currentBuildingView = nullptr;
    std::map<int, std::unique_ptr<BuildingView>> buildingViewDic;

private:
    friend class Singleton<BuildingViewMgr>;
    BuildingViewMgr();

    struct Route;
    static const Route ROUTES[];
    void InitMsg();
    void ClearMsg();
    // Makes the view of `id` without showing it; nullptr (logged) when it cannot be made.
    BuildingView* TakeView(int id);
    // With hammers waiting: the first building whose stored progress is ahead of what was flown
    // in, so the hammers land where the model put them; otherwise the one under construction.
    int BuildingToShow() const;
    void HideCity();
    void ShowCover(CityScene* scene);
    void HideCover(CityScene* scene);

    void OnCloseBuilding(const MsgArgs&);
    void OnShowBuilding(const MsgArgs&);
    void OnNextBuilding(const MsgArgs& args);
    void OnBuildStartView(const MsgArgs& args);
    void OnBuildEndView(const MsgArgs&);
    void OnBuildNextView(const MsgArgs&);
    void OnAddHammerView(const MsgArgs& args);
    void OnShowNoAds(const MsgArgs& args);
    void OnShowPiggyBank(const MsgArgs& args);
    void OnPiggyBankExplode(const MsgArgs& args);
    void OnEnterRoomView(const MsgArgs&);

    std::unique_ptr<CityScene> noAdsView;
    std::unique_ptr<View::PiggyBankView> piggyBankView;
    // The node the television stands under, at the city's place.
    engine::ObjectRef cityRoot;
    CityScene* cover = nullptr;
    bool cityShown = false;
    bool msgRegistered = false;
};

}  // namespace kerbside
