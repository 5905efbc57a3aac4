// Set-up of a sub-level: the level object, the buses (from the layout file, or authored in a
// level template), garages, conveyor, barriers, bombs, patients, roads and spots.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/base/game_global_mgr.h"
#include "game/base/object_pool.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_json_mgr.h"
#include "game/level/scene/barrier_view.h"
#include "game/level/scene/bomb_view.h"
#include "game/level/scene/bus_mono.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/car_park.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/conveyor_view.h"
#include "game/level/scene/figure_meshes.h"
#include "game/level/scene/level_mono.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/patient_view.h"
#include "game/level/scene/plain_garage.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/scene_content.h"
#include "game/level/scene/scene_layers.h"

namespace kerbside {

namespace {
// The position is relative to the parent, so nested calls add up: a child at (9.6, 0, 0) of the
// belt node stands 9.6 to the side of wherever the belt is.
engine::GameObject* Child(engine::Transform* parent, const char* name,
                          glm::vec3 pos = glm::vec3(0.f)) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(pos);
    return go;
}

void AddMesh(engine::GameObject* go, const char* mesh) {
    go->AddComponent<engine::MeshRenderer>()->mesh = engine::Meshes::Get(mesh);
}

// The Text and the NumberLabel share one node, so the node found as "txtNum" carries both. The 60
// degree tilt about X leans the digits back from upright.
engine::GameObject* AddCounter(engine::Transform* parent, const char* name, glm::vec3 pos) {
    engine::GameObject* label = Child(parent, name, pos);
    label->AddComponent<engine::Text>();
    NumberLabel* digits = label->AddComponent<NumberLabel>();
    digits->color = glm::vec4(1.f, 0.96f, 0.8f, 1.f);
    label->transform().SetLocalEulerAngles(glm::vec3(60.f, 0.f, 0.f));
    return label;
}

// The belt of conveyor levels runs where the back road is (its collider goes off then).
constexpr glm::vec3 PLAIN_BELT_POS{0.f, 0.f, -9.1f};
}  // namespace

// ---- The level object

