/*
 * Keeps the prop counts in memory and writes each change through to LocalSave. Load fills the
 * members through ReadCount, and Get answers from them without going back to the store. FieldOf
 * ties a prop type to its member and key, so Get, Set and Change share one lookup, while the held
 * unlocks have their own pair of methods.
 */
#include "game/data/prop_stock.h"

#include <algorithm>

#include "game/data/content_limits.h"

namespace kerbside {

void PropStock::Load() {
    m_propRefesh = ReadCount(PROP_REFESH);
    m_propVip = ReadCount(PROP_VIP);
    m_propSort = ReadCount(PROP_SORT);
    m_propTurbo = ReadCount(PROP_TURBO);
    m_heldUnlock = ReadCount(HELD_UNLOCK);
}

int PropStock::ReadCount(std::string_view key) {
    return LocalSave::GetIntIn(key, 0, 0, limits::MAX_PROP_STOCK);
}

const PropStock::Field* PropStock::FieldOf(PropTypeEnum propType) {
    static const Field fields[] = {
        {PropTypeEnum::VIP, &PropStock::m_propVip, PROP_VIP},
        {PropTypeEnum::Sort, &PropStock::m_propSort, PROP_SORT},
        {PropTypeEnum::Refesh, &PropStock::m_propRefesh, PROP_REFESH},
        {PropTypeEnum::Turbo, &PropStock::m_propTurbo, PROP_TURBO},
    };
    for (const Field& f : fields)
        if (f.type == propType) return &f;
    return nullptr;
}

bool PropStock::IsStocked(PropTypeEnum propType) {
    return FieldOf(propType) != nullptr;
}

int PropStock::Get(PropTypeEnum propType) const {
    const Field* f = FieldOf(propType);
    return f ? this->*(f->count) : 0;
}

// Stores the value as given; the bounds are applied in Change, so a direct caller passes a count
// already in range.
void PropStock::Set(PropTypeEnum propType, int value) {
    const Field* f = FieldOf(propType);
    if (!f) return;
    this->*(f->count) = value;
    LocalSave::SetInt(f->key, value);
}

void PropStock::Change(PropTypeEnum propType, int num) {
    if (IsStocked(propType))
        Set(propType, ClampedAdd(Get(propType), num, 0, limits::MAX_PROP_STOCK));
}

void PropStock::AddHeldUnlocks(int num) {
    if (num <= 0) return;
    m_heldUnlock = ClampedAdd(m_heldUnlock, num, 0, limits::MAX_PROP_STOCK);
    LocalSave::SetInt(HELD_UNLOCK, m_heldUnlock);
}

// With 5 held, a max of 3 returns 3 and leaves 2, while 9 or -1 returns 5 and leaves 0; when
// nothing is taken the store is not written.
int PropStock::TakeHeldUnlocks(int max) {
    const int taken = max < 0 ? m_heldUnlock : std::min(max, m_heldUnlock);
    if (taken <= 0) return 0;
    m_heldUnlock -= taken;
    LocalSave::SetInt(HELD_UNLOCK, m_heldUnlock);
    return taken;
}

}  // namespace kerbside
