/*
 * Decides what the city shows, either one building or a cover in its place (the advert television
 * or the piggy bank), and keeps the count of hammers waiting to fly. Messages drive it: Init
 * readies the current building and registers the handlers, which then change the shared state of
 * current view, cover, cityShown, HammerNum and BuildModel. Views are made on first need and kept,
 * so a building left behind keeps its progress and its flights. The building views read HammerNum
 * and spend it through UseHammer, while BuildModel stays on from showing the city with hammers
 * until BuildNextView finds none left or drops them.
 */
#include "game/city/building_view_mgr.h"

#include <fmt/format.h>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "game/base/object_pool.h"
#include "game/city/city_content.h"
#include "game/city/city_looks.h"
#include "game/city/no_ads_view.h"
#include "game/city/piggy_bank_view.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/meta/building_mgr.h"

namespace kerbside {

namespace {
constexpr const char* POOL = "Building";
constexpr const char* PIGGY_BANK = "PiggyBank";

// Hammers start this far in front of the city's camera, past its near plane.
constexpr float START_DEPTH = 20.f;

// The advert television as the city shows it: set up afresh each time, its camera the one that
// draws while it is up, its clock stepped only then.
class TelevisionScene : public CityScene {
public:
    explicit TelevisionScene(std::unique_ptr<View::NoAdsView> view) : tv(std::move(view)) {}
    void Show() override {
        tv->ItemGO->SetActive(true);
        tv->SetUp();
        if (tv->camera) tv->camera->isMain = true;
    }
    void Hide() override {
        // Recover runs while the object is still active; the camera then gives up its main role
        // before the scene goes dark.
        tv->Recover();
        if (tv->camera) tv->camera->isMain = false;
        tv->ItemGO->SetActive(false);
    }
    void Update(float deltaTime) override {
        if (tv->ItemGO->ActiveSelf()) tv->Update(deltaTime);
    }

private:
    std::unique_ptr<View::NoAdsView> tv;
};
}  // namespace

// Every message the city view hears, with its handler.
struct BuildingViewMgr::Route {
    SendType type;
    void (BuildingViewMgr::*handle)(const MsgArgs&);
};

// InitMsg and ClearMsg both walk this table, so a handler added here is registered and
// unregistered alike.
const BuildingViewMgr::Route BuildingViewMgr::ROUTES[] = {
    {SendType::CloseBuilding, &BuildingViewMgr::OnCloseBuilding},
    {SendType::ShowBuilding, &BuildingViewMgr::OnShowBuilding},
    {SendType::NextBuilding, &BuildingViewMgr::OnNextBuilding},
    {SendType::BuildStartView, &BuildingViewMgr::OnBuildStartView},
    {SendType::BuildEndView, &BuildingViewMgr::OnBuildEndView},
    {SendType::BuildNextView, &BuildingViewMgr::OnBuildNextView},
    {SendType::AddHammerView, &BuildingViewMgr::OnAddHammerView},
    {SendType::ShowNoAds, &BuildingViewMgr::OnShowNoAds},
    {SendType::ShowPiggyBank, &BuildingViewMgr::OnShowPiggyBank},
    {SendType::PiggyBankExplode, &BuildingViewMgr::OnPiggyBankExplode},
    {SendType::EnterRoomView, &BuildingViewMgr::OnEnterRoomView},
};

BuildingViewMgr::BuildingViewMgr() = default;
BuildingViewMgr::~BuildingViewMgr() = default;

void BuildingViewMgr::Init() {
    RegisterCityContent();
    BuildingMgr& buildings = BuildingMgr::Instance();
    CurShowID = buildings.CurID;
    if (BuildingView* view = TakeView(buildings.CurID)) {
        currentBuildingView = view;
        // The view is only made ready here; OnShowBuilding is what brings it on screen.
        view->Hide();
    }
    InitMsg();
}

void BuildingViewMgr::Clear() {
    // Only the handlers go; the views and the hammer count stay.
    ClearMsg();
}

void BuildingViewMgr::InitMsg() {
    // The flag keeps a second Init from registering each handler twice.
    if (msgRegistered) return;
    msgRegistered = true;
    for (const Route& route : ROUTES) Send::RegisterMsg(route.type, this, route.handle);
}

void BuildingViewMgr::ClearMsg() {
    if (!msgRegistered) return;
    msgRegistered = false;
    for (const Route& route : ROUTES) Send::UnregisterMsg(route.type, this, route.handle);
}

void BuildingViewMgr::Update() {
    const float dt = engine::Clock().DeltaTime();
    // Only the current building needs stepping, for its volleys; the hammers of the others fly on
    // tweens.
    if (currentBuildingView) currentBuildingView->Update(dt);
    if (noAdsView) noAdsView->Update(dt);
}

BuildingView* BuildingViewMgr::TakeView(int id) {
    if (auto it = buildingViewDic.find(id); it != buildingViewDic.end()) return it->second.get();
    BuildingInfo* info = BuildingMgr::Instance().GetBuildingInfoFromID(id);
    // A failure leaves nothing in the dictionary, so the next call tries again.
    if (!info) return nullptr;
    // The building's content is registered before the pool is asked for its object.
    RegisterBuildingContent(id);
    engine::GameObject* go = ObjectPool::Instance().Get(POOL, fmt::format("Building_{:02d}", id));
    if (!go) return nullptr;
    auto view = std::make_unique<BuildingView>(go, id);
    // Runs once per view, when it is made. Binding again on each show would reset CurValue and the
    // launch count while hammers are still in the air.
    view->SetData(info);
    BuildingView* raw = view.get();
    buildingViewDic[id] = std::move(view);
    return raw;
}

void BuildingViewMgr::ShowBuildingByID(int id) {
    BuildingView* view = TakeView(id);
    if (!view) return;
    if (view != currentBuildingView) {
        if (currentBuildingView) currentBuildingView->Hide();
        currentBuildingView = view;
        CurShowID = id;
    }
    // Under a cover the choice of building changes but stays hidden; HideCover shows it later.
    if (cover)
        view->Hide();
    else
        view->Show();
}

bool BuildingViewMgr::CurShowIsMax() const {
    return CurShowID >= BuildingMgr::Instance().BuildingMax;
}

std::optional<glm::vec3> BuildingViewMgr::GetCurBuildingViewBarPoint() const {
    if (!currentBuildingView) return std::nullopt;
    return currentBuildingView->GetBarPoint();
}

void BuildingViewMgr::UseHammer() {
    // The caller first checks that a hammer is left, as LaunchHammer does.
    HammerNum--;
    Send::SendMsg(SendType::HammerNumChange);
}

glm::vec3 BuildingViewMgr::BuildStartPoint(const glm::vec2& screenPoint) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return glm::vec3(0.f);
    // The third value is the depth in front of the camera: a near plane at 0.5 gives 20.5.
    return camera->ScreenToWorldPoint(glm::vec3(screenPoint, camera->nearClip + START_DEPTH));
}