engine::GameObject* RoomView::BuildPlainLevelObject(const std::string& name) {
    // The object stands at the car park's centre, so the quarter turn of an endless pass (a turn
    // of this object about its own origin) turns the lot in place. Its pieces are placed by their
    // room positions: the buses and barriers in world space, the belt and garages offset by it.
    engine::GameObject* level = engine::GameObject::Create(name, Trans);
    // From here on, a piece given in room coordinates must have CENTRE subtracted before it
    // becomes a child. The belt passes PLAIN_BELT_POS - CENTRE, so the offset of this object
    // brings it back to z = -9.1 in the room.
    level->transform().SetLocalPosition(CarPark::CENTRE);
    // CreateLevelView finds the parts by these exact node names: "Bus", "conveyor", "Cheku" and
    // "Barrier".
    Child(&level->transform(), "Bus");
    int guideSlots = 0;
    // The slot count is the highest guide index plus one. Records with guides -1, 0 and 2 give 0,
    // 1 and 3, so three slots; a guide of -1 leaves the count as it was.
    auto countGuide = [&guideSlots](int guide) { guideSlots = std::max(guideSlots, guide + 1); };
    if (levelMap) {
        for (const BusAttr& b : levelMap->Normal) countGuide(b.Guide);
        for (const BarrierAttr& b : levelMap->Barrier) countGuide(b.Guide);
        // The belt node is made only when the layout has conveyor buses, because CreateLevelView
        // takes the mere presence of "conveyor" as the sign of a conveyor level.
        if (!levelMap->Conveyor.empty()) {
            engine::GameObject* belt =
                Child(&level->transform(), "conveyor", PLAIN_BELT_POS - CarPark::CENTRE);
            // Start and End lie 9.6 to either side of the belt's origin, so the run is 19.2 long
            // and goes towards negative x.
            Child(&belt->transform(), "Start", glm::vec3(9.6f, 0.f, 0.f));
            Child(&belt->transform(), "End", glm::vec3(-9.6f, 0.f, 0.f));
            Child(&belt->transform(), "Bus");
            engine::GameObject* model = Child(&belt->transform(), "Model");
            engine::GameObject* belting = Child(&model->transform(), "conveyor");
            AddMesh(belting, "Room_Belt");
            belting->AddComponent<engine::Animator>();
            // Over the near edge where the buses come onto the belt, high enough to clear them and
            // the prop bar of a phone; the belt mesh has a sign board behind it.
            engine::GameObject* quantity =
                Child(&model->transform(), "quantity", glm::vec3(6.6f, 2.0f, -1.3f));
            AddCounter(&Child(&quantity->transform(), "quantity")->transform(), "txtNum",
                       glm::vec3(0.f));
        }
        if (!levelMap->Cheku.empty()) {
            engine::GameObject* garages = Child(&level->transform(), "Cheku");
            // Garage nodes are made in layout order, since CreateBusByMap later pairs child i with
            // the record Cheku[i]. Inserting or reordering children here would put buses in the
            // wrong garage.
            for (size_t i = 0; i < levelMap->Cheku.size(); ++i) {
                // The remainder keeps the index inside POS: record number PLACES takes place 0
                // again.
                const int place = static_cast<int>(i % PlainGarage::PLACES);
                const glm::vec3 at = PlainGarage::POS[place] - CarPark::CENTRE;
                engine::GameObject* g = Child(&garages->transform(), std::to_string(i).c_str(), at);
                g->SetLayer(SceneLayers::CHEKU);
                // The building, as cut to the car park: its collider, and the mesh (made to the
                // uncut size) squeezed to the same ground.
                const PlainGarage::Ground ground = PlainGarage::Body(place);
                // Ground is a flat rectangle, so its y component is the room's z. The result is
                // relative to the garage node, as are the collider, body and counter built from
                // it.
                const glm::vec3 middle(ground.centre.x, 0.f, ground.centre.y);
                // The box is centred half its height above the ground, which puts its underside at
                // the node's level.
                g->AddComponent<engine::BoxCollider>(
                    middle + glm::vec3(0.f, PlainGarage::BODY_HEIGHT * 0.5f, 0.f),
                    glm::vec3(ground.size.x, PlainGarage::BODY_HEIGHT, ground.size.y));
                engine::GameObject* body = Child(&g->transform(), "Model", middle);
                // Each ground axis is scaled by wanted size over mesh size, so ground half as wide
                // as BODY_SIZE gives 0.5. Height keeps the scale 1 and matches BODY_HEIGHT only as
                // far as the mesh does.
                body->transform().SetLocalScale(
                    glm::vec3(ground.size.x / PlainGarage::BODY_SIZE.x, 1.f,
                              ground.size.y / PlainGarage::BODY_SIZE.y));
                AddMesh(body, "Room_Garage");
                Child(&g->transform(), "Start", middle);
                Child(&g->transform(), "End", glm::vec3(0.f, 0.f, PlainGarage::EXIT_Z));
                Child(&g->transform(), "Bus");
                const glm::vec3 counter = middle + glm::vec3(0.f, 2.3f, 0.f);
                // UIPoint marks where the counter belongs. It starts at the same spot as UIModel,
                // and CreateLevelView puts UIModel/Model back on it after turning the lot.
                Child(&g->transform(), "UIPoint", counter);
                engine::GameObject* ui = Child(&g->transform(), "UIModel", counter);
                engine::GameObject* uiModel = Child(&ui->transform(), "Model");
                AddCounter(&uiModel->transform(), "txtNum", glm::vec3(0.f));
                engine::GameObject* sign = Child(&uiModel->transform(), "Sign");
                AddMesh(sign, "Room_CounterSign");
                sign->transform().SetLocalEulerAngles(glm::vec3(60.f, 0.f, 0.f));
            }
        }
        if (!levelMap->Barrier.empty()) Child(&level->transform(), "Barrier");
    }
    // The slots are made before a bus or barrier exists, because CreateBusView and
    // CreateBarrierView call AddGuide with indices counted above.
    kerbside::LevelMono* mono = level->AddComponent<kerbside::LevelMono>();
    mono->EnsureGuideSlots(guideSlots);
    return level;
}

