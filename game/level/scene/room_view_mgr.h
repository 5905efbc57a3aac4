#pragma once
// RoomViewMgr: owns the room view of the current city building, registers the level scene's
// messages and forwards each to it, and keeps the caches of bus and passenger materials
// ("00".."11") and bus meshes ("Bus1_{4,6,10}" and their "_open" roof variants).
// Every forwarding operation and handler does nothing while there is no current room view.
#include <map>
#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/base/send.h"
#include "game/base/singleton.h"
#include "game/level/model/room_info.h"

namespace engine {
class Transform;
}

namespace kerbside {

class RoomView;
class PeopleInfo;

class RoomViewMgr : public Singleton<RoomViewMgr> {
public:
    // Once at start-up, after the camera and the city view: the scene content, the tutorial
    // scripts, the messages, the material and mesh caches, and the sort prop's question.
    void Init();
    void Clear();
    void Update();

    // On EnterRoomView: builds the scene of the room manager's current level.
    void InitRoom();
    // The room view of the level's building, set up for it; none when the level has no building.
    RoomView* CreateView(kerbside::RoomInfo* roomInfo, int level);

    engine::MaterialPtr GetMaterial(const std::string& mateID) const;
    engine::MeshPtr GetMesh(const std::string& meshID) const;
    // The material of a colour ("{0:D2}"), or none.
    engine::MaterialPtr GetColorMaterial(ColorEnum color) const;
    engine::Transform* GetGuidePoint(kerbside::PeopleInfo* info) const;
    CanMoveColorList GetCanMoveColor() const;
    void GMCreateConfig();
    void GmShowRoundBus();

    RoomView* currentRoomView = nullptr;
    std::map<std::string, engine::MaterialPtr> MaterialDic;
    // Shared so the manager can be declared where RoomView is not defined.
    std::map<int, std::shared_ptr<RoomView>> roomViewDic;

private:
    friend class Singleton<RoomViewMgr>;
    RoomViewMgr() = default;
    void LoadedMaterial();
    void InitMsg();
    void ClearMsg();
    bool msgRegistered = false;
};

}  // namespace kerbside
