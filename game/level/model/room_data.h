#pragma once
// The player's stored level progress and prop stock. Every setter writes its key at once.
// Stored values are outside input: a level below 1, a negative stock or a layout item that names
// no layout is logged and read as the default.
#include <string_view>
#include <vector>

#include "game/base/game_enums.h"
#include "game/data/local_save.h"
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
    int PropRefesh() const { return m_propRefesh; }
    void SetPropRefesh(int value);
    int PropVip() const { return m_propVip; }
    void SetPropVip(int value);
    int PropSort() const { return m_propSort; }
    void SetPropSort(int value);
    int PropTurbo() const { return m_propTurbo; }
    void SetPropTurbo(int value);
    // Layouts drawn for the sub-levels of the current endless level (index = sub-level - 1).
    const std::vector<LevelItem>& RandomLv() const { return m_randomLv; }
    void SetRandomLv(std::vector<LevelItem> list);
    // Layouts already played in the current pass through the endless pool.
    const std::vector<LevelItem>& RandomUseLv() const { return m_randomUseLv; }
    void SetRandomUseLv(std::vector<LevelItem> list);
    void AddRandomLv(LevelItem item);
    void AddRandomUseLv(LevelItem item);

    // Adds `num` (may be negative) to the stock of VIP, Sort, Refesh or Turbo; others ignored.
    void PropNumChange(PropTypeEnum propType, int num);
    int GetPropNum(PropTypeEnum propType) const;
    bool PropCanUse(PropTypeEnum propType, int num) const {
        return IsStocked(propType) && GetPropNum(propType) >= num;
    }

    // The current level was won: the stored level advances.
    void LevelPass();
    // Jump to a level (developer tools).
    void SetLevelPass(int _level);

private:
    static bool IsStocked(PropTypeEnum propType);
    static int ReadStock(std::string_view key);
    static std::vector<LevelItem> ReadItems(std::string_view key);

    int m_level = 1;
    int m_propRefesh = 0;
    int m_propVip = 0;
    int m_propSort = 0;
    int m_propTurbo = 0;
    std::vector<LevelItem> m_randomLv;
    std::vector<LevelItem> m_randomUseLv;
};

}  // namespace kerbside