// Takes an authored level object if one resolves, else builds a plain one, then looks up its
// nodes, creates the layout's buses and finally turns the lot. The order matters: CreateBusByMap
// reads BusTR, conveyorTR, chekuTR, barrierTR and LevelMono. In template mode no bus is made here;
// InitBus does that.
void RoomView::CreateLevelView() {
    const bool byPrefab = GameGlobalMgr::Instance().LevelBusByPrefab;
    const int lv = RoomInfo->RandomLv;
    const int sub = RoomInfo->RandomSubLv;
    // Level 12, sub-level 2 gives "Level_12_2", looked up as "Level/Level_12_2", or as
    // "LevelMap/Level_12_2" in template mode.
    const std::string name = fmt::format("Level_{}_{}", lv, sub);
    const std::string path = (byPrefab ? "LevelMap/" : "Level/") + name;
    if (!byPrefab) {
        // An empty result does not stop the set-up: the plain object then gets just its Bus node,
        // and CreateBusByMap goes straight to the PeopleInfoCreate message.
        levelMap = RefLevelMap::LoaderLevel(lv, sub);
        if (!levelMap)
            engine::Log::ErrorF("RoomView: no layout for level {}-{}; the lot stays empty", lv,
                                sub);
    }

    engine::Transform* levelNode = nullptr;
    std::shared_ptr<const engine::SceneTemplate> authored;
    // The path is resolved before loading because having no file is the ordinary case for a lot
    // built from its layout.
    if (!engine::Resources::Resolve(path, {".json"}).empty())
        authored = engine::Resources::LoadTemplate(path);
    if (authored) {
        LevelGO = authored->Instantiate(Trans);
        // In template mode the level is a child of the instantiated object, named like the level;
        // otherwise the instantiated root is the level itself. LevelGO stays the root in both
        // cases.
        levelNode = byPrefab ? LevelGO->transform().Find(name) : &LevelGO->transform();
        if (!levelNode) {
            engine::Log::ErrorF("RoomView: level object {} has no child {}", path, name);
            levelNode = &LevelGO->transform();
        }
    } else {
        // The game ships no level objects: the plain one is how every lot is built, so it is a
        // plain line, not a warning.
        if (byPrefab)
            engine::Log::ErrorF("RoomView: no level template {}", path);
        else
            engine::Log::InfoF("RoomView: no level object {}; a plain one is built from the layout",
                               path);
        LevelGO = BuildPlainLevelObject(name);
        levelNode = &LevelGO->transform();
    }

    // Bus is the one node the set-up cannot do without, so it is created when absent. The other
    // three may stay null, which means the level has no such feature.
    BusTR = levelNode->Find("Bus");
    if (!BusTR) {
        engine::Log::ErrorF("RoomView: level object {} has no Bus node", path);
        BusTR = &engine::GameObject::Create("Bus", levelNode)->transform();
    }
    conveyorTR = levelNode->Find("conveyor");
    chekuTR = levelNode->Find("Cheku");
    barrierTR = levelNode->Find("Barrier");
    // The plain object already carries this component; an authored one may not, and later code in
    // this function uses it without a test.
    LevelMono = levelNode->gameObject().GetComponent<kerbside::LevelMono>();
    if (!LevelMono) LevelMono = levelNode->gameObject().AddComponent<kerbside::LevelMono>();
    LevelMono->ResolveAuthoredLists();

    // With a belt, the background model is hidden and the back road's collider switched off, as
    // the belt takes that ground. Both are set either way, so a normal level after a conveyor
    // level gets them back.
    const bool noConveyor = conveyorTR == nullptr;
    if (BGModelTR) BGModelTR->gameObject().SetActive(noConveyor);
    if (backRoadBG)
        if (auto* road = backRoadBG->gameObject().GetComponent<engine::BoxCollider>())
            road->SetEnabled(noConveyor);

    // Must run before the turn below, so that the buses already hang under the level object and
    // turn with it.
    if (!byPrefab) CreateBusByMap();

    if (RoomInfo && RoomInfo->LoopRound > 0 && noConveyor) {
        // Rounds repeat every four quarter turns: round 1 gives 90 degrees, round 3 gives 270,
        // round 4 gives 0 and round 5 gives 90 again. Conveyor levels are left unturned.
        const float angle = static_cast<float>(RoomInfo->LoopRound % 4) * 90.f;
        LevelGO->transform().SetLocalEulerAngles(glm::vec3(0.f, angle, 0.f));
        // The turn has moved the buses in the room, so an origin point taken before it no longer
        // fits.
        for (auto& [info, view] : busViewDic) view->ResetOriginPoint();
        if (chekuTR)
            for (engine::Transform* garage : chekuTR->Children()) {
                // The garage counters turned with the lot and have to be turned back to stay
                // readable. Subtracting the angle from the yaw does it: in round 1 a model at yaw
                // 0 gets -90, which cancels the parent's 90.
                engine::Transform* model = garage->Find("UIModel/Model");
                engine::Transform* point = garage->Find("UIPoint");
                if (!model || !point) continue;
                model->SetPosition(point->Position());
                glm::vec3 e = model->LocalEulerAngles();
                model->SetLocalEulerAngles(glm::vec3(e.x, e.y - angle, e.z));
            }
    }
}

