// BusView: the drive stage machine (see the essay in bus_view.h), boarding, departures and the
// ambulance run.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/base/send.h"
#include "game/level/model/bus_info.h"
#include "game/level/model/room_info.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/conveyor_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/patient_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/scene_layers.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

namespace {
// Relies on the order of the enum: the stages from Start to Right are those whose next leg is
// found by a ray. A new stage placed between them would be treated as a road.
bool IsRoadStage(BusMoveStage s) {
    return s >= BusMoveStage::Start && s <= BusMoveStage::Right;
}
}  // namespace

void BusView::StartMove(ParkView* park) {
    RemoveBomb();
    TargetPark = park;
    // Off before RefreshBusHide goes out below, so that checks of the other buses' ways no longer
    // meet this one.
    if (collider) collider->SetEnabled(false);
    Status = BusStatus::Move;
    moveStage = BusMoveStage::Start;
    if (anim) anim->SetInteger("Status", 1);
    PlayDrivingSound(true);
    MoveNext();
    Send::SendMsg(SendType::RefreshBusHide);
}

// One step of the trip. It takes the stage just finished, lets NextMoveStage name the next leg,
// works out where that leg ends and hands the point to DoBusMove. On arrival OnLegArrived turns
// the bus and calls this again, until a stage returns without starting a move.
void BusView::MoveNext() {
    const glm::vec3 pos = Trans->Position();
    glm::vec3 target = pos;
    // Kept because NextMoveStage overwrites moveStage, while the choices below depend on the stage
    // the bus comes from.
    const BusMoveStage before = moveStage;
    if (IsRoadStage(before)) {
        engine::RaycastHit hit;
        CastRoadAhead(before, hit);
        NextMoveStage(hit.transform);
        if (moveStage == BusMoveStage::Dont) {
            FinishTripWithoutRoad(before);
            return;
        }
        target = hit.point;
        // Takes back the 0.2 that CastRoadAhead added to the ray's start, so the bus keeps to its
        // own line: from z 3.0 the ray runs at 3.2 and the target is again at 3.0.
        if (before == BusMoveStage::DownRight) target.z -= 0.2f;
    } else if (before >= BusMoveStage::Up && before <= BusMoveStage::InPark) {
        // The climb is over, so the roof opens before the bus goes along the spots.
        if (before == BusMoveStage::Up) {
            topStatus = BusTopStatus::Open;
            LoadMesh();
        }
        // From here on the order of stages is fixed, so no road is needed to name the next one.
        NextMoveStage(nullptr);
        switch (moveStage) {
            case BusMoveStage::ParkBelow:
            case BusMoveStage::ParkEnd:
            case BusMoveStage::ParkStart:
                target = GetParkPoint();
                // Keeping z splits the way to the entry into two straight legs. From (-4, 6) to an
                // entry at (2, 8), in x and z, ParkBelow ends at (2, 6) and ParkEnd at (2, 8).
                if (moveStage == BusMoveStage::ParkBelow) target.z = pos.z;
                break;
            case BusMoveStage::InPark:
                if (roomView && roomView->Guide) roomView->Guide->ShowGuide();
                if (anim) anim->SetInteger("Status", 0);
                // The bus stands in its spot: boarding may begin, and the return starts no further
                // leg until Leave is called.
                Send::SendMsg(SendType::GetOnTheBus);
                return;
            case BusMoveStage::PatientAbove:
                if (PatientView && PatientView->Trans) {
                    glm::vec3 p = PatientView->Trans->Position();
                    // Stops 2.5 short of the patient in x and stays on the present line in z.
                    target = {p.x - 2.5f, p.y, pos.z};
                }
                break;
            default:
                break;
        }
    } else if (before == BusMoveStage::Back) {
        engine::RaycastHit hit;
        // The bus reverses out of the spot, so the ray goes along +Right, opposite to the ray used
        // for driving ahead.
        bool met = engine::Physics::Raycast(pos + RAY_DIS * Trans->Up(), Trans->Right(), hit,
                                            RAY_LENGTH, SceneLayers::Bit(SceneLayers::ROAD));
        NextMoveStage(nullptr);
        if (met) {
            target = hit.point;
        } else {
            engine::Log::ErrorF(
                "BusView: bus {} found no road behind its spot; it backs out to the spot's entry",
                ID);
            // Without a road the spot's entry serves as the end of the reverse leg, so the
            // departure still goes on.
            if (TargetPark && TargetPark->PointEnd) target = TargetPark->PointEnd->Position();
        }
    } else if (before == BusMoveStage::Leaving) {
        NextMoveStage(nullptr);
        // A fixed point to the right, reached on the last leg of the departure.
        target = {20.f, pos.y, pos.z};
    } else if (before == BusMoveStage::AmbulanceLeavling) {
        // NextMoveStage isn't called: the ambulance leaves in a single leg and keeps its stage.
        target = {-30.f, pos.y, pos.z};
    } else {
        return;
    }
    DoBusMove(target);
}

