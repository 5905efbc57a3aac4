#pragma once
// RoomView: the scene of the level being played in one city building's room. It builds a
// sub-level from the level object and the layout file, keeps the maps from the model's records
// to the view objects, recycles every view through its wait lists, and tears the sub-level down
// again. It decides no rule: the model (RoomInfo) decides, the room view shows and reports back.
//
// Where the operations live:
//   room_view.cpp            construction, per-frame update, look-ups, clearing, closing, tutorial
//                            hooks, countdown label, colours that can leave, last-spot warning
//   room_view_build.cpp      set-up of a sub-level: level object, buses, garages, conveyor,
//                            barriers, bombs, patients, roads, spots
//   room_view_transition.cpp the slide between two sub-levels
//   room_view_park.cpp       spot refresh, no-spot answer, VIP spot
//   room_view_bus.cpp        taps, the drive, departures, hidden buses, shuffle
//   room_view_people.cpp     the queue, boarding, sort, emojis
//   room_view_hazards.cpp    bombs, helicopter, patients, rich man
//
// Ownership: the room view owns every view it ever made (the *Store vectors); the dictionaries
// and wait lists hold plain pointers into those stores. View destructors must not touch scene
// objects (the scene may already be gone when a room view is destroyed); Close() destroys the
// objects while the room is still alive.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/base/game_enums.h"
#include "game/data/level_map.h"
#include "game/level/model/room_info.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Text;
class Transform;
}  // namespace engine