// ---- Buses

void RoomView::CreateBusByMap() {
    // PeopleInfoCreate is sent even without a layout, so every way out of this function ends with
    // that message.
    if (!levelMap) {
        Send::SendMsg(SendType::PeopleInfoCreate);
        return;
    }
    const LevelMap& map = *levelMap;
    levelType = map.LevelType;
    // One counter runs through normal, conveyor and garage buses in that order. With 10 normal and
    // 4 conveyor records, the ids are 1 to 10 and 11 to 14, and garages begin at 15. A bus that
    // could not be made still uses up its id, so the ones after it keep their numbers.
    int busID = 1;
    for (const BusAttr& attr : map.Normal) CreateBusView(busID++, attr, BusTR, PlaceEnum::Normal);

    if (conveyorTR) {
        // The store owns the view and conveyorView is the plain pointer the rest of the room uses;
        // replacing the store destroys the previous belt view, so both are set together.
        conveyorStore = std::make_unique<ConveyorView>(&conveyorTR->gameObject());
        conveyorView = conveyorStore.get();
        engine::Transform* parent = conveyorTR->Find("Bus");
        if (!parent) parent = conveyorTR;
        for (const BusAttr& attr : map.Conveyor)
            if (BusView* bus = CreateBusView(busID++, attr, parent, PlaceEnum::Conveyor))
                conveyorView->AddBus(bus);
        // The belt is started after its buses have been added, and also when none of them could be
        // made.
        conveyorView->Start(true);
    } else if (!map.Conveyor.empty()) {
        engine::Log::ErrorF(
            "RoomView: level {}-{} has conveyor buses but its level object no conveyor",
            map.LevelID, map.LevelSubID);
    }

    if (chekuTR) {
        for (int i = 0; i < chekuTR->ChildCount(); ++i) {
            engine::Transform* node = chekuTR->GetChild(i);
            chekuViewStore.push_back(std::make_unique<ChekuView>(&node->gameObject()));
            ChekuView* garage = chekuViewStore.back().get();
            chekuTRDic.Set(node, garage);
            // A garage node beyond the layout's records still gets a view and a refresh, only
            // without buses. Records beyond the nodes make no buses and are reported after the
            // loop.
            if (i < static_cast<int>(map.Cheku.size())) {
                engine::Transform* parent = node->Find("Bus");
                if (!parent) parent = node;
                for (const BusAttr& attr : map.Cheku[static_cast<size_t>(i)].BusList)
                    if (BusView* bus = CreateBusView(busID++, attr, parent, PlaceEnum::Cheku))
                        garage->AddBus(bus);
            }
            // Refreshed once the garage has its full list of buses, not after each one.
            garage->Refesh();
        }
        if (map.Cheku.size() > static_cast<size_t>(chekuTR->ChildCount()))
            engine::Log::ErrorF(
                "RoomView: level {}-{} has {} garages in its layout but {} in its level object",
                map.LevelID, map.LevelSubID, map.Cheku.size(), chekuTR->ChildCount());
    }

    if (barrierTR)
        for (const BarrierAttr& attr : map.Barrier) CreateBarrierView(attr, barrierTR);

    // Comes last, after the bus records of all three places have gone through CreateBusView.
    Send::SendMsg(SendType::PeopleInfoCreate);
}

