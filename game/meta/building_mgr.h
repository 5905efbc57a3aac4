#pragma once
// The city, model side: one BuildingInfo per building row, the building under construction
// (CurID), and where new hammers go. Hammers are applied to the unfinished buildings in table
// order; those no building can take stay in the hammer balance (CurrencyMgr's Hammer).
#include <map>
#include <memory>
#include <vector>

#include "game/base/send.h"
#include "game/base/singleton.h"
#include "game/data/ref_building.h"
#include "game/meta/building_info.h"

namespace kerbside {

class BuildingMgr : public Singleton<BuildingMgr> {
public:
    // Builds the infos from the building table and listens for RefeshBuilding. Runs at start-up
    // before RoomMgr.Init.
    void Init();
    void Clear();
    // Applies up to `changeNum` hammers; returns those no unfinished building could take.
    int HammerUse(int changeNum);
    // New hammers from a won level.
    void AddHammer(int changeNum);
    // Applies the stored hammer balance (the home screen calls this when it shows the city).
    void CheckHammerUse();
    BuildingInfo* GetCurBuilding() const { return GetBuildingInfoFromID(CurID); }
    // Logs "BuildingInfo is null: {id}" for an unknown id.
    BuildingInfo* GetBuildingInfoFromID(int id) const;
    // The row a level belongs to: the first with LevelEnd >= level, else the last row.
    static const RefBuilding* GetRefBuildingByLv(int level);

    // In table order.
    std::vector<BuildingInfo*> Buildings() const;

    std::map<int, std::unique_ptr<BuildingInfo>> BuildingDic;
    int BuildingMax = 0;
    int CurID = 0;

private:
    void InitBuildings();
    void MoveToFirstUnfinished();
    void OnRefeshBuilding(const MsgArgs& a);
    // A won level's hammers (AddHammer [n]).
    void OnAddHammer(const MsgArgs& args);

    std::vector<int> order;  // ids in table order
};

}  // namespace kerbside
