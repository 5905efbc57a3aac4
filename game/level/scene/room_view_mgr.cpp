#include "game/level/scene/room_view_mgr.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/scene/scene_content.h"

namespace kerbside {

namespace {
constexpr const char* MATERIAL_FOLDER = "Material/Bus+Man";
constexpr int BUS_SIZES[] = {4, 6, 10};
}  // namespace

void RoomViewMgr::Init() {
    RegisterSceneContent();
    LoadedMaterial();
}

void RoomViewMgr::Clear() {}

void RoomViewMgr::Update() {}

void RoomViewMgr::LoadedMaterial() {
    MaterialDic.clear();
    for (int i = 0; i <= 11; ++i) {
        std::string id = fmt::format("{:02d}", i);
        MaterialDic[id] = engine::Materials::Load(std::string(MATERIAL_FOLDER) + "/" + id);
    }
    MeshDic.clear();
    for (int size : BUS_SIZES)
        for (const char* suffix : {"", "_open"}) {
            std::string id = fmt::format("Bus1_{}{}", size, suffix);
            if (engine::Meshes::Has(id))
                MeshDic[id] = engine::Meshes::Get(id);
            else
                engine::Log::WarningF("RoomViewMgr: no mesh {} registered", id);
        }
}

engine::MaterialPtr RoomViewMgr::GetMaterial(const std::string& mateID) const {
    auto it = MaterialDic.find(mateID);
    return it == MaterialDic.end() ? nullptr : it->second;
}

engine::MeshPtr RoomViewMgr::GetMesh(const std::string& meshID) const {
    auto it = MeshDic.find(meshID);
    return it == MeshDic.end() ? nullptr : it->second;
}

engine::MaterialPtr RoomViewMgr::GetColorMaterial(ColorEnum color) const {
    return GetMaterial(fmt::format("{:02d}", static_cast<int>(color)));
}

}  // namespace kerbside