// Reuses an idle view of the same type or makes a new one, then ties it to the model's record.
// Returns null when there is no template or the model has no such bus, so callers must test the
// result before handing it to a belt or garage.
BusView* RoomView::CreateBusView(int busID, const BusAttr& busAttr, engine::Transform* parent,
                                 PlaceEnum place) {
    BusView* view = nullptr;
    // The type has to match because the object is chosen by type: type 2 comes from the template
    // "Bus_1_2", and a view keeps its object when recycled.
    for (auto it = busWaitList.begin(); it != busWaitList.end(); ++it)
        if ((*it)->Type == busAttr.Type) {
            view = *it;
            busWaitList.erase(it);
            break;
        }
    if (!view) {
        engine::GameObject* object = ObjectPool::Instance().Get(
            "Bus", fmt::format("Bus_1_{}", static_cast<int>(busAttr.Type)));
        if (!object) {
            engine::Log::ErrorF("RoomView: no bus template for type {}; bus {} left out",
                                static_cast<int>(busAttr.Type), busID);
            return nullptr;
        }
        busViewStore.push_back(std::make_unique<BusView>(busID, object));
        // The pointer stays valid when the store grows, since the vector moves its unique_ptrs and
        // not the views they own.
        view = busViewStore.back().get();
    }
    // InitView comes before the model look-up below: the id and attributes must be on the view
    // first, and only then is the model asked whether it holds a bus of this id.
    view->InitView(busID, parent, busAttr, place);
    // A negative guide index means the tutorial does not use this bus.
    if (busAttr.Guide >= 0 && LevelMono) LevelMono->AddGuide(busAttr.Guide, view->Trans);
    kerbside::BusInfo* info = RoomInfo ? RoomInfo->GetBus(busID) : nullptr;
    if (!info) {
        // The model refused the record (logged there): the view goes back to the idle ones.
        view->ClearData();
        // The view stays owned by busViewStore; only the plain pointer goes to the wait list,
        // where the next bus of this type can pick it up.
        busWaitList.push_back(view);
        return nullptr;
    }
    // The room finds a bus in two ways: by scene node through busTRDic and by model record through
    // busViewDic. A bus has to be in both or one of the GetBusView look-ups misses it.
    busTRDic[view->Trans] = view;
    view->SetData(info, this);
    busViewDic.Set(info, view);
    return view;
}

// The template-mode counterpart of CreateBusByMap: it wraps nodes already standing in the level
// object instead of fetching objects from the pool. In layout mode it returns at once, as
// CreateLevelView has made the buses by then.
void RoomView::InitBus() {
    if (!GameGlobalMgr::Instance().LevelBusByPrefab || !BusTR) return;
    int busID = 1;
    auto adopt = [&](engine::Transform* node) -> BusView* {
        busViewStore.push_back(std::make_unique<BusView>(busID, &node->gameObject()));
        BusView* view = busViewStore.back().get();
        view->ID = busID;
        // An authored bus is made known to the model with what its BusMono carries (its
        // constructor may have done so already).
        if (RoomInfo && !RoomInfo->GetBus(busID) && view->busMono)
            Send::SendMsg(
                SendType::BusInfoCreate,
                Args(busID, view->busMono->Color, view->busMono->BusType, 0, PlaceEnum::Normal, 0));
        kerbside::BusInfo* info = RoomInfo ? RoomInfo->GetBus(busID) : nullptr;
        // Advanced before the null test, so a node the model does not know still uses up its id
        // and the next node gets a fresh one.
        ++busID;
        if (!info) return nullptr;
        // There is no layout record to read the level type from, so a single ambulance bus makes
        // the whole level an ambulance level. InitLevelScene depends on this value and has to run
        // afterwards.
        if (info->Type == BusType::Ambulance) levelType = LevelType::Ambulance;
        busTRDic[view->Trans] = view;
        view->SetData(info, this);
        busViewDic.Set(info, view);
        return view;
    };
    // Children are copied first: a bus leaving its parent must not shift the walk.
    std::vector<engine::Transform*> nodes = BusTR->Children();
    for (engine::Transform* node : nodes) adopt(node);
    if (conveyorTR) {
        conveyorStore = std::make_unique<ConveyorView>(&conveyorTR->gameObject());
        conveyorView = conveyorStore.get();
        // A belt without a Bus child is still started, just with no buses on it.
        if (engine::Transform* belt = conveyorTR->Find("Bus")) {
            nodes = belt->Children();
            for (engine::Transform* node : nodes)
                if (BusView* bus = adopt(node)) conveyorView->AddBus(bus);
        }
        conveyorView->Start(true);
    }
    if (chekuTR)
        for (engine::Transform* node : chekuTR->Children()) {
            chekuViewStore.push_back(std::make_unique<ChekuView>(&node->gameObject()));
            ChekuView* garage = chekuViewStore.back().get();
            chekuTRDic.Set(node, garage);
            if (engine::Transform* inside = node->Find("Bus")) {
                // Copied for the same reason as above; the list can be reused because the walk
                // over the belt's buses has ended.
                nodes = inside->Children();
                for (engine::Transform* bus : nodes)
                    if (BusView* view = adopt(bus)) garage->AddBus(view);
            }
            garage->Refesh();
        }
    if (barrierTR) {
        nodes = barrierTR->Children();
        for (engine::Transform* node : nodes) {
            barrierViewStore.push_back(std::make_unique<BarrierView>(&node->gameObject()));
            BarrierView* view = barrierViewStore.back().get();
            // No BarrierAttr exists for an authored barrier, so this call stands in for the
            // SetData of CreateBarrierView.
            view->GmSetData();
            barrierViewDic.Set(view->Trans, view);
        }
    }
    // Sent after the last node is adopted, at the same point of the set-up as in CreateBusByMap.
    Send::SendMsg(SendType::PeopleInfoCreate);
}

