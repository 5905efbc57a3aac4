#pragma once
// The player's stored level progress, and the prop stock (kept by PropStock in the data layer, so
// a purchase can grant props with no level loaded). Every setter writes its key at once.
// Stored values are outside input: a level below 1, a negative stock or a layout item that names
// no layout is logged and read as the default.
#include <string_view>
#include <vector>

#include "game/base/game_enums.h"
#include "game/data/local_save.h"
#include "game/data/prop_stock.h"
#include "game/level/model/level_item.h"

namespace kerbside {

class RoomData {
public:
    static constexpr const char* LEVEL_KEY = save_keys::LEVEL_KEY;
    static constexpr const char* PROP_REFESH = save_keys::PROP_REFESH;
    static constexpr const char* PROP_VIP = save_keys::PROP_VIP;
    static constexpr const char* PROP_SORT = save_keys::PROP_SORT;
    static constexpr const char* PROP_TURBO = save_keys::PROP_TURBO;
    static constexpr const char* RANDOM_LV = save_keys::RANDOM_LV;
    static constexpr const char* RANDOM_USE_LV = save_keys::RANDOM_USE_LV;

    // Reads every stored value (defaults: level 1, no props, no drawn layouts).
    RoomData();

    int Level() const { return m_level; }
    void SetLevel(int value);
    int PropRefesh() const { return GetPropNum(PropTypeEnum::Refesh); }
    void SetPropRefesh(int value) { PropStock::Instance().Set(PropTypeEnum::Refesh, value); }
    int PropVip() const { return GetPropNum(PropTypeEnum::VIP); }
    void SetPropVip(int value) { PropStock::Instance().Set(PropTypeEnum::VIP, value); }
    int PropSort() const { return GetPropNum(PropTypeEnum::Sort); }
    void SetPropSort(int value) { PropStock::Instance().Set(PropTypeEnum::Sort, value); }
    int PropTurbo() const { return GetPropNum(PropTypeEnum::Turbo); }
    void SetPropTurbo(int value) { PropStock::Instance().Set(PropTypeEnum::Turbo, value); }
    // Layouts drawn for the sub-levels of the current endless level (index = sub-level - 1).
    const std::vector<LevelItem>& RandomLv() const { return m_randomLv; }
    void SetRandomLv(std::vector<LevelItem> list);
    // Layouts already played in the current pass through the endless pool.
    const std::vector<LevelItem>& RandomUseLv() const { return m_randomUseLv; }
    void SetRandomUseLv(std::vector<LevelItem> list);
    void AddRandomLv(LevelItem item);
    void AddRandomUseLv(LevelItem item);

    // Adds `num` (may be negative) to the stock of VIP, Sort, Refesh or Turbo; others ignored.
    void PropNumChange(PropTypeEnum propType, int num) {
        PropStock::Instance().Change(propType, num);
    }
    int GetPropNum(PropTypeEnum propType) const { return PropStock::Instance().Get(propType); }
    bool PropCanUse(PropTypeEnum propType, int num) const {
        return PropStock::IsStocked(propType) && GetPropNum(propType) >= num;
    }

    // The current level was won: the stored level advances.
    void LevelPass();
    // Jump to a level (developer tools).
    void SetLevelPass(int _level);

private:
    static std::vector<LevelItem> ReadItems(std::string_view key);

    int m_level = 1;
    std::vector<LevelItem> m_randomLv;
    std::vector<LevelItem> m_randomUseLv;
};

}  // namespace kerbside