namespace kerbside {

class BusView;
class PeopleView;
class BombView;
class BarrierView;
class PatientView;
class CopterView;
class RichManView;
class EmojiView;
class ParkView;
class ChekuView;
class ConveyorView;
class LevelMono;
class RoomView;

// Defined with the bus view and the emoji view (underlying type int).
enum class BusMoveStage : int;
enum class EmojiType : int;

// A map that keeps insertion order (the room walks buses and spots in the order they were made).
// Values are plain pointers; lookups are linear, which is fine for a lot's few dozen entries.
template <typename K, typename V>
class OrderedDic {
public:
    using Entry = std::pair<K, V>;
    V Get(const K& key) const {
        for (const Entry& e : entries)
            if (e.first == key) return e.second;
        return V{};
    }
    bool Contains(const K& key) const {
        for (const Entry& e : entries)
            if (e.first == key) return true;
        return false;
    }
    // Replaces the value of a key already present, else appends.
    void Set(const K& key, V value) {
        for (Entry& e : entries)
            if (e.first == key) {
                e.second = value;
                return;
            }
        entries.emplace_back(key, value);
    }
    bool Remove(const K& key) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->first == key) {
                entries.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { entries.clear(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};

// The tutorial script of a level (guide_levels.h; see RoomView::SetGuideFactory).
class IGuideLevel {
public:
    virtual ~IGuideLevel() = default;
    // Shows the next step, or ends the script when every step is done.
    virtual void ShowGuide() = 0;
    // Whether the step on screen points at `param` (a bus node, a prop kind).
    virtual bool CanClickGuide(const std::any& param) const = 0;
    // A click the script may accept (a bus node, a prop kind); true when it moved on.
    virtual bool ClickGuide(const std::any& param, bool showNext) = 0;
    virtual bool IsFinish() const = 0;
};

class RoomView {
public:
    static constexpr float PEOPLE_SPACE = 0.7f;
    static constexpr float UNIT_MOVE_TIME = 0.2f;
    static constexpr int HORIZ_NUM = 15;
    static constexpr int LIST_MAX = 25;
    static constexpr float EMOJI_TIME = 3.2f;
    // How far the lot slides out between two sub-levels, and how long each half takes.
    static constexpr float SLIDE_DISTANCE = 38.f;
    static constexpr float SLIDE_TIME = 0.7f;

    // Looks up the room's nodes and creates the rich man on "Mgr/RichMan".
    RoomView(engine::GameObject* object, int id);
    ~RoomView();
    RoomView(const RoomView&) = delete;
    RoomView& operator=(const RoomView&) = delete;

    // ---- Frame (room_view.cpp)
    void SetData(kerbside::RoomInfo* roomInfo, int level);
    void Init();
    // Per frame: the conveyor and the rich man.
    void Update();
    void ClearData();
    // Destroys the idle views' objects and the room object (another building's room replaces it).
    void Close();
    BusView* GetBusView(const engine::Transform* node) const;
    BusView* GetBusView(const kerbside::BusInfo* busInfo) const;
    ChekuView* GetChekuView(const engine::Transform* node) const;
    BarrierView* GetBarrierView(const engine::Transform* node) const;
    bool CheckRoadHit(const engine::Transform* node) const;
    // Index of the node in roadList, or -1.
    int RoadIndex(const engine::Transform* node) const;
    ParkView* GetVipParkView() const;
    ParkView* GetParkView(const kerbside::ParkInfo* parkInfo) const;
    CanMoveColorList GetCanMoveColor() const;
    void CheckWarningShow();
    void CheckAmbulanceStart();
    void ClickGuide(const std::any& param, bool showNext);
    void ShowGuide();
    void AmbulanceCountdown(int lastTime);
    void AmbulanceCountdownShow(bool show);
    void ChangeIsGuide(bool state) { IsGuide = state; }
    // The colour-blind aid was switched: every bus and passenger redraws its sign.
    void RefreshColorAid();
    engine::Transform* GetAmbulancePos() const;
    engine::Transform* GePatientPos() const;
    engine::Transform* GeBombPos() const;
    // The sub-level transition (room_view_transition.cpp): clear, slide, build the next one.
    void SubLvPass();
    void SubLvPassAnim(std::function<void()> callback);

    using GuideFactory =
        std::function<std::unique_ptr<IGuideLevel>(RoomView& room, int level, int subLv)>;
    // The tutorial installs its scripts here; without a factory no level has a script.
    static void SetGuideFactory(GuideFactory factory);

    // ---- Set-up (room_view_build.cpp)
    void CreateLevelView();
    void InitBus();
    void CreateBusByMap();
    BusView* CreateBusView(int busID, const BusAttr& busAttr, engine::Transform* parent,
                           PlaceEnum place);
    BarrierView* CreateBarrierView(const BarrierAttr& barrierAttr, engine::Transform* parent);
    void InitLevelScene();
    void InitBomb();
    void InitPatient();
    void InitRoad();
    void InitPark();
    void InitGuide();

    // ---- Spots (room_view_park.cpp)
    void ParkRefeshView(kerbside::ParkInfo* parkInfo, bool playUnlock);
    void ParkNoFind(kerbside::BusInfo* busInfo);

    // ---- Buses (room_view_bus.cpp)
    void ClickBus(engine::Transform* node);
    void BusStartMove(kerbside::ParkInfo* parkInfo);
    void AmbulanceStartMove(kerbside::PatientInfo* patientInfo);
    void AmbulanceBindPatient(kerbside::PatientInfo* patientInfo);
    void RefreshBusHide();
    void UseRefeshView();
    void BusLeave();
    BusMoveStage GetBusMoveStage(float originAngleY, const engine::Transform* hit) const;
    void GmShowRoundBus();

    // ---- Queue (room_view_people.cpp)
    void InitPeople();
    void GetOnTheBusViewNew();
    void GetOnVipBusViewNew();
    void BusCompleteView(kerbside::BusInfo* busInfo,
                         const std::vector<kerbside::PeopleInfo*>& people);
    void UseSortView();
    void CoEmoji();
    void CoEmojiPark();
    EmojiView* ShowEmoji(EmojiType type, const glm::vec3& point);
    PeopleView* CreatePeopleView(kerbside::PeopleInfo* info);
    std::vector<glm::vec3> PeoplePathCreate(int slot, PeopleView* view);
    int MoveOnIndex(int slot, kerbside::PeopleInfo* info, int newIndex);
    std::vector<glm::vec3> GetOnBusPath(kerbside::PeopleInfo* info);
    engine::Transform* GetGuidePoint(kerbside::PeopleInfo* info) const;

    // ---- Hazards (room_view_hazards.cpp)
    void CopterFlyView(kerbside::BusInfo* busInfo);
    void BombExplode(kerbside::BombInfo* bombInfo);
    void BombCountdown(kerbside::BombInfo* bombInfo, int lastTime);
    void BusRecoverView(kerbside::BusInfo* busInfo);
    void PatientAliveView(bool isDie);
    void RichManStart();
    void RichManLeave();

    // ---- Developer tools (layout_export.cpp)
    void GMCreateConfig();

    // ---- State, in the order the game's scene keeps it
    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    kerbside::RoomInfo* RoomInfo = nullptr;
    int Level = 0;
    int ID = 0;
    ItemState BusLeaveState = ItemState::CanUse;
    engine::RoutineHandle coEmoji;
    engine::RoutineHandle coEmojiPark;
    LevelType levelType = LevelType::Normal;
    engine::GameObject* LevelGO = nullptr;
    engine::Transform* BusTR = nullptr;
    engine::Transform* conveyorTR = nullptr;
    engine::Transform* chekuTR = nullptr;
    engine::Transform* barrierTR = nullptr;
    engine::Transform* copterTR = nullptr;
    engine::Transform* BGModelTR = nullptr;
    engine::Transform* backRoadBG = nullptr;
    engine::Transform* rootTR = nullptr;
    engine::Transform* busPointTR = nullptr;
    engine::Transform* bandageBGTR = nullptr;
    engine::Transform* patientTR = nullptr;
    engine::Text* txtCountdown = nullptr;
    engine::MeshRenderer* bgCountdown = nullptr;
    engine::Transform* trailingTR = nullptr;  // "Root/FX/FireFliesBlue"
    RichManView* richManView = nullptr;
    std::vector<engine::TweenPtr> activeTweens;
    ConveyorView* conveyorView = nullptr;
    OrderedDic<kerbside::BusInfo*, BusView*> busViewDic;
    std::unordered_map<const engine::Transform*, BusView*> busTRDic;
    std::vector<BusView*> busWaitList;
    OrderedDic<kerbside::BombInfo*, BombView*> bombViewDic;
    std::vector<BombView*> bombWaitList;
    OrderedDic<kerbside::PatientInfo*, PatientView*> patientViewDic;
    std::vector<PatientView*> patientWaitList;
    OrderedDic<const engine::Transform*, BarrierView*> barrierViewDic;
    std::vector<BarrierView*> barrierWaitList;
    OrderedDic<kerbside::PeopleInfo*, PeopleView*> peopleViewDic;
    std::vector<kerbside::PeopleInfo*> peopleCopyList;
    std::vector<PeopleView*> peopleWaitList;
    OrderedDic<const engine::Transform*, ChekuView*> chekuTRDic;
    std::vector<std::unique_ptr<EmojiView>> emojiList;
    std::vector<engine::Transform*> roadList;
    OrderedDic<kerbside::ParkInfo*, ParkView*> parkViewDic;
    std::vector<engine::Transform*> peoplePointList;
    int PeopleMoveOrder = 0;
    int PeopleMoving = 0;
    CopterView* copterView = nullptr;
    std::unique_ptr<IGuideLevel> Guide;
    kerbside::LevelMono* LevelMono = nullptr;
    bool IsGuide = false;

    // ---- Every view this room has made (the dictionaries and wait lists point into these)
    std::vector<std::unique_ptr<BusView>> busViewStore;
    std::vector<std::unique_ptr<PeopleView>> peopleViewStore;
    std::vector<std::unique_ptr<BombView>> bombViewStore;
    std::vector<std::unique_ptr<BarrierView>> barrierViewStore;
    std::vector<std::unique_ptr<PatientView>> patientViewStore;
    std::vector<std::unique_ptr<ParkView>> parkViewStore;  // reused in spot-list order
    std::vector<std::unique_ptr<ChekuView>> chekuViewStore;
    std::unique_ptr<ConveyorView> conveyorStore;
    std::unique_ptr<CopterView> copterStore;
    std::unique_ptr<RichManView> richManStore;

    // The layout record the sub-level was built from (layout-file mode), or none.
    std::optional<LevelMap> levelMap;

private:
    // A level object built from the layout alone, for sub-levels that have no authored one.
    engine::GameObject* BuildPlainLevelObject(const std::string& name);
    engine::Transform* FindRoomNode(const std::string& path, bool required = true) const;
    engine::RoutineHandle hideCheck;  // the one-frame-later RefreshBusHide of a set-up
};

}  // namespace kerbside