// The front of a bus is its -Right axis: heading 0 looks towards -x, 180 towards +x and 90 towards
// +z. The bus must therefore have finished its turn before the ray is cast.
bool BusView::CastRoadAhead(BusMoveStage stage, engine::RaycastHit& hit) const {
    glm::vec3 origin = Trans->Position() + RAY_DIS * Trans->Up();
    if (stage == BusMoveStage::DownRight) origin.z += 0.2f;
    // Only the roads name the next leg: a ray along a road must not stop at scenery.
    return engine::Physics::Raycast(origin, -Trans->Right(), hit, RAY_LENGTH,
                                    SceneLayers::Bit(SceneLayers::ROAD));
}

// Rescues a trip whose next road wasn't found. It does at once what the skipped legs would have
// done and rejoins the normal order of stages, so parking and boarding, or picking up the patient,
// follow as usual.
void BusView::FinishTripWithoutRoad(BusMoveStage stuckAt) {
    const glm::vec3 p = Trans->Position();
    engine::Log::ErrorF(
        "BusView: bus {} met no road ahead at ({:.2f}, {:.2f}) heading {:.1f} in stage {}; "
        "it drives straight on to its spot",
        ID, p.x, p.z, Heading(), BusMoveStageName(stuckAt));
    if (IsAmbulance()) {
        // The stage set here makes OnLegArrived pick the patient up when this leg ends.
        moveStage = BusMoveStage::PatientAbove;
        Trans->SetLocalScale(glm::vec3(1.2f));
        glm::vec3 target = p;
        if (PatientView && PatientView->Trans) {
            glm::vec3 q = PatientView->Trans->Position();
            target = {q.x - 2.5f, p.y, q.z - 2.f};
        }
        DoBusMove(target);
        return;
    }
    if (!TargetPark || !TargetPark->PointEnd) {
        engine::Log::ErrorF("BusView: bus {} has no spot to drive to", ID);
        return;
    }
    // What the skipped legs would have done: the roof opens, the bus grows to its parked size and
    // leaves its conveyor.
    topStatus = BusTopStatus::Open;
    LoadMesh();
    auto grow = engine::Tweens::Scale(*Trans, parkScale, 0.2f);
    grow->SetEase(engine::Ease::Linear);
    if (ConveyorView) {
        ConveyorView->BusLeave(this);
        ConveyorView = nullptr;
    }
    // Set before GetParkPoint, which chooses its point by the stage. After ParkEnd the bus goes on
    // through ParkStart to InPark.
    moveStage = BusMoveStage::ParkEnd;
    DoBusMove(GetParkPoint());
}

// Status selects the route: Move and Wait follow the way in, Leaving the way out, and with another
// status the stage stays as it is. Callers on the way out must therefore set Status before they
// call MoveNext.
void BusView::NextMoveStage(engine::Transform* node) {
    if (Status == BusStatus::Move || Status == BusStatus::Wait) {
        if (moveStage <= BusMoveStage::Right) {
            // On the roads the room decides from the heading and the road that was hit. Without a
            // room the answer is Dont, which sends MoveNext to FinishTripWithoutRoad.
            moveStage = roomView ? roomView->GetBusMoveStage(Heading(), node) : BusMoveStage::Dont;
        } else if (moveStage == BusMoveStage::Up) {
            moveStage = IsAmbulance() ? BusMoveStage::PatientAbove : BusMoveStage::ParkBelow;
        } else if (moveStage == BusMoveStage::ParkBelow) {
            moveStage = BusMoveStage::ParkEnd;
        } else if (moveStage == BusMoveStage::ParkEnd) {
            moveStage = BusMoveStage::ParkStart;
        } else {
            moveStage = BusMoveStage::InPark;
            Status = BusStatus::Parking;
            if (BusInfo && BusInfo->Status >= BusStatus::Full) {
                // The model has moved past parking already; telling it Parking would undo that.
                engine::Log::Error("车辆状态错误");
            } else if (BusInfo) {
                Send::SendMsg(SendType::ChangeBusStatus, Args(BusInfo, BusStatus::Parking));
            }
        }
    } else if (Status == BusStatus::Leaving) {
        // moveStage names the leg being driven, so Leaving is the reverse out of the spot and
        // Leave the drive off the lot.
        if (moveStage == BusMoveStage::InPark)
            moveStage = BusMoveStage::Back;
        else if (moveStage == BusMoveStage::Back)
            moveStage = BusMoveStage::Leaving;
        else
            moveStage = BusMoveStage::Leave;
    }
}