int BuildingViewMgr::BuildingToShow() const {
    BuildingMgr& buildings = BuildingMgr::Instance();
    // With hammers waiting, the first building whose watched progress trails its stored progress
    // takes them: one with 10 shown of 30 stored is picked before any later one. Without hammers,
    // or when none trails, the current building is shown.
    if (HammerNum > 0)
        for (BuildingInfo* info : buildings.Buildings())
            if (info->ShowValue < info->CurValue()) return info->SID;
    return buildings.CurID;
}

void BuildingViewMgr::BuildNextView() {
    BuildingView* view = currentBuildingView;
    if (HammerNum <= 0) {
        BuildModel = false;
        // Out of hammers with the building unfinished, there is nothing to move on to in the city,
        // so the player goes to the next level. A finished building falls through to the camera
        // move below.
        if (!view || !view->IsFinished()) {
            Send::SendMsg(SendType::MenuRefeshUI);
            Send::SendMsg(SendType::NextLevel);
            return;
        }
    }
    // Past the last building no view could take the rest, and a count above 0 would bring building
    // mode back the next time the city is shown.
    if (HammerNum > 0 && CurShowIsMax()) {
        engine::Log::InfoF("BuildingViewMgr: {} hammers past the last building are dropped",
                           HammerNum);
        HammerNum = 0;
        BuildModel = false;
    }
    if (!view) return;
    // The switch waits for the camera's return, so this view is back in its opening pose when it
    // is next shown. With hammers left BuildModel stays on and the next building takes them.
    view->MoveCameraToStart([view] {
        // At the last building the camera still returns and the menu is refreshed, but no switch
        // is sent.
        if (view->SID < BuildingMgr::Instance().BuildingMax)
            Send::SendMsg(SendType::NextBuilding, Args(true));
        Send::SendMsg(SendType::MenuRefeshUI);
    });
}

void BuildingViewMgr::HideCity() {
    if (currentBuildingView) currentBuildingView->Hide();
    if (cover) cover->Hide();
    // Only the pointer is cleared; the cover scene is kept for its next showing.
    cover = nullptr;
}

void BuildingViewMgr::ShowCover(CityScene* scene) {
    // Asking again for the cover already up does not hide it first, but its Show still runs.
    if (cover && cover != scene) cover->Hide();
    if (currentBuildingView) currentBuildingView->Hide();
    cover = scene;
    cover->Show();
}

