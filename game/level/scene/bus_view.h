#pragma once
// BusView: one bus of the lot as the player sees it, bound to its model record (BusInfo).
//
// How a bus gets from the lot into a spot (the drive stage machine)
// ------------------------------------------------------------------
// A bus drives along its own -x axis (its "-right"); its length lies along local x and its
// width along local z ("forward"). Headings are WORLD rotations about y: heading h drives
// towards (-cos h, 0, sin h), so 0 is left on screen, 90 up the screen (towards the spots),
// 180 right. Every decision below reads the world heading, never the local rotation: on
// endless levels the level object is turned a quarter turn per pass while the roads stay put.
//
// A trip is a chain of legs, each one tween whose completion starts the next (MoveNext):
//   Start/DownLeft/DownRight/Left/Right  cast a ray ahead against the roads; the road it meets
//                                        names the next stage (left road: Left, right road:
//                                        Right, back road: DownLeft/DownRight by heading,
//                                        top road: Up) and the hit point is the leg's end
//   Up         the roof opens; drive along the top road until level with the spot's "End"
//   ParkBelow  drive up to "End";  ParkEnd  drive onto the spot;  ParkStart  parked (InPark)
//   Back/Leaving/Leave                   a full bus backs out, turns and drives off screen
//   PatientAbove/AmbulanceLeavling       the ambulance's run to its patient and away
// A ray that meets no road at a decision point would leave the bus standing forever with its
// collider off; instead the bus logs it and drives straight to its spot's "End".
//
// Exit check: three rays ahead (both sides and the middle). Hits are sorted by distance, with a
// ray that met nothing counting as distance 0 (it sorts first); the first bus, garage or barrier
// in that order is bounced against, anything else (roads, scenery) is passed over.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "game/base/game_enums.h"

namespace engine {
class Animator;
class BoxCollider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace kerbside {

struct BusAttr;
class BombView;
class BusInfo;
class ColorAidMono;
class BusMono;
class ChekuView;
class ConveyorView;
class ParkView;
class PatientView;
class RoomView;

enum class BusTopStatus : int { Close = 0, Open = 1 };

enum class BusMoveStage : int {
    Dont = 0,
    Start = 1,
    DownLeft = 2,
    DownRight = 3,
    Left = 4,
    Right = 5,
    Up = 6,
    ParkBelow = 7,
    ParkEnd = 8,
    ParkStart = 9,
    InPark = 10,
    Back = 11,
    Leaving = 12,
    Leave = 13,
    PatientAbove = 14,
    AmbulanceLeavling = 15,
    AmbulanceLeave = 16,
};

const char* BusMoveStageName(BusMoveStage stage);

// An angle in degrees brought into (-180, 180].
float NormalizeAngle(float degrees);
// The world heading (degrees about y) of a node: the direction its -right axis points to.
float WorldHeading(const engine::Transform& node);
// The world direction a bus of heading h drives towards.
glm::vec3 HeadingDirection(float headingDegrees);

class BusView {
public:
    static constexpr float RAY_DIS = 0.45f;
    static constexpr float SPEED = 26.f;
    static constexpr float RAY_LENGTH = 25.f;
    // Legs of the ambulance and the departure legs drive this much faster again.
    static constexpr float FAST_LEG = 1.5f;
    // The heading of the last two legs into a spot, and so of every parked bus: the bays are
    // painted at this angle and each spot's "End" lies on its bay's line.
    static constexpr float PARK_HEADING = 60.f;

    BusView(int id, engine::GameObject* object);

    // ---- Set-up and teardown
    // Layout-file mode: parent, world placement, type, colour, hidden flag; sends BusInfoCreate.
    void InitView(int id, engine::Transform* parent, const BusAttr& attr, PlaceEnum place);
    void SetData(kerbside::BusInfo* busInfo, RoomView* roomView);
    void ClearData();
    // The model confirmed the departure (or the view is cleared).
    void Complete();
    void ResetOriginPoint();
    void LoadMesh();
    void RefreshMate();
    // The colour-blind aid's sign in the place of the rear arrow: shown while the aid is on and
    // the bus's colour is known.
    void RefreshColorAid();

    // ---- Play
    void Click();
    // One sorted hit of the exit check; true when the walk goes on to the next ray.
    bool CheckBusCanMove(const engine::RaycastHit& hitInfo, int rayID);
    void DoImpact(const engine::RaycastHit& hitInfo, BusView* busView);
    void StartMove(ParkView* park);
    void MoveNext();
    // The ray a road leg of the trip casts ahead, against the roads only, from where the bus
    // stands in `stage`; true with the road met in `hit`. A leg that meets none cannot go on.
    bool CastRoadAhead(BusMoveStage stage, engine::RaycastHit& hit) const;
    void NextMoveStage(engine::Transform* node);
    void DoBusMove(glm::vec3 point);
    float GetNextDirection(const glm::vec3& point) const;
    float GetMoveTime(const glm::vec3& from, const glm::vec3& to) const;
    glm::vec3 GetParkPoint() const;
    bool CheckInPark() const { return moveStage == BusMoveStage::InPark; }
    // World position of seat `seat` (from 1); negative infinities when there is no such seat.
    glm::vec3 GetSeatPoint(int seat) const;
    void AddPeopleNum();
    void Leave();
    void Struck();
    void DoorOpen(bool open, bool noAmin);