// The heading to take at the end of the current leg, so that the bus faces along the next one. The
// stage is the leg being driven, not the one to come.
float BusView::GetNextDirection(const glm::vec3& point) const {
    switch (moveStage) {
        case BusMoveStage::DownLeft:
            return 0.f;
        case BusMoveStage::DownRight:
            return 180.f;
        case BusMoveStage::Left:
        case BusMoveStage::Right:
        case BusMoveStage::ParkBelow:
            return 90.f;
        case BusMoveStage::Up: {
            if (IsAmbulance()) return 0.f;
            const float endX =
                TargetPark && TargetPark->PointEnd ? TargetPark->PointEnd->Position().x : point.x;
            // Turns towards the spot: a climb ending at x -3 with the entry at x 2 gives 180,
            // which faces +x; an entry on the other side gives 0.
            return point.x < endX ? 180.f : 0.f;
        }
        case BusMoveStage::ParkEnd:
        case BusMoveStage::ParkStart:
            return PARK_HEADING;
        case BusMoveStage::Leaving:
            return 180.f;
        default:
            return 0.f;
    }
}

// Constant speed, so the time grows with the distance; turboStart doubles the speed and halves
// each leg's time.
float BusView::GetMoveTime(const glm::vec3& from, const glm::vec3& to) const {
    const bool turbo = roomView && roomView->RoomInfo && roomView->RoomInfo->turboStart;
    return glm::distance(from, to) / (turbo ? 2.f * SPEED : SPEED);
}

glm::vec3 BusView::GetParkPoint() const {
    if (!TargetPark) return glm::vec3(0.f);
    switch (moveStage) {
        // Both legs aim at the entry; for ParkBelow, MoveNext then replaces z.
        case BusMoveStage::ParkBelow:
        case BusMoveStage::ParkEnd:
            return TargetPark->PointEnd ? TargetPark->PointEnd->Position()
                                        : TargetPark->Trans->Position();
        case BusMoveStage::ParkStart:
            return TargetPark->Trans->Position();
        default:
            return glm::vec3(0.f);
    }
}

void BusView::DoBusMove(glm::vec3 point) {
    if (moveStage == BusMoveStage::Dont) return;
    const glm::vec3 pos = Trans->Position();
    // Targets come from ray hits and from other objects' positions, whose height must not lift or
    // sink the bus.
    point.y = pos.y;
    const float heading = GetNextDirection(point);
    float t = GetMoveTime(pos, point);
    // Compares by the order of the enum, so a stage placed after Leaving also has its time divided
    // by FAST_LEG.
    if (moveStage >= BusMoveStage::Leaving) t /= FAST_LEG;
    auto move = engine::Tweens::Move(*Trans, point, t);
    // The heading is worked out before the move and carried along, as it belongs to this leg's
    // stage and end point.
    move->SetEase(engine::Ease::Linear).OnComplete([this, heading] { OnLegArrived(heading); });
    // Growth takes the same time as the leg, so the bus reaches its parked size just as it gets
    // below the entry. The conveyor is told once, and clearing the pointer keeps the bus from
    // leaving it again.
    if (moveStage == BusMoveStage::ParkBelow) {
        auto grow = engine::Tweens::Scale(*Trans, parkScale, t);
        grow->SetEase(engine::Ease::Linear);
        if (ConveyorView) {
            ConveyorView->BusLeave(this);
            ConveyorView = nullptr;
        }
    } else if (moveStage == BusMoveStage::Up && IsAmbulance()) {
        auto grow = engine::Tweens::Scale(*Trans, glm::vec3(1.2f), t);
        grow->SetEase(engine::Ease::Linear);
    }
}

void BusView::OnLegArrived(float heading) {
    // Done before the turn, since the MoveNext that follows it changes ParkStart into InPark.
    if (moveStage == BusMoveStage::ParkStart) {
        StopSounds();
        if (roomView) roomView->CheckWarningShow();
    }
    // Stages before Leave have another step to come. The turn must end first, because MoveNext
    // casts its rays along the bus's axes.
    if (moveStage < BusMoveStage::Leave) {
        auto turn = engine::Tweens::Rotate(*Trans, {0.f, heading, 0.f}, 0.05f);
        turn->SetEase(engine::Ease::Linear).OnComplete([this] {
            MoveNext();
            // True once the reverse is finished and the last leg has begun, so the spot is
            // reported complete while the bus is still driving away.
            if (moveStage == BusMoveStage::Leave) {
                if (TargetPark) TargetPark->HideEmoji();
                if (BusInfo) Send::SendMsg(SendType::ParkComplete, Args(BusInfo));
            }
        });
    } else if (moveStage == BusMoveStage::PatientAbove) {
        if (anim) anim->SetInteger("Status", 0);
        PickPatientUp();
    } else {
        // The trip is over. The model and the room hear of it first, and the check for the end of
        // the game comes last, after both have dealt with the departure.
        Status = BusStatus::Leave;
        if (BusInfo) Send::SendMsg(SendType::BusComplete, Args(BusInfo));
        if (roomView) roomView->BusLeave();
        Send::SendMsg(SendType::CheckGameOver);
    }
}