// Recycles by type like CreateBusView, but without asking the model: a barrier exists only in the
// scene and is registered by its node. Returns null when the pool has no object for the type.
BarrierView* RoomView::CreateBarrierView(const BarrierAttr& barrierAttr,
                                         engine::Transform* parent) {
    BarrierView* view = nullptr;
    for (auto it = barrierWaitList.begin(); it != barrierWaitList.end(); ++it)
        if ((*it)->Type == barrierAttr.Type) {
            view = *it;
            barrierWaitList.erase(it);
            break;
        }
    if (!view) {
        engine::GameObject* object = ObjectPool::Instance().Get(
            "Barrier", fmt::format("barrier_{}", static_cast<int>(barrierAttr.Type)));
        if (!object) return nullptr;
        barrierViewStore.push_back(std::make_unique<BarrierView>(object));
        view = barrierViewStore.back().get();
    }
    view->SetData(barrierAttr, parent);
    if (barrierAttr.Guide >= 0 && LevelMono) LevelMono->AddGuide(barrierAttr.Guide, view->Trans);
    barrierViewDic.Set(view->Trans, view);
    return view;
}

// ---- Scene extras

void RoomView::InitLevelScene() {
    // Relies on levelType, which CreateBusByMap or InitBus sets, so it must follow them. A type
    // that is neither Normal nor Ambulance hides both nodes.
    if (bandageBGTR) bandageBGTR->gameObject().SetActive(levelType == LevelType::Normal);
    if (patientTR) patientTR->gameObject().SetActive(levelType == LevelType::Ambulance);
    if (txtCountdown) txtCountdown->gameObject().SetActive(true);
}

// Gives each bomb record of the model a view and links it with its bus. The buses must be
// registered first, because GetBusView searches the maps they are entered in.
void RoomView::InitBomb() {
    if (!RoomInfo) return;
    for (const auto& [id, bomb] : RoomInfo->BombDic) {
        BombView* view = nullptr;
        if (!bombWaitList.empty()) {
            // Bomb views share one template, so whichever has been idle longest at the front will
            // do; no type is compared.
            view = bombWaitList.front();
            bombWaitList.erase(bombWaitList.begin());
        } else {
            engine::GameObject* object = ObjectPool::Instance().Get("Particle", "BOMB");
            // Leaves the function rather than skipping one bomb, since the next one would ask for
            // the same template.
            if (!object) return;
            bombViewStore.push_back(std::make_unique<BombView>(object));
            view = bombViewStore.back().get();
        }
        // The link goes both ways: the bomb view is given its bus and the bus is told of its bomb.
        // If the bus has no view, the bomb is still registered, with a null bus.
        BusView* bus = GetBusView(bomb->BusInfo);
        view->SetData(bomb.get(), bus);
        if (bus) bus->BindBomb(view);
        bombViewDic.Set(bomb.get(), view);
    }
}

