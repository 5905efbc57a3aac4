/*
 * Spreads hammers over the city's buildings in table order, filling one to its cost before the
 * next receives any. Init rebuilds the buildings from the table and then subscribes to messages.
 * Hammers come in either as a message or from the stored balance, and both ways go through
 * HammerUse, which stores a building's progress as it changes. Finishing a building does not move
 * CurID by itself; that waits for RefeshBuilding.
 */
#include "game/meta/building_mgr.h"

#include "engine/core/log.h"
#include "game/store/currency_mgr.h"

namespace kerbside {

void BuildingMgr::Init() {
    InitBuildings();
    Send::RegisterMsg(SendType::RefeshBuilding, this, &BuildingMgr::OnRefeshBuilding);
    Send::RegisterMsg(SendType::AddHammer, this, &BuildingMgr::OnAddHammer);
}

void BuildingMgr::Clear() {
    Send::UnregisterMsg(SendType::RefeshBuilding, this, &BuildingMgr::OnRefeshBuilding);
    Send::UnregisterMsg(SendType::AddHammer, this, &BuildingMgr::OnAddHammer);
}

void BuildingMgr::OnAddHammer(const MsgArgs& args) {
    AddHammer(MsgArg<int>(args, 0));
}

void BuildingMgr::InitBuildings() {
    BuildingDic.clear();
    order.clear();
    BuildingMax = 0;
    CurID = 0;
    bool found = false;
    for (const auto& [id, row] : RefBuilding::cacheMap) {
        auto info = std::make_unique<BuildingInfo>(row);
        if (!found && !info->CheckIsFinish()) {
            CurID = id;
            found = true;
        }
        BuildingDic[id] = std::move(info);
        order.push_back(id);
        BuildingMax = id;
    }
    // With the whole city finished the last building stays current, so GetCurBuilding still finds
    // one; an empty table leaves CurID at 0.
    if (!found) CurID = BuildingMax;
}

std::vector<BuildingInfo*> BuildingMgr::Buildings() const {
    std::vector<BuildingInfo*> out;
    out.reserve(order.size());
    for (int id : order) out.push_back(BuildingDic.at(id).get());
    return out;
}

int BuildingMgr::HammerUse(int changeNum) {
    for (BuildingInfo* info : Buildings()) {
        if (changeNum <= 0) break;
        if (info->CheckIsFinish()) continue;
        // With 30 and 100 hammers missing, 50 new ones split into 30 and 20, and 0 are returned.
        const int a = std::min(changeNum, info->GetLastValue());
        info->AddBarVal(a);
        changeNum -= a;
    }
    return changeNum;
}

void BuildingMgr::AddHammer(int changeNum) {
    if (changeNum <= 0) return;
    const int left = HammerUse(changeNum);
    // Hammers no building could take stay in the balance, whether none or only some fitted.
    if (left > 0) CurrencyMgr::Instance().AddHammer(left);
    // The view hears only what was built in: of 50 hammers with room for 30, 20 go to the balance
    // and 30 are announced.
    if (left != changeNum) Send::SendMsg(SendType::AddHammerView, Args(changeNum - left));
}

void BuildingMgr::CheckHammerUse() {
    const int balance = CurrencyMgr::Instance().Hammer();
    if (balance <= 0) return;
    const int left = HammerUse(balance);
    // Nothing fitted, so the balance stays as it is and no message goes out.
    if (left == balance) return;
    CurrencyMgr::Instance().SetHammer(left);
    Send::SendMsg(SendType::AddHammerView, Args(balance - left));
}

BuildingInfo* BuildingMgr::GetBuildingInfoFromID(int id) const {
    auto it = BuildingDic.find(id);
    if (it != BuildingDic.end()) return it->second.get();
    engine::Log::Error("BuildingInfo is null: " + std::to_string(id));
    return nullptr;
}

const RefBuilding* BuildingMgr::GetRefBuildingByLv(int level) {
    const RefBuilding* last = nullptr;
    for (const auto& [id, row] : RefBuilding::cacheMap) {
        // Relies on rows coming in rising levelEnd: with ends 10 and 20, level 11 gets the second
        // row, and so does level 25. The result is null only for an empty table.
        if (row.levelEnd >= level) return &row;
        last = &row;
    }
    return last;
}

void BuildingMgr::MoveToFirstUnfinished() {
    for (BuildingInfo* info : Buildings())
        if (!info->CheckIsFinish()) {
            CurID = info->SID;
            return;
        }
}

void BuildingMgr::OnRefeshBuilding(const MsgArgs&) {
    MoveToFirstUnfinished();
}

}  // namespace kerbside