    // ---- Ambulance
    void AmbulanceMove(kerbside::PatientView* patient);
    void BindPatient(kerbside::PatientView* patient) { PatientView = patient; }
    void PickPatientUp();
    void PatientInBus();
    void AmbulanceLeave();

    // ---- Hidden buses and bombs
    void RefreshIsHide();
    void UnHide();
    void CopterRefreshIsHide();
    void BindBomb(BombView* bomb);
    void RemoveBomb();
    void BombIgnition();
    void BombExplode();
    void Recover();

    // ---- Props and queries
    void UseRefeshView(int refeshNum);
    void RandomColor();
    // Seats that could leave right now (the sort prop and the layout export): two rays against
    // roads, buses and garages; 0 when blocked or when neither ray met anything.
    int GetCanMoveNum() const;

    // ---- Garage, conveyor and helicopter hooks
    void SetCheku(kerbside::ChekuView* cheku) { ChekuView = cheku; }
    void SetConveyor(kerbside::ConveyorView* conveyor) { ConveyorView = conveyor; }
    void HideInCheku(engine::Transform* start, engine::Transform* end);
    void ShowInCheku();
    void GMShowInCheku();
    void LeaveCheku(engine::Transform* parent);
    void LeaveConveyor(engine::Transform* parent);
    void SetParent(engine::Transform* parent);
    void ChangeParent(engine::Transform* parent);
    void ResetParent();
    void SetPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::vec3& eulerDegrees);
    // The collider's size (local: x is the length, y the height, z the width).
    glm::vec3 GetSize() const;
    void StartFly();
    void InVipPark();
    void ChangeTopStatus(BusTopStatus status);
    void ShowSmoke(bool show);
    void ShowShadow(bool show);

    // ---- Developer
    void ShowRoundNum();
    void GMBusHide();
    bool GMCheckEmpty() const;

    bool IsAmbulance() const { return Type == BusType::Ambulance; }
    // World heading of the bus (degrees, (-180, 180]).
    float Heading() const;

    // ---- State (names as the scene's other views use them)
    glm::vec3 waitScale{0.8f};
    glm::vec3 parkScale{1.f};
    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    RoomView* roomView = nullptr;
    int ID = 0;
    kerbside::BusInfo* BusInfo = nullptr;
    BusMono* busMono = nullptr;
    BusStatus Status = BusStatus::Wait;
    BusTopStatus topStatus = BusTopStatus::Close;
    BusMoveStage moveStage = BusMoveStage::Dont;
    BusType Type = BusType::Small;
    ColorEnum Color = ColorEnum::Color_0;
    bool IsHide = false;
    bool IsBomb = false;
    BombView* bombView = nullptr;
    ParkView* TargetPark = nullptr;
    int peopleNum = 0;
    bool isScaling = false;
    kerbside::ConveyorView* ConveyorView = nullptr;
    kerbside::ChekuView* ChekuView = nullptr;
    bool isImpact = false;
    bool isImpactAll = false;
    engine::GameObject* hideTagTR = nullptr;
    engine::ParticleSystem* unHidePS = nullptr;
    engine::ParticleSystem* impactPS = nullptr;
    engine::ParticleSystem* fullPS = nullptr;
    engine::Transform* rootTR = nullptr;
    engine::Transform* modelTR = nullptr;
    engine::Animator* anim = nullptr;
    engine::BoxCollider* collider = nullptr;
    engine::MeshRenderer* busMR = nullptr;
    std::map<int, engine::Transform*> seatTRDic;
    engine::Transform* PeopleParent = nullptr;
    glm::vec3 originPoint{0.f};
    engine::TweenPtr impactTween;
    engine::TweenPtr refeshTween;
    engine::Transform* initParent = nullptr;
    engine::Transform* originParent = nullptr;
    engine::GameObject* SmokeRoot = nullptr;
    engine::GameObject* shadowTR = nullptr;
    engine::GameObject* arrowTR = nullptr;
    engine::GameObject* rearArrowTR = nullptr;
    ColorAidMono* colorAid = nullptr;
    engine::Text* txtRound = nullptr;
    engine::GameObject* roundTR = nullptr;
    kerbside::PatientView* PatientView = nullptr;
    engine::Transform* doorTR1 = nullptr;
    engine::Transform* doorTR2 = nullptr;
    // The barrier struck by the running bounce (it loses hit points when the bounce lands).
    engine::Transform* impactBarrier = nullptr;

private:
    // A ray of the exit check, `side` = +1 / -1 across the width or 0 through the middle.
    glm::vec3 RayOrigin(float side) const;
    glm::vec3 Back() const;
    void UprightSign();
    // The trip cannot go on along the roads: log it and head straight for the spot.
    void FinishTripWithoutRoad(BusMoveStage stuckAt);
    void OnLegArrived(float heading);
    void OnGlowEnded();
    // "FX_Glow" and the full sound; the glow's end makes the bus Full and sends it off.
    void PlayFullGlow(bool ambulance);
    void PlayDrivingSound(bool loop);
    void StopSounds();
    void KillNodeTweens();
    void LandImpact(BusView* struck);
    // The struck barrier (if any) takes its bite.
    void CostBarrier();
    void EndImpact();
    BusMoveStage stageBeforeRay = BusMoveStage::Dont;
    bool glowForAmbulance = false;
    // The full glow is playing; its end sends the bus off.
    bool glowPending = false;
    // Reused by the reveal check so a refresh allocates nothing once warmed up.
    std::vector<engine::RaycastHit> rayHits;
};

}  // namespace kerbside