// ---- Boarding and departures

void BusView::AddPeopleNum() {
    ++peopleNum;
    // A bounce lasts 0.2 s. People who board meanwhile are counted but don't start a second one,
    // which would fight over the same scale.
    if (!isScaling) {
        isScaling = true;
        auto seq = engine::Tweens::CreateSequence();
        seq->SetTarget(ItemGO);
        auto up = engine::Tweens::Scale(*Trans, glm::vec3(1.1f), 0.1f);
        up->SetEase(engine::Ease::OutQuad);
        auto down = engine::Tweens::Scale(*Trans, parkScale, 0.1f);
        down->SetEase(engine::Ease::InQuad);
        seq->Append(up).Append(down).OnComplete([this] { isScaling = false; });
        // A killed sequence doesn't complete; without this the flag would stay set and the bus
        // would never bounce again.
        seq->OnKill([this] { isScaling = false; });
    }
    // The numeric value of Type is the number of seats. The count rises by one, so equality holds
    // just once and the glow starts once.
    if (peopleNum == static_cast<int>(Type)) PlayFullGlow(false);
}

void BusView::PlayFullGlow(bool ambulance) {
    glowForAmbulance = ambulance;
    // Set before the effect starts, because OnGlowEnded does nothing without it. With no effect to
    // wait for, OnGlowEnded is called directly, so that the bus still gets away.
    glowPending = true;
    SoundMgr::Instance()->PlaySound("满员");
    if (fullPS)
        fullPS->Play();
    else
        OnGlowEnded();
}

void BusView::OnGlowEnded() {
    if (!glowPending) return;
    // Cleared at once, so a second end of the same glow can't send the bus off twice.
    glowPending = false;
    Status = BusStatus::Full;
    if (glowForAmbulance)
        AmbulanceLeave();
    else if (roomView)
        roomView->BusLeave();
}

// Status and stage are both set before MoveNext: the first selects the way out, the second makes
// the first leg the reverse out of the spot.
void BusView::Leave() {
    Status = BusStatus::Leaving;
    moveStage = BusMoveStage::Back;
    if (anim) anim->SetInteger("Status", 1);
    if (BusInfo) Send::SendMsg(SendType::ChangeBusStatus, Args(BusInfo, BusStatus::Leaving));
    PlayDrivingSound(false);
    MoveNext();
}

// ---- The ambulance run

void BusView::AmbulanceMove(kerbside::PatientView* patient) {
    PatientView = patient;
    if (collider) collider->SetEnabled(false);
    Status = BusStatus::Move;
    // Takes the same road legs as StartMove but has no target spot; after Up the stages branch off
    // to the patient.
    moveStage = BusMoveStage::Start;
    if (anim) anim->SetInteger("Status", 1);
    SoundMgr::Instance()->PlaySingleSound(ItemGO, "救护车", SoundVolumType::Loud, false);
    MoveNext();
    Send::SendMsg(SendType::RefreshBusHide);
}

// Starts no move of its own: the run continues when PatientInBus is called.
void BusView::PickPatientUp() {
    DoorOpen(true, false);
    if (PatientView) PatientView->GetOnBus(this, nullptr);
}

void BusView::PatientInBus() {
    if (!isScaling) {
        isScaling = true;
        auto seq = engine::Tweens::CreateSequence();
        seq->SetTarget(ItemGO);
        auto up = engine::Tweens::Scale(*Trans, glm::vec3(1.3f), 0.1f);
        up->SetEase(engine::Ease::OutQuad);
        // Returns to 1.2, the size the ambulance grew to on its way, rather than to parkScale.
        auto down = engine::Tweens::Scale(*Trans, glm::vec3(1.2f), 0.1f);
        down->SetEase(engine::Ease::InQuad);
        seq->Append(up).Append(down).OnComplete([this] { isScaling = false; });
        seq->OnKill([this] { isScaling = false; });
    }
    DoorOpen(false, false);
    // The glow's end leads through OnGlowEnded to AmbulanceLeave, so the door is closed before the
    // ambulance drives off.
    PlayFullGlow(true);
}

// Sets the stage that MoveNext answers with the fixed point on the left, so no road or spot is
// looked up on the way out.
void BusView::AmbulanceLeave() {
    Status = BusStatus::Leaving;
    moveStage = BusMoveStage::AmbulanceLeavling;
    if (anim) anim->SetInteger("Status", 1);
    if (BusInfo) Send::SendMsg(SendType::ChangeBusStatus, Args(BusInfo, BusStatus::Leaving));
    PlayDrivingSound(false);
    MoveNext();
}

}  // namespace kerbside