// Places each patient of the model on the ManPoint child whose name is the patient's ID, then
// writes the starting time on the countdown label.
void RoomView::InitPatient() {
    if (!RoomInfo) return;
    std::map<int, engine::Transform*> points;
    if (engine::Transform* manPoint = patientTR ? patientTR->Find("ManPoint") : nullptr)
        for (engine::Transform* child : manPoint->Children()) {
            const std::string& n = child->gameObject().Name();
            int number = 0;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), number);
            // The whole name must be a number: "3" is taken as 3, while "3a" stops before its end
            // and is passed over. An empty name fails to parse. If two children share a number,
            // the later one wins.
            if (ec == std::errc() && end == n.data() + n.size()) points[number] = child;
        }
    for (const auto& [id, patient] : RoomInfo->PatientDic) {
        PatientView* view = nullptr;
        if (!patientWaitList.empty()) {
            view = patientWaitList.front();
            patientWaitList.erase(patientWaitList.begin());
        } else {
            engine::GameObject* object = ObjectPool::Instance().Get("People", "bandage_man");
            if (!object) return;
            patientViewStore.push_back(std::make_unique<PatientView>(object));
            view = patientViewStore.back().get();
        }
        auto point = points.find(patient->ID);
        if (point == points.end())
            engine::Log::ErrorF("RoomView: the room has no place for patient {}", patient->ID);
        // A patient without a numbered place is not dropped: it gets patientTR itself as its point
        // and is registered like the others.
        view->SetData(patient.get(), point == points.end() ? patientTR : point->second, this);
        patientViewDic.Set(patient.get(), view);
    }
    // Written even if the model has no patients; whether the label can be seen depends on the
    // active state of its node.
    if (txtCountdown)
        SetSceneLabel(&txtCountdown->transform(),
                      ToolMgr::GetTimeDesc(RoomInfo->AmbulanceTime, true));
}

void RoomView::InitRoad() {
    // Cleared first, so a room without the RoadPoint node ends with an empty list instead of the
    // previous one. RoadIndex counts in this list, so the child order is the road numbering.
    roadList.clear();
    if (engine::Transform* roads = FindRoomNode("Mgr/CreatePointController/RoadPoint"))
        roadList = roads->Children();
}

// Rebuilds the map from the model's spots to their views. The map is emptied before the loop,
// which may destroy a view when its node has changed, so no old entry is left pointing at it.
void RoomView::InitPark() {
    parkViewDic.Clear();
    if (!RoomInfo) return;
    for (size_t i = 0; i < RoomInfo->ParkList.size(); ++i) {
        kerbside::ParkInfo* park = RoomInfo->ParkList[i].get();
        // The index counts every spot in the list, the VIP one included. With the VIP spot at
        // index 4, the spot after it looks for BusPoint/5, so the room's node numbers must leave
        // that gap.
        const std::string path = park->Type == ParkType::VIP
                                     ? std::string("Mgr/CreatePointController/VipPoint/0")
                                     : fmt::format("Mgr/CreatePointController/BusPoint/{}", i);
        engine::Transform* node = FindRoomNode(path);
        // A spot without a node gets no entry in the map, so looking it up there yields null.
        if (!node) continue;
        // Spot views stay with their room nodes: one per index, made on first use.
        if (parkViewStore.size() <= i) parkViewStore.resize(i + 1);
        // Growing the store can leave null slots for spots skipped above, hence the null test. A
        // view bound to another node is replaced, since it would act on the wrong object.
        if (!parkViewStore[i] || parkViewStore[i]->ItemGO != &node->gameObject())
            parkViewStore[i] = std::make_unique<ParkView>(static_cast<int>(i), &node->gameObject());
        ParkView* view = parkViewStore[i].get();
        // Done for reused views too, because a view kept from an earlier sub-level must be given
        // the current ParkInfo.
        view->SetData(park);
        parkViewDic.Set(park, view);
    }
}

}  // namespace kerbside
