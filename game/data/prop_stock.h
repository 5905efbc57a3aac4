#pragma once
// The player's stored stock of props (VIP, Sort, Refesh, Turbo) and the spot unlocks bought while
// no level could take them. It lives below the level and the store, so a purchase grants its props
// and spots with no level loaded, in the same batch as its receipt, and the level reads the same
// numbers. Every change is stored at once; counts stay within 0 to limits::MAX_PROP_STOCK (a
// stored count outside is logged and brought within).
#include <string_view>

#include "game/base/game_enums.h"
#include "game/base/singleton.h"
#include "game/data/local_save.h"

namespace kerbside {

class PropStock : public Singleton<PropStock> {
public:
    static constexpr const char* PROP_REFESH = save_keys::PROP_REFESH;
    static constexpr const char* PROP_VIP = save_keys::PROP_VIP;
    static constexpr const char* PROP_SORT = save_keys::PROP_SORT;
    static constexpr const char* PROP_TURBO = save_keys::PROP_TURBO;
    static constexpr const char* HELD_UNLOCK = save_keys::HELD_UNLOCK;

    PropStock() { Load(); }
    // Reads every count again from the store.
    void Load();

    // The four kinds that are kept in stock; Gold and Unlock are not.
    static bool IsStocked(PropTypeEnum propType);
    int Get(PropTypeEnum propType) const;
    void Set(PropTypeEnum propType, int value);
    // Adds `num` (may be negative) to a stocked kind; other kinds are ignored.
    void Change(PropTypeEnum propType, int num);

    // Spot unlocks waiting for the next sub-level.
    int HeldUnlocks() const { return m_heldUnlock; }
    void AddHeldUnlocks(int num);
    // Takes up to `max` of the held unlocks (all of them when max < 0) and returns how many.
    int TakeHeldUnlocks(int max = -1);

private:
    // A stocked kind's count and its key.
    struct Field {
        PropTypeEnum type;
        int PropStock::*count;
        const char* key;
    };
    static const Field* FieldOf(PropTypeEnum propType);
    static int ReadCount(std::string_view key);

    int m_propRefesh = 0;
    int m_propVip = 0;
    int m_propSort = 0;
    int m_propTurbo = 0;
    int m_heldUnlock = 0;
};

}  // namespace kerbside