void BuildingViewMgr::HideCover(CityScene* scene) {
    // Null when the scene was never made, as on a hide message that comes before the first show.
    if (!scene) return;
    scene->Hide();
    // If another cover has taken over, it stays up and the building stays hidden.
    if (cover != scene) return;
    cover = nullptr;
    // Once a level has been entered or the city closed, cityShown is false and closing a cover
    // must not bring the building back.
    if (cityShown && currentBuildingView) currentBuildingView->Show();
}

// ---- Messages ----------------------------------------------------------------------------------

void BuildingViewMgr::OnCloseBuilding(const MsgArgs&) {
    cityShown = false;
    HideCity();
}

void BuildingViewMgr::OnShowBuilding(const MsgArgs&) {
    // Set before the building is chosen, so the check below can undo it when there is none.
    if (HammerNum > 0) BuildModel = true;
    CameraViewMgr::Instance().ShowCamera(false);
    cityShown = true;
    ShowBuildingByID(BuildingToShow());
    // Building mode hides the Play button: never enter it with no building to fly hammers into.
    if (BuildModel && !currentBuildingView) {
        engine::Log::WarningF("BuildingViewMgr: no building to take {} hammers; they are dropped",
                              HammerNum);
        HammerNum = 0;
        BuildModel = false;
        Send::SendMsg(SendType::MenuRefeshUI);
    }
}

void BuildingViewMgr::OnNextBuilding(const MsgArgs& args) {
    // True steps forward and anything else back: from 3, to 4 or 2. An id that does not exist
    // leaves the view as it is.
    const int id = CurShowID + (MsgArg<bool>(args, 0) ? 1 : -1);
    if (!BuildingMgr::Instance().BuildingDic.count(id)) {
        engine::Log::WarningF("BuildingViewMgr: no building {} to browse to from {}", id,
                              CurShowID);
        return;
    }
    ShowBuildingByID(id);
}

void BuildingViewMgr::OnBuildStartView(const MsgArgs& args) {
    // A press under a cover is ignored, since the building that would launch the hammers is
    // hidden.
    if (!currentBuildingView || cover) return;
    currentBuildingView->StartBuild(MsgArg<glm::vec3>(args, 0));
}

void BuildingViewMgr::OnBuildEndView(const MsgArgs&) {
    // The release passes even under a cover, so a hold cannot outlast the button.
    if (currentBuildingView) currentBuildingView->EndBuild();
}

void BuildingViewMgr::OnBuildNextView(const MsgArgs&) {
    BuildNextView();
}

void BuildingViewMgr::OnAddHammerView(const MsgArgs& args) {
    const int n = MsgArg<int>(args, 0);
    // New hammers only add to the count; building mode starts when the city is next shown.
    if (n > 0) HammerNum += n;
}

void BuildingViewMgr::OnShowNoAds(const MsgArgs& args) {
    const bool show = MsgArg<bool>(args, 0);
    if (!show) {
        HideCover(noAdsView.get());
        return;
    }
    if (!noAdsView) {
        // It stands where the city stands, far from the level's lot.
        if (!cityRoot) {
            cityRoot = engine::GameObject::Create("City");
            cityRoot.Get()->transform().SetPosition(city::CITY_ORIGIN);
        }
        std::unique_ptr<View::NoAdsView> tv = View::NoAdsView::Create(&cityRoot.Get()->transform());
        // On failure noAdsView stays null and the next show message tries again, with the same
        // city root.
        if (!tv || !tv->ItemGO) return;
        noAdsView = std::make_unique<TelevisionScene>(std::move(tv));
    }
    ShowCover(noAdsView.get());
}

void BuildingViewMgr::OnShowPiggyBank(const MsgArgs& args) {
    const bool show = MsgArg<bool>(args, 0);
    if (!show) {
        HideCover(piggyBankView.get());
        return;
    }
    if (!piggyBankView) {
        // Content first, then the pool, as in TakeView. If the pool has no object, no cover is put
        // up and the city stays as it was.
        RegisterPiggyBankContent();
        engine::GameObject* go = ObjectPool::Instance().Get(POOL, PIGGY_BANK);
        if (!go) return;
        piggyBankView = std::make_unique<View::PiggyBankView>(*go);
    }
    ShowCover(piggyBankView.get());
}

void BuildingViewMgr::OnPiggyBankExplode(const MsgArgs& args) {
    // Before the first showing there is no piggy bank, and the message does nothing.
    if (piggyBankView) piggyBankView->Explode(MsgArg<bool>(args, 0));
}

// However a level is entered, the city gives way to it and the level's camera comes back on.
void BuildingViewMgr::OnEnterRoomView(const MsgArgs&) {
    // With neither the city nor a cover up, as when one level follows another, the cameras are
    // left alone.
    if (!cityShown && !cover) return;
    cityShown = false;
    HideCity();
    CameraViewMgr::Instance().ShowCamera(true);
}

}  // namespace kerbside
